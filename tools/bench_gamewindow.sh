#!/bin/bash
# Game-window benchmark (not a test), under Wine on a private 1920x1080 display, measured in one
# run (tools/gamewindow/GameWindowDemo.cpp --bench):
#  - one resize step of the maximised-size window (size handler and the paint it causes), the
#    size handler's pieces timed one by one, against one full-window BitBlt of the same size:
#    between memory bitmaps, and onto the window (what a full repaint of the window costs under
#    this display; the ratio is taken against that one, target <= 1);
#  - CPU time of the process with 10 idle tabs (scripted pages) over SECONDS, scaled to 30 s
#    (target <= 10 ms; no timer may be left running).
#  - with --long-session first (tools/bench_longsession.sh): the long-session run instead.
# Usage (after tools/test.sh built everything): bash tools/bench_gamewindow.sh [SECONDS]
# (BENCH_STDERR=FILE keeps what the program writes to stderr.)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
mode=--bench
if [[ ${1:-} == --long-session ]]; then mode=$1; shift; fi
seconds=${1:-10}
source tools/wine-env.sh
build=$WINE_BUILD
build_for_wine GameWindowDemo
use_wine_prefix "$build"
# A Wine server of its own: Wine takes the screen size from the display its server started with.
wineserver -k >/dev/null 2>&1 || true
xvfb_pid=
for n in $(seq 141 190); do
  [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
  Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for i in $(seq 50); do [[ -e /tmp/.X11-unix/X$n ]] && break; sleep 0.1; done
  export DISPLAY=":$n"
  break
done
trap 'wineserver -k >/dev/null 2>&1 || true; [[ -n "$xvfb_pid" ]] && kill $xvfb_pid 2>/dev/null || true' EXIT
"$WINE_LOADER_BIN" "$build/tools/gamewindow/GameWindowDemo.exe" "$mode" "$seconds" 2>${BENCH_STDERR:-/dev/null} | tr -d '\r'
