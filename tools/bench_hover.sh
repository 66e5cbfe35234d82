#!/bin/bash
# Hover benchmark (not a test): under Wine, one hover-fade step of a button (its Refresh) against a
# full Refresh of a 1920x32 container with a nine-grid background and a dozen elements, measured
# in one run (tools/gallery/HoverBench.cpp). Prints both medians and the ratio (target <= 0.1).
# Usage (after tools/test.sh built everything): bash tools/bench_hover.sh [ROUNDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
rounds=${1:-200}
source tools/wine-env.sh
build=$WINE_BUILD
build_for_wine UIHoverBench
use_wine_prefix "$build"
# A display wide enough for the whole 1920-pixel container.
for n in $(seq 141 190); do
  [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
  Xvfb ":$n" -screen 0 1920x200x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for i in $(seq 50); do [[ -e /tmp/.X11-unix/X$n ]] && break; sleep 0.1; done
  export DISPLAY=":$n"
  break
done
trap 'wineserver -k >/dev/null 2>&1 || true; kill $xvfb_pid 2>/dev/null || true' EXIT
"$WINE_LOADER_BIN" "$build/tools/gallery/UIHoverBench.exe" "$rounds" 2>/dev/null | tr -d '\r'
