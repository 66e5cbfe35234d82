#!/bin/bash
# Makes a delay-load import library for one system DLL (MinGW): every function of the DLL's
# ordinary import library, bound at its first call instead of at process start.
# Usage: make-delaylib.sh CXX NM DLLTOOL LIB OUT POINTER_SIZE   (LIB without "lib"/".a": wininet)
set -euo pipefail
cxx=$1 nm=$2 dlltool=$3 lib=$4 out=$5 pointer_size=$6
implib=$("$cxx" -print-file-name="lib$lib.a")
[[ -f "$implib" ]] || { echo "make-delaylib: no import library lib$lib.a" >&2; exit 1; }
def="$out.def"
{
  echo "LIBRARY $lib.dll"
  echo "EXPORTS"
  # 32-bit symbols carry a leading underscore (and @N for stdcall, which -k strips again).
  "$nm" -g --defined-only "$implib" 2>/dev/null | awk '$2 == "T" {print $3}' |
    if [[ "$pointer_size" == 4 ]]; then sed 's/^_//'; else cat; fi | sort -u
} >"$def"
kill_at=()
[[ "$pointer_size" == 4 ]] && kill_at=(-k)
"$dlltool" "${kill_at[@]}" --input-def "$def" --output-delaylib "$out" --dllname "$lib.dll"
