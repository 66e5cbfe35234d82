#!/bin/bash
# Draws the tab bar with the real skin (an active account, a hovered tab, a loading tab, Chinese
# titles) under Wine and saves it as docs/tab-bar.png for the README.
# Usage (after tools/test.sh has built everything once): bash tools/tabbar-shot.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
source tools/wine-env.sh
winbuild=build/win64
[[ "$WINE_ARCH" == i686 ]] && winbuild=build/win32
cmake --build "$winbuild" -j2 --target win_tests >/dev/null
bash tools/wine-prefix.sh "$winbuild/wineprefix"
export WINEPREFIX="$root/$winbuild/wineprefix"
source tools/xvfb.sh
start_xvfb
trap stop_xvfb EXIT
mkdir -p docs
TABBAR_SHOT="Z:$(echo "$root/docs/tab-bar.png" | tr / '\\')" \
  "$winbuild/winerun.sh" "$winbuild/tests/win_tests.exe" --gtest_also_run_disabled_tests \
  --gtest_filter='TabGallery.*' | grep -E 'FAILED|PASSED'
echo "saved docs/tab-bar.png"
