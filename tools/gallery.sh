#!/bin/bash
# Shows the element gallery (tools/gallery/Gallery.cpp) under Wine on a private virtual display
# and saves a screenshot of its window to docs/gallery.png (or the path given).
# Usage (after tools/test.sh built everything): bash tools/gallery.sh [OUT.png]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
out=${1:-docs/gallery.png}
source tools/wine-env.sh
build=$WINE_BUILD
build_for_wine UIGallery
use_wine_prefix "$build"
source tools/xvfb.sh
start_xvfb
trap 'wineserver -k >/dev/null 2>&1 || true; stop_xvfb' EXIT
"$WINE_LOADER_BIN" "$build/tools/gallery/UIGallery.exe" --quit-after=8000 >/dev/null 2>&1 &
sleep 5
mkdir -p "$(dirname "$out")"
# The gallery window sits at (20, 20), 640 x 400.
import -window root -crop 640x400+20+20 +repage "$out"
# The gallery closes itself; the trap ends Wine and the display.

echo "wrote $out"
