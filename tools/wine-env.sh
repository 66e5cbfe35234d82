#!/bin/bash
# Sourced by the run and test scripts: which Windows architecture Wine can run on this machine.
# Some kernels cannot run 32-bit Linux programs, and so not the 32-bit Wine loader; there the
# programs run as 64-bit builds of the same sources under wine64.
if /lib/ld-linux.so.2 --version >/dev/null 2>&1; then
  WINE_ARCH=i686
  WINE_LOADER_BIN=/usr/lib/wine/wine
else
  WINE_ARCH=x86_64
  WINE_LOADER_BIN=/usr/lib/wine/wine64
fi
export WINE_ARCH WINE_LOADER_BIN
export WINEDEBUG=${WINEDEBUG:--all}

# Makes (or refreshes) the private Wine prefix of a build folder, BUILD/wineprefix, and points
# Wine at it. BUILD is relative to the current folder: the scripts run from the repository root.
use_wine_prefix() {  # BUILD
  bash tools/wine-prefix.sh "$1/wineprefix"
  export WINEPREFIX="$PWD/$1/wineprefix"
  if [[ "$WINE_ARCH" == x86_64 ]]; then export WINELOADER="$WINE_LOADER_BIN"; fi
}
