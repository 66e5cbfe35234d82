#!/bin/bash
# Shows the desktop icon's animation and its tip over a fake desktop (the test helper that stands
# in for the shell's icon list) under Wine and saves docs/desk-icon.png for the README.
# With --dpi N (120, 144, 192) the desktop runs at that display scaling, in a prefix of its own on
# the larger display, and the shot is docs/desk-icon-P.png (P the percentage: 150 at 144).
# Usage (after tools/test.sh has built everything once): bash tools/deskicon-shot.sh [--dpi N]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
dpi=96
if [[ "${1:-}" == --dpi ]]; then dpi=${2:?--dpi needs a value}; fi
px() { echo $(( ($1 * dpi * 2 + 96) / (96 * 2) )); }  # a 96-DPI length at the DPI, halves up
source tools/wine-env.sh
winbuild=$WINE_BUILD
build_for_wine OrvaneLauncher FakeDesktop
source tools/xvfb.sh
if (( dpi == 96 )); then
  use_wine_prefix "$winbuild"
  start_xvfb
else
  export WINEPREFIX="$PWD/$winbuild/wineprefix-dpi$dpi"
  if [[ "$WINE_ARCH" == x86_64 ]]; then export WINELOADER="$WINE_LOADER_BIN"; fi
  wineserver -k >/dev/null 2>&1 || true
  bash tools/wine-prefix.sh "$winbuild/wineprefix-dpi$dpi" "$dpi"
  start_dpi_xvfb
  export DISPLAY=$LAUNCHER_DPI_DISPLAY
fi
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wineserver -k >/dev/null 2>&1 || true
  stop_xvfb
}
trap cleanup EXIT
wineserver -p >/dev/null 2>&1 || true

# The launcher reads the shell's list in the shell's pointer size: 64-bit on a 64-bit system (a
# prefix with syswow64) whatever the launcher's own, so the fake desktop must match the system.
fake="$winbuild/tests/FakeDesktop.exe"
if [[ "$WINE_ARCH" == i686 && -d "$WINEPREFIX/drive_c/windows/syswow64" ]]; then
  fake="$winbuild/tests/FakeDesktopOtherArch.exe"
  [[ -f "$fake" ]] || build_for_wine FakeDesktopOtherArch
fi
caption='KelmoOrvane登陆器'
"$WINE_LOADER_BIN" "$fake" '/cmd:icons' '/cmd:bottom' "$caption" \
  '回收站' '我的电脑' "$caption" '文档' >/dev/null 2>&1 &
pids+=($!)
sleep 3
"$WINE_LOADER_BIN" "$winbuild/OrvaneLauncher.exe" '|Type=CreateDeskIcon|' >/dev/null 2>&1 &
pids+=($!)
sleep 4
mkdir -p docs
tmp=$(mktemp -d)
# The fake desktop lowers itself under the icon every 15 ms, and the icon goes to the bottom every
# 100 ms: a shot can miss the animation now and then (take the pictures again then).
for i in 1 2 3 4 5; do
  import -window root "$tmp/shot.png"
  convert "$tmp/shot.png" -crop "$(px 430)x$(px 110)+0+0" +repage "$tmp/desk-$i.png"
  # The shortcut is the third item: its square, twice as large.
  convert "$tmp/shot.png" -crop "$(px 60)x$(px 60)+$(px 160)+0" +repage -scale 200% "$tmp/frame-$i.png"
  sleep 0.23
done
if (( dpi == 96 )); then
  cp "$tmp/desk-1.png" docs/desk-icon.png
  convert "$tmp"/frame-[1-5].png +append docs/desk-icon-frames.png
  echo "saved docs/desk-icon.png and docs/desk-icon-frames.png"
else
  name=docs/desk-icon-$(( dpi * 100 / 96 )).png
  cp "$tmp/desk-1.png" "$name"
  echo "saved $name"
fi
rm -rf "$tmp"
