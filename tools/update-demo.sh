#!/bin/bash
# Shows the signed update from start to the new version under Wine (docs/updates.md):
#   1. makes an update key for the demo (build/update-demo/update-key.pem, kept for later runs),
#   2. builds two releases from these sources with that key: 1.1 and 1.2, each with its setup
#      (build/update-demo/v1.1, v1.2; their portal is the demo portal on 127.0.0.1:18095),
#   3. installs 1.1 with its setup, silently, into a Wine prefix of the demo's own
#      (build/update-demo/prefix: the user's folders are real folders, nothing links out),
#   4. starts the demo portal offering the 1.2 setup signed with the key (sent slowly, about
#      100 KB a second, so the download can be watched), then the installed launcher.
# Answer "确定" to "检测到新版本V1.20，确定要立即启动更新吗？": the launcher downloads and checks
# the setup, ends, the setup installs 1.2 in place and starts it.
# Usage (as root on Debian 12): bash tools/update-demo.sh
# Without a DISPLAY it runs on a virtual one, answers the question itself, and saves pictures of
# the download dialog and of the new launcher to build/update-demo/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/install-deps.sh
source tools/wine-env.sh
demo=$root/build/update-demo
port=18095
base="http://127.0.0.1:$port"
mkdir -p "$demo"

key="$demo/update-key.pem"
if [[ -f "$key" ]]; then
  public=$(python3 tools/sign_update.py --public-key "$key")
else
  public=$(python3 tools/sign_update.py --new-key "$key")
fi
for version in 1.1 1.2; do
  cmake -S . -B "$demo/v$version" -DCMAKE_TOOLCHAIN_FILE="$WINE_TOOLCHAIN" \
        -DLAUNCHER_BUILD_TESTS=OFF -DAppVersion=$version -DUpdatePublicKey="$public" \
        -DPortalBase="$base" -DClientServiceBase="$base" >/dev/null
  cmake --build "$demo/v$version" -j4 --target setup >/dev/null
done
setup_old=$(ls "$demo"/v1.1/OrvaneSetup-*.exe | head -n 1)
setup_new=$(ls "$demo"/v1.2/OrvaneSetup-*.exe | head -n 1)

export WINEPREFIX="$demo/prefix"
export WINEDLLOVERRIDES="winemenubuilder.exe=d"
export HOME="$demo/home"
mkdir -p "$HOME"
[[ "$WINE_ARCH" == x86_64 ]] && export WINELOADER="$WINE_LOADER_BIN"
bash tools/wine-prefix.sh "$WINEPREFIX"
user=$(cd "$WINEPREFIX/drive_c/users" && ls | grep -vx Public | head -n 1)
profile="$WINEPREFIX/drive_c/users/$user"
for folder in Desktop Documents Pictures Downloads Music Videos Templates; do
  if [[ -L "$profile/$folder" ]]; then rm "$profile/$folder"; mkdir "$profile/$folder"; fi
done

source tools/xvfb.sh
headless=
if [[ -z "${DISPLAY:-}" ]]; then
  start_xvfb
  headless=1
fi
portal_pid=
cleanup() {
  [[ -n "$portal_pid" ]] && kill "$portal_pid" 2>/dev/null || true
  wineserver -k >/dev/null 2>&1 || true
  [[ -n "$headless" ]] && stop_xvfb
  true
}
trap cleanup EXIT
wineserver -k >/dev/null 2>&1 || true
"$WINE_LOADER_BIN" reg delete 'HKCU\Software\Orvane\Launcher' /f >/dev/null 2>&1 || true

# The file version of an installed launcher, read from its version resource.
file_version() {
  python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
at = data.find(struct.pack("<I", 0xFEEF04BD))
ms = struct.unpack_from("<I", data, at + 8)[0] if at >= 0 else 0
print("%d.%d" % (ms >> 16, ms & 0xFFFF) if at >= 0 else "none")
PY
}

echo "Installing version 1.1 ($setup_old)"
"$WINE_LOADER_BIN" "$setup_old" /S >/dev/null 2>&1 || { echo "the 1.1 setup failed ($?)"; exit 1; }
installed="$profile/AppData/Local/Programs/Orvane/OrvaneLauncher.exe"
echo "installed: $(file_version "$installed")"

python3 tools/demo_portal.py --port $port --quiet --offer-update "$setup_new" --update-key "$key" \
        --update-version 1.2 --update-rate 100000 &
portal_pid=$!
sleep 1
echo "The portal offers 1.2: $(python3 -c "import urllib.request,sys; print(urllib.request.urlopen(sys.argv[1]).read().decode())" "$base/client/version.php?game=zr&version=1.1")"

win_exe="C:\\users\\$user\\AppData\\Local\\Programs\\Orvane\\OrvaneLauncher.exe"
"$WINE_LOADER_BIN" start /d "C:\\users\\$user\\AppData\\Local\\Programs\\Orvane" "$win_exe" \
  >/dev/null 2>&1 || true
if [[ -z "$headless" ]]; then
  echo "Answer the question in the launcher; the new version starts when the setup is done."
  echo "Press Ctrl+C here to end the demo."
  while sleep 2; do
    v=$(file_version "$installed")
    [[ "$v" == 1.2 ]] && { echo "installed: $v"; break; }
  done
  wait "$portal_pid" || true
  exit 0
fi

# Headless: answer the question with its default button (确定), then take the pictures.
box=
for i in $(seq 60); do
  box=$(xdotool search --name '系统提示' 2>/dev/null | head -n 1 || true)
  [[ -n "$box" ]] && break
  sleep 0.5
done
[[ -n "$box" ]] || { echo "no question came"; exit 1; }
sleep 0.5
import -window root "$demo/question.png"
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key --window "$box" Return
sleep 2.5
import -window root "$demo/dialog.png"
echo "picture of the download: $demo/dialog.png"
for i in $(seq 90); do
  [[ "$(file_version "$installed")" == 1.2 ]] && break
  sleep 1
done
sleep 4
import -window root "$demo/new-version.png"
echo "installed: $(file_version "$installed") (picture: $demo/new-version.png)"
