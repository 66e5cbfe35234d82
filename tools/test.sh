#!/bin/bash
# Builds everything and runs every test: native tests of the pure logic, and the Windows tests
# under Wine on a private virtual display with a private Wine prefix.
# Usage (from anywhere, as root on Debian 12): bash tools/test.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/install-deps.sh
source tools/wine-env.sh
jobs=$(nproc)

# 1. Native build of the pure logic and its tests.
cmake -S . -B build/native -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/native -j"$jobs"

# 2. The product: a 32-bit Windows GUI executable. Tests are built for the architecture Wine runs
#    here (see tools/wine-env.sh); on most machines that is the same 32-bit build.
if [[ "$WINE_ARCH" == i686 ]]; then
  winbuild=build/win32
  cmake -S . -B build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake >/dev/null
  cmake --build build/win32 -j"$jobs"
else
  cmake -S . -B build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
        -DLAUNCHER_BUILD_TESTS=OFF >/dev/null
  cmake --build build/win32 -j"$jobs"
  winbuild=build/win64
  cmake -S . -B build/win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake >/dev/null
  cmake --build build/win64 -j"$jobs"
  echo "note: this kernel cannot run 32-bit programs; Windows tests run as a 64-bit build"
fi
bash tools/check-exe.sh build/win32/OrvaneLauncher.exe

# 3. Virtual display and Wine.
use_wine_prefix "$winbuild"
make_dpi_prefixes "$winbuild"
source tools/xvfb.sh
start_xvfb
start_dpi_xvfb
forget_launcher_placement  # with the display up: the Wine server it starts may be kept on
# A private PulseAudio server for the mute test's real audio path (skipped without one).
source tools/pulse.sh
start_pulse || echo "note: no PulseAudio server; the mute test's real audio path is skipped"
wineserver -p >/dev/null 2>&1 || true
cleanup() {
  WINEPREFIX="$root/$winbuild/wineprefix" wineserver -k >/dev/null 2>&1 || true
  end_dpi_prefixes "$winbuild"
  stop_xvfb
  stop_pulse
  # The Windows tests start a demo portal on a free loopback port (it would end by itself after
  # a minute without requests); end it now.
  if [[ -f "$winbuild/tests/demo_portal.url" ]]; then
    python3 - "$(cat "$winbuild/tests/demo_portal.url")" <<'PY' >/dev/null 2>&1 || true
import sys, urllib.request
urllib.request.urlopen(sys.argv[1] + "/_control/shutdown", timeout=3).read()
PY
  fi
}
trap cleanup EXIT

status=0
summary() {  # ctest log -> "passed failed skipped"
  local line failed total skipped
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of' "$1" | tail -n 1)
  failed=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$line")
  total=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/' <<<"$line")
  skipped=$(grep -c '\*\*\*Skipped' "$1" || true)
  echo "$((total - failed - skipped)) $failed $skipped"
}
# Reproducible: two fresh builds in other folders give the launcher and the setup byte for byte.
repro=passed
bash tools/check-reproducible.sh build/win32 2>&1 | tee build/reproducible.log ||
  { status=1; repro=FAILED; }
ctest --test-dir build/native -j"$jobs" --output-on-failure 2>&1 | tee build/native-ctest.log || status=1
ctest --test-dir "$winbuild" --output-on-failure 2>&1 | tee build/win-ctest.log || status=1
# The smoke once more in a plain Wine prefix, as a newcomer's Wine makes it (no font set-up), at
# 96 DPI and at 144 (a plain prefix of its own, on the large display).
smoke=passed smoke144=passed
bash tools/plain-prefix-smoke.sh "$winbuild" 2>&1 | tee build/plain-smoke.log || { status=1; smoke=FAILED; }
bash tools/plain-prefix-smoke.sh "$winbuild" 144 2>&1 | tee build/plain-smoke-144.log ||
  { status=1; smoke144=FAILED; }
read -r np nf ns < <(summary build/native-ctest.log)
read -r wp wf ws < <(summary build/win-ctest.log)
echo
echo "native: $np passed, $nf failed, $ns skipped;" \
     "windows (under Wine, $WINE_ARCH): $wp passed, $wf failed, $ws skipped"
grep -h '\*\*\*Skipped' build/native-ctest.log build/win-ctest.log 2>/dev/null | sed -n 's/^.*Test *#[0-9]*: \([^ ]*\).*/  skipped: \1/p' || true
echo "smoke in a plain Wine prefix (tools/plain-prefix-smoke.sh): $smoke"
echo "smoke in a plain Wine prefix at 144 DPI (tools/plain-prefix-smoke.sh BUILD 144): $smoke144"
echo "reproducible build (tools/check-reproducible.sh): $repro"
# The plain-prefix smokes and the reproducible build count as one more test each in the closing
# line.
sp=0 sf=0
for result in "$smoke" "$smoke144"; do
  if [[ "$result" == passed ]]; then sp=$((sp + 1)); else sf=$((sf + 1)); fi
done
if [[ "$repro" == passed ]]; then sp=$((sp + 1)); else sf=$((sf + 1)); fi
echo "$((np + wp + sp)) passed, $((nf + wf + sf)) failed, $((ns + ws)) skipped"
exit $status
