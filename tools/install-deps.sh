#!/bin/bash
# Installs the Debian packages the build and the tests need, when any is missing.
# Debian 12, run as root. Safe to run again: it does nothing when everything is there.
set -euo pipefail

packages=(
  cmake make g++ python3
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 mingw-w64-tools
  wine wine64 wine32:i386
  xvfb xdotool x11-utils imagemagick fonts-wqy-microhei
  googletest clang libclang-rt-14-dev
  pulseaudio
  python3-cryptography
  nsis
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
