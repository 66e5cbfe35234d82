#!/bin/bash
# Checks that a build is reproducible: the same sources give the same launcher (and its symbol
# file) and the same setup, byte for byte, built in two fresh folders of different names at two
# different times. Compares them with REFERENCE_BUILD's too when one is given (the test build).
# Usage: check-reproducible.sh [REFERENCE_BUILD]   (from the repository root)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
reference=${1:-}
first=build/reproducible/a
second=build/reproducible/second-folder-with-a-longer-name
rm -rf build/reproducible
for dir in "$first" "$second"; do
  cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DLAUNCHER_BUILD_TESTS=OFF \
        >/dev/null
  cmake --build "$dir" -j4 --target OrvaneLauncher setup >/dev/null
done
status=0
compare() {  # FILE_A FILE_B
  if cmp -s "$1" "$2"; then
    echo "check-reproducible: same bytes: $1 and $2"
  else
    echo "check-reproducible: DIFFERENT: $1 and $2 ($(cmp -l "$1" "$2" | wc -l) bytes differ)"
    status=1
  fi
}
for file in OrvaneLauncher.exe OrvaneLauncher.exe.debug OrvaneSetup-demo.exe; do
  compare "$first/$file" "$second/$file"
  if [[ -n "$reference" ]]; then compare "$first/$file" "$reference/$file"; fi
done
if (( status == 0 )); then rm -rf build/reproducible; fi
exit $status
