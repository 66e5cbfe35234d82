#!/bin/bash
# Draws the tab bar with the real skin (an active account, a hovered tab, a loading tab, Chinese
# titles) under Wine and saves it as docs/tab-bar.png for the README.
# Usage (after tools/test.sh has built everything once): bash tools/tabbar-shot.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
mkdir -p docs
TABBAR_SHOT="Z:$(echo "$root/docs/tab-bar.png" | tr / '\\')" \
  bash tools/run-disabled-tests.sh 'TabGallery.*' | grep -E 'FAILED|PASSED'
echo "saved docs/tab-bar.png"
