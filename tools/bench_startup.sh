#!/bin/bash
# Start-up benchmark (not a test): under Wine, the time from process start to the start window
# being on screen, against a minimal reference program that shows the same picture as a layered
# window (tools/bench/ref_layered.cpp). Prints the ratio, the size of the 32-bit product (stripped,
# every skin inside) and the launcher's private memory as its window shows, half a second and two
# seconds later, against the reference's.
# With --dpi N both run in a Wine prefix of their own that reports N DPI (tools/wine-prefix.sh
# PREFIX N, BUILD/wineprefix-bench-dpiN) on a 2560x1600 display, and the reference shows the
# picture the launcher shows there (the 150 % set at 144, the 200 % set at 192, the next larger set
# scaled to the size for N otherwise).
# Usage (after tools/test.sh or tools/run.sh built everything):
#   bash tools/bench_startup.sh [--dpi N] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
dpi=96
if [[ ${1:-} == --dpi ]]; then
  dpi=${2:?--dpi needs a value}
  shift 2
fi
[[ "$dpi" =~ ^[0-9]+$ ]] && (( dpi >= 96 && dpi <= 480 )) || { echo "bad DPI: $dpi" >&2; exit 2; }
runs=${1:-7}
source tools/wine-env.sh
build=$WINE_BUILD
cxx=$WINE_ARCH-w64-mingw32-g++-posix
rc=$WINE_ARCH-w64-mingw32-windres
build_for_wine OrvaneLauncher
cmake -S . -B build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake >/dev/null
cmake --build build/win32 -j2 --target OrvaneLauncher >/dev/null

out=build/bench
mkdir -p "$out"
(cd tools/bench && $rc ref_layered.rc -O coff -o "$root/$out/ref_layered.res")
$cxx -O2 -static -mwindows -DUNICODE -D_UNICODE tools/bench/ref_layered.cpp "$out/ref_layered.res" \
  -o "$out/ref_layered.exe" -lgdiplus -lole32
$cxx -O2 -static -municode -DUNICODE -D_UNICODE tools/bench/probe.cpp -o "$out/probe.exe" -lpsapi

source tools/xvfb.sh
if [[ "$dpi" == 96 ]]; then
  use_wine_prefix "$build"
  start_xvfb
else
  export WINEPREFIX="$PWD/$build/wineprefix-bench-dpi$dpi"
  if [[ "$WINE_ARCH" == x86_64 ]]; then export WINELOADER="$WINE_LOADER_BIN"; fi
  wineserver -k >/dev/null 2>&1 || true
  bash tools/wine-prefix.sh "$WINEPREFIX" "$dpi"
  # A display large enough for the start window at that scale (2110x1176 at 192 DPI).
  _xvfb_on_free_display 2560x1600
  XVFB_PID=$_XVFB_PID
  export DISPLAY=":$_XVFB_N"
fi
pin_display_apart "$XVFB_PID"  # the launcher and the reference alike on another core
"${BENCH_PIN[@]}" wineserver -p >/dev/null 2>&1 || true
trap 'wineserver -k >/dev/null 2>&1 || true; stop_xvfb' EXIT

winpath() { echo "Z:$(realpath "$1" | sed 's|/|\\|g')"; }
# One warm-up run of each, so both start with the same Wine caches.
result=$("${BENCH_PIN[@]}" "$WINE_LOADER_BIN" "$out/probe.exe" 1 "$(winpath "$build/OrvaneLauncher.exe")" TFFrmMain \
          "$(winpath "$out/ref_layered.exe")" RefLayered 2>/dev/null | tr -d '\r')
result=$("${BENCH_PIN[@]}" "$WINE_LOADER_BIN" "$out/probe.exe" "$runs" "$(winpath "$build/OrvaneLauncher.exe")" TFFrmMain \
          "$(winpath "$out/ref_layered.exe")" RefLayered 2>/dev/null | tr -d '\r')
echo "$result"
launcher_ms=$(awk '$1=="TFFrmMain"{print $3}' <<<"$result")
ref_ms=$(awk '$1=="RefLayered"{print $3}' <<<"$result")
launcher_min=$(awk '$1=="TFFrmMain"{print $7}' <<<"$result")
ref_min=$(awk '$1=="RefLayered"{print $7}' <<<"$result")
pair_ratio=$(awk '$1=="pairs"{print $3}' <<<"$result")
private_kb=$(awk '$1=="TFFrmMain"{print $5}' <<<"$result")
ref_private_kb=$(awk '$1=="RefLayered"{print $5}' <<<"$result")
shown_kb=$(awk '$1=="TFFrmMain"{print $9}' <<<"$result")
ref_shown_kb=$(awk '$1=="RefLayered"{print $9}' <<<"$result")
later_kb=$(awk '$1=="TFFrmMain"{print $11}' <<<"$result")
ref_later_kb=$(awk '$1=="RefLayered"{print $11}' <<<"$result")
exe_bytes=$(stat -c %s build/win32/OrvaneLauncher.exe)
echo
echo "start window on screen at $dpi DPI: launcher ${launcher_ms} ms, reference ${ref_ms} ms (median of $runs, $WINE_ARCH build under Wine)"
awk -v a="$launcher_ms" -v b="$ref_ms" -v c="$launcher_min" -v d="$ref_min" -v p="$pair_ratio" \
  'BEGIN{printf "ratio launcher/reference: %.2f of the medians, %.2f median of the ratios of runs taken in turns, %.2f of the fastest runs (%.1f / %.1f ms) (target <= 1.1)\n", a/b, p, c/d, c, d}'
awk -v s="$exe_bytes" 'BEGIN{printf "exe size (32-bit product, stripped): %d bytes = %.3f MB (bound 1.5 MB, tools/check-exe.sh)\n", s, s/1000000}'
awk -v k="$shown_kb" -v r="$ref_shown_kb" \
  'BEGIN{printf "private memory as the window shows: launcher %.1f MB, reference %.1f MB, ratio %.2f (target <= 1.2)\n", k/1024, r/1024, k/r}'
awk -v k="$private_kb" -v r="$ref_private_kb" \
  'BEGIN{printf "private memory half a second later (login page and hidden windows built): launcher %.1f MB, reference %.1f MB, ratio %.2f (target <= 1.2)\n", k/1024, r/1024, k/r}'
awk -v k="$later_kb" -v r="$ref_later_kb" \
  'BEGIN{printf "private memory two seconds after it showed: launcher %.1f MB, reference %.1f MB, ratio %.2f (target <= 1.0)\n", k/1024, r/1024, k/r}'
