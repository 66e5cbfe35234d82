#!/bin/bash
# The whole signed update round with the real setup, in a prefix of its own: a copy of the build's
# test prefix with winemenubuilder off and the user's folders as real folders (a plain prefix links
# Desktop and the others into the Unix home), so that nothing the setup writes leaves the prefix.
# Runs the round's test program (tests/round/UpdateRoundTest.cpp) there. Needs DISPLAY.
# Usage: update-round.sh WINERUN TEST_PREFIX WORK_DIR TEST_EXE
set -euo pipefail
winerun=$1 base_prefix=$2 work=$3 test_exe=$4

rm -rf "$work"
mkdir -p "$work/home"
export WINEPREFIX="$work/prefix"
export WINEDLLOVERRIDES="winemenubuilder.exe=d"
export HOME="$work/home"  # whatever Wine would link into a home goes here
cp -a "$base_prefix" "$WINEPREFIX"
user=$(cd "$WINEPREFIX/drive_c/users" && ls | grep -vx Public | head -n 1)
profile="$WINEPREFIX/drive_c/users/$user"
for folder in Desktop Documents Pictures Downloads Music Videos Templates; do
  if [[ -L "$profile/$folder" ]]; then rm "$profile/$folder"; mkdir "$profile/$folder"; fi
done
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
wineserver -k >/dev/null 2>&1 || true
set +e
"$winerun" "$test_exe"
rc=$?
set -e
exit $rc
