#!/bin/bash
# Takes the README pictures of the game window under Wine on a private virtual display:
# docs/game-window.png (three tabs, one loading, the tools menu open) and docs/fullscreen-bar.png
# (full-screen mode, the bar at the top centre), docs/screenshot-notice.png (the band's notice
# after a screenshot) and docs/screenshot-notice-fullscreen.png (the top right of the screen in
# full-screen mode: the notice over the page, under the bar). The pages are scripted and show a stand-in
# picture, since Wine has no HTML engine.
# With --dpi 144 it takes only docs/game-window-150.png: the same window at 150 % scaling, in the
# prefix made for that DPI on the larger display (the other stages pass untaken).
# Usage (after tools/test.sh has built everything): bash tools/gamewindow/shots.sh [--dpi 144]
set -euo pipefail
dpi=96
[[ "${1:-}" == --dpi ]] && dpi=${2:?--dpi needs a value}
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
source tools/wine-env.sh
winbuild=$WINE_BUILD
exe="$winbuild/tools/gamewindow/GameWindowDemo.exe"
[[ -f "$exe" ]] || { echo "build first: $exe is missing (bash tools/test.sh)" >&2; exit 1; }
source tools/xvfb.sh
marks=$(mktemp -d)
if (( dpi != 96 )); then
  export WINEPREFIX="$PWD/$winbuild/wineprefix-dpi$dpi"
  bash tools/wine-prefix.sh "$winbuild/wineprefix-dpi$dpi" "$dpi"
  start_dpi_xvfb
  export DISPLAY=$LAUNCHER_DPI_DISPLAY
  trap 'WINEPREFIX="$PWD/$winbuild/wineprefix-dpi$dpi" wineserver -k; stop_xvfb; rm -rf "$marks"' EXIT
  scaled() { echo $(( ($1 * dpi + 48) / 96 )); }  # halves up, as the program scales
  "$winbuild/winerun.sh" "$exe" --shots "Z:${marks//\//\\}" >/dev/null 2>&1 &
  demo=$!
  for _ in $(seq 600); do [[ -f "$marks/menu.ready" ]] && break; sleep 0.05; done
  s20=$(scaled 20)
  import -window root -crop "$(scaled 1100)x$(scaled 660)+$s20+$s20" +repage \
         docs/game-window-$(( dpi * 100 / 96 )).png
  for stage in menu fullscreen notice fullscreen-notice; do
    for _ in $(seq 600); do [[ -f "$marks/$stage.ready" ]] && break; sleep 0.05; done
    touch "$marks/$stage.taken"
  done
  wait "$demo" || true
  echo "docs/game-window-$(( dpi * 100 / 96 )).png"
  exit 0
fi
use_wine_prefix "$winbuild"
start_xvfb
trap 'stop_xvfb; rm -rf "$marks"' EXIT

"$winbuild/winerun.sh" "$exe" --shots "Z:${marks//\//\\}" >/dev/null 2>&1 &
demo=$!
wait_for() {  # file
  for _ in $(seq 600); do [[ -f "$1" ]] && return 0; sleep 0.05; done
  echo "timed out waiting for $1" >&2
  return 1
}
mkdir -p docs
# The window stands at (20, 20), 1100 x 660; the menu drops down inside it.
wait_for "$marks/menu.ready"
import -window root -crop 1100x660+20+20 +repage docs/game-window.png
touch "$marks/menu.taken"
# Full screen: the top of the screen with the bar at its centre.
wait_for "$marks/fullscreen.ready"
import -window root -crop 640x200+320+0 +repage docs/fullscreen-bar.png
touch "$marks/fullscreen.taken"
# A screenshot's notice in the title band (and the top of the page under it).
wait_for "$marks/notice.ready"
import -window root -crop 1100x90+20+20 +repage docs/screenshot-notice.png
touch "$marks/notice.taken"
# The same in full screen: the right half of the screen's top, the bar's right end included.
wait_for "$marks/fullscreen-notice.ready"
import -window root -crop 760x140+520+0 +repage docs/screenshot-notice-fullscreen.png
touch "$marks/fullscreen-notice.taken"
wait "$demo" || true
echo "docs/game-window.png docs/fullscreen-bar.png docs/screenshot-notice.png" \
     "docs/screenshot-notice-fullscreen.png"
