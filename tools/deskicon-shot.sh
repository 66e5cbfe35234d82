#!/bin/bash
# Shows the desktop icon's animation and its tip over a fake desktop (the test helper that stands
# in for the shell's icon list) under Wine and saves docs/desk-icon.png for the README.
# Usage (after tools/test.sh has built everything once): bash tools/deskicon-shot.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
source tools/wine-env.sh
winbuild=build/win64
[[ "$WINE_ARCH" == i686 ]] && winbuild=build/win32
cmake --build "$winbuild" -j2 --target OrvaneLauncher FakeDesktop >/dev/null
bash tools/wine-prefix.sh "$winbuild/wineprefix"
export WINEPREFIX="$root/$winbuild/wineprefix"
source tools/xvfb.sh
start_xvfb
[[ "$WINE_ARCH" == x86_64 ]] && export WINELOADER="$WINE_LOADER_BIN"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wineserver -k >/dev/null 2>&1 || true
  stop_xvfb
}
trap cleanup EXIT
wineserver -p >/dev/null 2>&1 || true

caption='KelmoOrvane登陆器'
"$WINE_LOADER_BIN" "$winbuild/tests/FakeDesktop.exe" '/cmd:icons' '/cmd:bottom' "$caption" \
  '回收站' '我的电脑' "$caption" '文档' >/dev/null 2>&1 &
pids+=($!)
sleep 3
"$WINE_LOADER_BIN" "$winbuild/OrvaneLauncher.exe" '|Type=CreateDeskIcon|' >/dev/null 2>&1 &
pids+=($!)
sleep 4
mkdir -p docs
shot=$(mktemp --suffix=.png)
# The fake desktop lowers itself every 15 ms under the icon, which goes to the bottom every
# 100 ms: take the frame where the animation is on top.
for i in 1 2 3 4 5; do
  import -window root "$shot"
  convert "$shot" -crop 480x260+0+0 +repage "docs/desk-icon-$i.png"
  sleep 0.23
done
rm -f "$shot"
echo "saved docs/desk-icon-1..5.png; keep the best as docs/desk-icon.png"
