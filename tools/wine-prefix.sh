#!/bin/bash
# Makes a private Wine prefix for the launcher: no Mono prompt, audio driver off, and fonts set so
# that Latin and Chinese text draw (the dialog font is mapped to WenQuanYi Micro Hei).
# Windows are not handed to a window manager ("Managed" N): there is none on the virtual display,
# and Wine would otherwise wait up to 2 s for one each time a shown window is hidden.
# Usage: wine-prefix.sh PREFIX_DIR [DPI]   (does nothing when the prefix is already made and current)
# DPI (120, 144, 192, ...): the display scaling the prefix reports (LogPixels); 96 without.
set -euo pipefail
prefix=$(realpath -m "$1")
dpi=${2:-96}
settings_version="2 dpi $dpi"  # raise when the settings below change: existing prefixes get them again
ready="$prefix/.launcher-ready"
[[ -f "$ready" && "$(cat "$ready")" == "$settings_version" ]] && exit 0
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine-env.sh"
export WINEPREFIX="$prefix"
[[ "$WINE_ARCH" == x86_64 ]] && export WINELOADER="$WINE_LOADER_BIN"
if [[ ! -f "$ready" ]]; then
  rm -rf "$prefix"
  mkdir -p "$prefix"
  # mscoree off: no Mono install dialog; mshtml off during set-up only: no Gecko dialog.
  WINEDLLOVERRIDES="mscoree=;mshtml=" "$WINE_LOADER_BIN" wineboot -i >/dev/null 2>&1 || true
fi
wineserver -p5 >/dev/null 2>&1 || true
reg() { "$WINE_LOADER_BIN" reg add "$@" /f >/dev/null 2>&1; }
reg 'HKCU\Software\Wine\X11 Driver' /v Managed /d N
reg 'HKCU\Software\Wine\Drivers' /v Audio /d ''
subst='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'
reg "$subst" /v "MS Shell Dlg" /d "WenQuanYi Micro Hei"
reg "$subst" /v "MS Shell Dlg 2" /d "WenQuanYi Micro Hei"
reg "$subst" /v "Tahoma" /d "WenQuanYi Micro Hei"
reg "$subst" /v "SimSun" /d "WenQuanYi Micro Hei"
reg "$subst" /v "Microsoft YaHei" /d "WenQuanYi Micro Hei"
reg "$subst" /v "微软雅黑" /d "WenQuanYi Micro Hei"
reg "$subst" /v "宋体" /d "WenQuanYi Micro Hei"
if [[ "$dpi" != 96 ]]; then
  reg 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi"
fi
wineserver -w >/dev/null 2>&1 || true
echo "$settings_version" >"$ready"
