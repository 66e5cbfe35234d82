#!/bin/bash
# Takes the README pictures of the toolbar under Wine on a private virtual display:
# docs/toolbar-hover.png (first item hovered, its tip showing) and docs/toolbar-menu.png (the
# chevron pressed, its menu open with an entry selected).
# Usage (from anywhere, after tools/test.sh has built everything): bash tools/toolbar_demo/shots.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
source tools/wine-env.sh
winbuild=$WINE_BUILD
exe="$winbuild/tools/toolbar_demo/toolbar_demo.exe"
[[ -f "$exe" ]] || { echo "build first: $exe is missing (bash tools/test.sh)" >&2; exit 1; }
use_wine_prefix "$winbuild"
source tools/xvfb.sh
start_xvfb
trap stop_xvfb EXIT

marks=$(mktemp -d)
# The folder as Wine sees it, built by hand: winepath would start a Windows program of its own,
# which hangs where only the 64-bit loader works.
"$winbuild/winerun.sh" "$exe" --shots "Z:${marks//\//\\}" &
demo=$!
wait_for() {  # file
  for _ in $(seq 600); do [[ -f "$1" ]] && return 0; sleep 0.05; done
  echo "timed out waiting for $1" >&2
  return 1
}
mkdir -p docs
# The window stands at (40, 40), 320 x 140: the crops are the window.
wait_for "$marks/hover.ready"
import -window root -crop 320x140+40+40 +repage docs/toolbar-hover.png
touch "$marks/hover.taken"
wait_for "$marks/menu.ready"
import -window root -crop 320x140+40+40 +repage docs/toolbar-menu.png
touch "$marks/menu.taken"
wait "$demo" || true
rm -rf "$marks"
echo "docs/toolbar-hover.png docs/toolbar-menu.png"
