#!/bin/bash
# Checks the product: a PE32 GUI executable that needs no DLL beside it (system DLLs only, and not
# those bound at their first use), shipped stripped (its symbols live in EXE.debug beside it) and no
# larger than the size bounds: the whole file (pictures included), and the file less its resource
# section (what the code costs).
# Usage: check-exe.sh EXE [MAX_BYTES [MAX_CODE_BYTES]]   (defaults 1.5 MB = 1500000 and 650000)
set -euo pipefail
exe=$1
max_bytes=${2:-1500000}
max_code_bytes=${3:-650000}
objdump=i686-w64-mingw32-objdump
fmt=$($objdump -f "$exe" | grep -o 'file format [a-z0-9-]*' || true)
[[ "$fmt" == "file format pei-i386" ]] || { echo "check-exe: $exe is not PE32 ($fmt)"; exit 1; }
headers=$($objdump -p "$exe")
grep -q 'Subsystem.*0002' <<<"$headers" || { echo "check-exe: $exe is not a GUI program"; exit 1; }
allowed='^(kernel32|user32|gdi32|gdiplus|comctl32|comdlg32|ole32|oleaut32|wininet|urlmon|winmm|shlwapi|shell32|advapi32|version|msvcrt|ws2_32|uxtheme|imm32|api-ms-win-.*)\.dll$'
imports=$(sed -n 's/^\s*DLL Name: //p' <<<"$headers" | tr 'A-Z' 'a-z')
bad=$(grep -Ev "$allowed" <<<"$imports" || true)
[[ -z "$bad" ]] || { echo "check-exe: unexpected DLL imports: $bad"; exit 1; }
# Bound by name at their first use (platform/SystemDlls): an import would load them at start.
late=$(grep -E '^(wininet|winmm|shell32)\.dll$' <<<"$imports" || true)
[[ -z "$late" ]] || { echo "check-exe: imports what is bound at first use: $late"; exit 1; }
debug_sections=$($objdump -h "$exe" | awk '$2 ~ /^\.debug_/ {print $2}' | tr '\n' ' ')
[[ -z "$debug_sections" ]] || { echo "check-exe: $exe is not stripped ($debug_sections)"; exit 1; }
[[ -s "$exe.debug" ]] || { echo "check-exe: no symbol file $exe.debug beside it"; exit 1; }
size=$(stat -c %s "$exe")
(( size <= max_bytes )) || { echo "check-exe: $exe is $size bytes, more than $max_bytes"; exit 1; }
# The resource section's size in the file (objdump -h: name, size, VMA, LMA, file offset, ...).
rsrc_hex=$($objdump -h "$exe" | awk '$2 == ".rsrc" {print $3}')
rsrc=$(( 16#${rsrc_hex:-0} ))
code=$(( size - rsrc ))
(( code <= max_code_bytes )) ||
  { echo "check-exe: $exe less its resources is $code bytes, more than $max_code_bytes"; exit 1; }
echo "check-exe: $exe is a stripped PE32 GUI program importing system DLLs only" \
     "($size bytes, bound $max_bytes; $code without resources, bound $max_code_bytes)"
