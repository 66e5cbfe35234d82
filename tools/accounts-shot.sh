#!/bin/bash
# Two accounts as tabs of one game window (the second handed over by a second launcher process)
# and the add-account dialog over it, under Wine; saves docs/game-two-accounts.png and
# docs/add-account.png for the README.
# Usage (after tools/test.sh has built everything once): bash tools/accounts-shot.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
mkdir -p docs
ACCOUNTS_SHOT_DIR="Z:$(echo "$root/docs/" | tr / '\\')" \
  bash tools/run-disabled-tests.sh 'AccountsGallery.*' | grep -E 'FAILED|PASSED'
# The pages render nothing here: keep the title band and what lies over it.
for picture in docs/game-two-accounts.png docs/add-account.png; do
  convert "$picture" -crop 1280x190+0+0 +repage "$picture"
done
echo "saved docs/game-two-accounts.png and docs/add-account.png"
