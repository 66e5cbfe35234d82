#!/bin/bash
# Benchmarks of the tab bar under Wine: an animation tick with 20 loading tabs, and the partial
# repaint of one tab against a full repaint of the bar. Prints figures measured in one run.
# Usage (after tools/test.sh has built everything once): bash tools/bench-tabs.sh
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
"$winbuild/winerun.sh" "$winbuild/tests/win_tests.exe" --gtest_also_run_disabled_tests \
  --gtest_filter='TabBench.*' | grep -E '^BENCH|FAILED|PASSED'
