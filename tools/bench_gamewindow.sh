#!/bin/bash
# Game-window benchmark (not a test), under Wine on a private 1920x2200 display, measured in one
# run (tools/gamewindow/GameWindowDemo.cpp --bench):
#  - one resize step of the 1920x1080 game window during a border drag (size handler and the
#    paint it causes) against the same step of a bare window of that size below it (the floor),
#    taken in turns; the size handler's pieces when the whole band is composed; one full-window
#    BitBlt, between memory bitmaps and onto the window; resizes outside a drag at full quality
#    between widths the window has had, and the full-quality frame at a new size (the drag's end,
#    a step to a new width), as ratios to the floor;
#  - CPU time of the process with 10 idle tabs (scripted pages) over SECONDS, scaled to 30 s
#    (target <= 10 ms; no timer may be left running).
#  - with --long-session first (tools/bench_longsession.sh): the long-session run instead.
# With --dpi N the program runs in a Wine prefix of its own that reports N DPI (tools/wine-prefix.sh
# PREFIX N, BUILD/wineprefix-bench-dpiN): the window keeps its 1920x1080 pixels, drawn at that scale.
# Usage (after tools/test.sh built everything):
#   bash tools/bench_gamewindow.sh [--dpi N] [--long-session] [SECONDS]
# (BENCH_STDERR=FILE keeps what the program writes to stderr; BENCH_PERF="perf record -o FILE --"
# runs the program under a profiler.)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
mode=--bench
dpi=96
if [[ ${1:-} == --dpi ]]; then
  dpi=${2:?--dpi needs a value}
  shift 2
fi
[[ "$dpi" =~ ^[0-9]+$ ]] && (( dpi >= 96 && dpi <= 480 )) || { echo "bad DPI: $dpi" >&2; exit 2; }
if [[ ${1:-} == --long-session ]]; then mode=$1; shift; fi
seconds=${1:-10}
source tools/wine-env.sh
build=$WINE_BUILD
build_for_wine GameWindowDemo
if [[ "$dpi" == 96 ]]; then
  use_wine_prefix "$build"
else
  export WINEPREFIX="$PWD/$build/wineprefix-bench-dpi$dpi"
  if [[ "$WINE_ARCH" == x86_64 ]]; then export WINELOADER="$WINE_LOADER_BIN"; fi
  bash tools/wine-prefix.sh "$WINEPREFIX" "$dpi"
fi
echo "display scaling: $dpi DPI"
# A Wine server of its own: Wine takes the screen size from the display its server started with.
wineserver -k >/dev/null 2>&1 || true
source tools/xvfb.sh  # pin_display_apart
xvfb_pid=
for n in $(seq 141 190); do
  [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
  # Tall enough for the game window (1920x1080) and the bare window of the floor below it.
  Xvfb ":$n" -screen 0 1920x2200x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  pin_display_apart "$xvfb_pid"  # the program (and the Wine server it starts) on another core
  for i in $(seq 50); do [[ -e /tmp/.X11-unix/X$n ]] && break; sleep 0.1; done
  export DISPLAY=":$n"
  break
done
trap 'wineserver -k >/dev/null 2>&1 || true; [[ -n "$xvfb_pid" ]] && kill $xvfb_pid 2>/dev/null || true' EXIT
${BENCH_PERF:-} "${BENCH_PIN[@]}" "$WINE_LOADER_BIN" "$build/tools/gamewindow/GameWindowDemo.exe" "$mode" "$seconds" 2>${BENCH_STDERR:-/dev/null} | tr -d '\r'
