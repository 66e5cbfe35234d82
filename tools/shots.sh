#!/bin/bash
# Retakes every picture the README and docs/ show, under Wine on private virtual displays, by
# running the picture scripts one after the other (each starts and ends its own display):
#   docs/start-window.png                       the launcher itself, as tools/run.sh starts it
#   docs/start-window-150.png                   the same at 150 % (144 DPI, a 2560 x 1600 display)
#   docs/gallery.png                            tools/gallery.sh
#   docs/toolbar-hover.png, toolbar-menu.png    tools/toolbar_demo/shots.sh
#   docs/game-window.png, fullscreen-bar.png,
#     screenshot-notice.png                     tools/gamewindow/shots.sh
#   docs/tab-bar.png                            tools/tabbar-shot.sh
#   docs/game-two-accounts.png, add-account.png tools/accounts-shot.sh
#   docs/desk-icon.png, desk-icon-frames.png    tools/deskicon-shot.sh
#   docs/cache-cleaner.png                      a disabled picture test of the cleaner
#   docs/plain-prefix-start-window.png,
#     plain-prefix-game-window.png              the smoke tests in a plain prefix
# Look at the pictures afterwards (git diff --stat docs/ shows which ones changed): commit a
# changed one only when the program's look changed, not for a pixel of timing noise.
# Usage (as root on Debian 12, from anywhere): bash tools/shots.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
source tools/wine-env.sh
winbuild=$WINE_BUILD
cmake -S . -B "$winbuild" -DCMAKE_TOOLCHAIN_FILE="$WINE_TOOLCHAIN" >/dev/null
cmake --build "$winbuild" -j4 >/dev/null
mkdir -p docs
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
windows_path() { echo "Z:$(realpath "$1" | tr / '\\')"; }

echo "== the start window"
(
  use_wine_prefix "$winbuild"
  portal_pid=
  if ! (exec 3<>/dev/tcp/127.0.0.1/18080) 2>/dev/null; then
    python3 tools/demo_portal.py --port 18080 >/dev/null 2>&1 &
    portal_pid=$!
  fi
  source tools/xvfb.sh
  start_xvfb
  forget_launcher_placement
  "$WINE_LOADER_BIN" "$winbuild/OrvaneLauncher.exe" >/dev/null 2>&1 &
  app=$!
  trap 'kill $app 2>/dev/null || true; wineserver -k >/dev/null 2>&1 || true; stop_xvfb;
        [[ -n "$portal_pid" ]] && kill $portal_pid 2>/dev/null || true' EXIT
  sleep 6
  # The 1055 x 588 window stands at the centre of the 1280 x 800 display; 10 pixels round it.
  import -window root -crop 1075x608+102+96 +repage docs/start-window.png
  echo "docs/start-window.png"
)

echo "== the start window at 150 %"
(
  make_dpi_prefixes "$winbuild"
  export WINEPREFIX="$PWD/$winbuild/wineprefix-dpi144"
  portal_pid=
  if ! (exec 3<>/dev/tcp/127.0.0.1/18080) 2>/dev/null; then
    python3 tools/demo_portal.py --port 18080 >/dev/null 2>&1 &
    portal_pid=$!
  fi
  source tools/xvfb.sh
  start_dpi_xvfb
  export DISPLAY="$LAUNCHER_DPI_DISPLAY"
  forget_launcher_placement
  "$WINE_LOADER_BIN" "$winbuild/OrvaneLauncher.exe" >/dev/null 2>&1 &
  app=$!
  trap 'kill $app 2>/dev/null || true; wineserver -k >/dev/null 2>&1 || true; stop_xvfb;
        [[ -n "$portal_pid" ]] && kill $portal_pid 2>/dev/null || true' EXIT
  sleep 6
  # The 1583 x 882 window stands at the centre of the 2560 x 1600 display; 15 pixels round it
  # (10 at 100 %).
  import -window root -crop 1613x912+473+344 +repage docs/start-window-150.png
  echo "docs/start-window-150.png"
)

for script in tools/gallery.sh tools/toolbar_demo/shots.sh tools/gamewindow/shots.sh \
              tools/tabbar-shot.sh tools/accounts-shot.sh tools/deskicon-shot.sh; do
  echo "== $script"
  bash "$script"
done

echo "== the cache cleaner halfway through 400 files"
CLEANER_SHOT=$(windows_path docs)\\cache-cleaner.png \
  bash tools/run-disabled-tests.sh 'FrmDeleteCacheTest.DISABLED_Picture' | grep -E 'FAILED|PASSED'
echo "docs/cache-cleaner.png"

echo "== the smoke tests in a plain prefix"
SMOKE_SHOT_DIR="$tmp/plain" bash tools/plain-prefix-smoke.sh "$winbuild" | grep -E 'FAILED|PASSED'
cp "$tmp/plain/start-window.png" docs/plain-prefix-start-window.png
# The page area is black there (no HTML engine): the title band and a little below it.
convert "$tmp/plain/game-window.png" -crop 1280x120+0+0 +repage docs/plain-prefix-game-window.png
echo "docs/plain-prefix-start-window.png docs/plain-prefix-game-window.png"

git status --short docs/
