#!/bin/bash
# Builds the launcher and starts it under Wine, with the demo portal on loopback.
# Usage (as root on Debian 12): bash tools/run.sh [launcher command line, e.g. '|Type=NewAccount|']
# Without a DISPLAY it starts a virtual one and saves a screenshot to build/screenshot.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/install-deps.sh
source tools/wine-env.sh
build=$WINE_BUILD
[[ "$WINE_ARCH" == i686 ]] || echo "note: this kernel cannot run 32-bit programs; running the 64-bit build"
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$WINE_TOOLCHAIN" >/dev/null
cmake --build "$build" -j"$(nproc)" --target OrvaneLauncher
use_wine_prefix "$build"

portal_pid=
if [[ -f tools/demo_portal.py ]] && ! (exec 3<>/dev/tcp/127.0.0.1/18080) 2>/dev/null; then
  python3 tools/demo_portal.py --port 18080 >/dev/null 2>&1 &
  portal_pid=$!
fi
source tools/xvfb.sh
headless=
if [[ -z "${DISPLAY:-}" ]]; then
  start_xvfb
  headless=1
fi
cleanup() {
  [[ -n "$portal_pid" ]] && kill "$portal_pid" 2>/dev/null || true
  [[ -n "$headless" ]] && stop_xvfb
  true
}
trap cleanup EXIT

if [[ -n "$headless" ]]; then
  "$WINE_LOADER_BIN" "$build/OrvaneLauncher.exe" "$@" &
  app=$!
  sleep 6
  import -window root build/screenshot.png 2>/dev/null && echo "screenshot: build/screenshot.png"
  echo "The launcher runs on the virtual display $DISPLAY; press Ctrl+C to end it."
  wait $app || true
else
  "$WINE_LOADER_BIN" "$build/OrvaneLauncher.exe" "$@"
fi
