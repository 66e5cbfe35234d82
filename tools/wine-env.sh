#!/bin/bash
# Sourced by the run and test scripts: which Windows architecture Wine can run on this machine.
# Some kernels cannot run 32-bit Linux programs, and so not the 32-bit Wine loader; there the
# programs run as 64-bit builds of the same sources under wine64.
# WINE_BUILD is the build folder whose programs Wine runs here, WINE_TOOLCHAIN its CMake toolchain.
# LAUNCHER_WINE_ARCH=x86_64 forces the 64-bit road on a machine that could run both (to check it).
if [[ "${LAUNCHER_WINE_ARCH:-}" != x86_64 ]] && /lib/ld-linux.so.2 --version >/dev/null 2>&1; then
  WINE_ARCH=i686
  WINE_LOADER_BIN=/usr/lib/wine/wine
  WINE_BUILD=build/win32
  WINE_TOOLCHAIN=cmake/mingw-i686.cmake
else
  WINE_ARCH=x86_64
  WINE_LOADER_BIN=/usr/lib/wine/wine64
  WINE_BUILD=build/win64
  WINE_TOOLCHAIN=cmake/mingw-x86_64.cmake
fi
export WINE_ARCH WINE_LOADER_BIN WINE_BUILD WINE_TOOLCHAIN
export WINEDEBUG=${WINEDEBUG:--all}

# Makes (or refreshes) the private Wine prefix of a build folder, BUILD/wineprefix, and points
# Wine at it. BUILD is relative to the current folder: the scripts run from the repository root.
# A Wine server still running for the prefix is ended first: one left by an earlier run belongs
# to a virtual display that is gone, and programs started through it crash.
use_wine_prefix() {  # BUILD
  export WINEPREFIX="$PWD/$1/wineprefix"
  if [[ "$WINE_ARCH" == x86_64 ]]; then export WINELOADER="$WINE_LOADER_BIN"; fi
  if [[ -d "$WINEPREFIX" ]]; then wineserver -k >/dev/null 2>&1 || true; fi
  bash tools/wine-prefix.sh "$1/wineprefix"
}

# The prefixes of the tests at other display scalings (suites named Dpi*, see tests/CMakeLists.txt):
# BUILD/wineprefix-dpiN for N = 120, 144, 192, made side by side. Their Wine servers are ended first,
# as above.
make_dpi_prefixes() {  # BUILD
  local dpi pids=()
  for dpi in 120 144 192; do
    WINEPREFIX="$PWD/$1/wineprefix-dpi$dpi" wineserver -k >/dev/null 2>&1 || true
    WINEPREFIX="$PWD/$1/wineprefix-dpi$dpi" bash tools/wine-prefix.sh "$1/wineprefix-dpi$dpi" "$dpi" &
    pids+=($!)
  done
  local pid status=0
  for pid in "${pids[@]}"; do wait "$pid" || status=1; done
  return $status
}
end_dpi_prefixes() {  # BUILD
  local dpi
  for dpi in 120 144 192; do
    WINEPREFIX="$PWD/$1/wineprefix-dpi$dpi" wineserver -k >/dev/null 2>&1 || true
  done
}

# The tests expect a first start: no game-window placement saved by an earlier run of the launcher
# in this prefix (tools/run.sh, a demo, a killed test). Call it once the display is up: the Wine
# server it starts lives on for a few seconds and serves whatever runs next, and one started
# without a display made every game-window test that followed at once fail to make its windows.
forget_launcher_placement() {
  "$WINE_LOADER_BIN" reg delete 'HKCU\Software\Orvane\Launcher' /f >/dev/null 2>&1 || true
}

# Configures WINE_BUILD (a no-op when it is current) and builds the named targets in it, quietly.
build_for_wine() {  # TARGET...
  cmake -S . -B "$WINE_BUILD" -DCMAKE_TOOLCHAIN_FILE="$WINE_TOOLCHAIN" >/dev/null
  cmake --build "$WINE_BUILD" -j2 --target "$@" >/dev/null
}
