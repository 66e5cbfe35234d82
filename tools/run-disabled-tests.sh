#!/bin/bash
# Runs disabled tests of the Windows test program by name (pictures and benchmarks, which are not
# tests) under Wine with the build's private prefix on a private virtual display, and prints what
# the program prints. Environment variables are passed on to the program.
# Usage (after tools/test.sh has built everything once): bash tools/run-disabled-tests.sh 'Suite.*'
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
source tools/wine-env.sh
winbuild=$WINE_BUILD
build_for_wine win_tests
use_wine_prefix "$winbuild"
source tools/xvfb.sh
start_xvfb
forget_launcher_placement  # with the display up
trap stop_xvfb EXIT
# Benchmarks among them: the program, and a Wine server of its own, apart from the display server.
pin_display_apart "$XVFB_PID"
wineserver -k >/dev/null 2>&1 || true
"${BENCH_PIN[@]}" "$winbuild/winerun.sh" "$winbuild/tests/win_tests.exe" \
  --gtest_also_run_disabled_tests --gtest_filter="$1"
