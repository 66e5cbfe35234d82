#!/bin/bash
# Makes a private Wine prefix for the launcher: no Mono prompt, audio driver off, and fonts set so
# that Latin and Chinese text draw (the dialog font is mapped to WenQuanYi Micro Hei).
# Usage: wine-prefix.sh PREFIX_DIR   (does nothing when the prefix is already made)
set -euo pipefail
prefix=$(realpath -m "$1")
[[ -f "$prefix/.launcher-ready" ]] && exit 0
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine-env.sh"
rm -rf "$prefix"
mkdir -p "$prefix"
export WINEPREFIX="$prefix"
[[ "$WINE_ARCH" == x86_64 ]] && export WINELOADER="$WINE_LOADER_BIN"
# mscoree off: no Mono install dialog; mshtml off during set-up only: no Gecko dialog.
WINEDLLOVERRIDES="mscoree=;mshtml=" "$WINE_LOADER_BIN" wineboot -i >/dev/null 2>&1 || true
wineserver -p5 >/dev/null 2>&1 || true
reg() { "$WINE_LOADER_BIN" reg add "$@" /f >/dev/null 2>&1; }
reg 'HKCU\Software\Wine\Drivers' /v Audio /d ''
subst='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'
reg "$subst" /v "MS Shell Dlg" /d "WenQuanYi Micro Hei"
reg "$subst" /v "MS Shell Dlg 2" /d "WenQuanYi Micro Hei"
reg "$subst" /v "Tahoma" /d "WenQuanYi Micro Hei"
reg "$subst" /v "SimSun" /d "WenQuanYi Micro Hei"
reg "$subst" /v "Microsoft YaHei" /d "WenQuanYi Micro Hei"
reg "$subst" /v "微软雅黑" /d "WenQuanYi Micro Hei"
reg "$subst" /v "宋体" /d "WenQuanYi Micro Hei"
wineserver -w >/dev/null 2>&1 || true
touch "$prefix/.launcher-ready"
