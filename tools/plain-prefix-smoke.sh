#!/bin/bash
# Runs the smoke tests (tests/win/SmokeTest.cpp) in a plain Wine prefix, made the way a newcomer's
# Wine makes one: `wineboot` alone, so no font substitutes and default metrics (the icon-title
# face is "MS Shell Dlg", which GDI+ cannot open, and GDI+ may have no generic sans-serif family).
# Besides wineboot it only turns off what a headless run cannot have: the Mono and Gecko install
# prompts during set-up, the audio driver, and handing windows to a window manager.
# Usage: plain-prefix-smoke.sh BUILD [DPI]   (from the repository root, after the build; prints
# the test program's output and ends with its exit code). Without a DISPLAY it starts a virtual one.
# DPI (144, ...): the smoke at that display scaling, in a plain prefix of its own
# (BUILD/plainprefix-dpiN: wineboot and the LogPixels value only), on the large display of the
# scaled tests (LAUNCHER_DPI_DISPLAY) when one is set, else on a 2560 x 1600 virtual one.
# SMOKE_SHOT_DIR (a Linux folder) keeps pictures of the start window, the game window, the cache
# cleaner and the add-account dialog.
set -euo pipefail
build=$1
dpi=${2:-96}
source tools/wine-env.sh
if [[ "$dpi" == 96 ]]; then
  export WINEPREFIX="$PWD/$build/plainprefix"
else
  export WINEPREFIX="$PWD/$build/plainprefix-dpi$dpi"
fi
[[ "$WINE_ARCH" == x86_64 ]] && export WINELOADER="$WINE_LOADER_BIN"
ready="$WINEPREFIX/.plain-ready"
if [[ ! -f "$ready" ]]; then
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  WINEDLLOVERRIDES="mscoree=;mshtml=" "$WINE_LOADER_BIN" wineboot -i >/dev/null 2>&1 || true
  "$WINE_LOADER_BIN" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  "$WINE_LOADER_BIN" reg add 'HKCU\Software\Wine\Drivers' /v Audio /d '' /f >/dev/null 2>&1
  if [[ "$dpi" != 96 ]]; then
    "$WINE_LOADER_BIN" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" \
      /f >/dev/null 2>&1
  fi
  wineserver -w >/dev/null 2>&1 || true
  touch "$ready"
fi
source tools/xvfb.sh
XVFB_PID= XVFB_DPI_PID=  # only a display started here is ended here
if [[ "$dpi" != 96 ]]; then
  # A start window of 1583 x 882 at 144 DPI needs more than the usual 1280 x 800.
  if [[ -z "${LAUNCHER_DPI_DISPLAY:-}" ]]; then start_dpi_xvfb; fi
  export DISPLAY="$LAUNCHER_DPI_DISPLAY"
elif [[ -z "${DISPLAY:-}" ]]; then
  start_xvfb
fi
wineserver -k >/dev/null 2>&1 || true  # one left by an earlier run belongs to a display now gone
wineserver -p >/dev/null 2>&1 || true
forget_launcher_placement
trap 'wineserver -k >/dev/null 2>&1 || true; stop_xvfb' EXIT
if [[ -n "${SMOKE_SHOT_DIR:-}" ]]; then
  mkdir -p "$SMOKE_SHOT_DIR"
  export SMOKE_SHOT_DIR="Z:$(realpath "$SMOKE_SHOT_DIR" | tr / '\\')"
fi
"$build/winerun.sh" "$build/tests/win_tests.exe" --gtest_filter='Smoke.*'
