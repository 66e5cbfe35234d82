#!/bin/bash
# Recompresses the skin pictures (resources/skin/*.png) losslessly with zopflipng, keeping each
# file as 8-bit RGBA: the program decodes every picture to 32-bit ARGB and some draw paths expect
# that layout, so a result in another colour type (palette, RGB) is not taken. Run it after adding
# or changing a picture; the pixels stay the same, the executable gets smaller.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v zopflipng >/dev/null || apt-get install -y zopfli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for png in resources/skin/*.png; do
  out="$work/$(basename "$png")"
  zopflipng -y -m "$png" "$out" >/dev/null
  [ -f "$out" ] || continue
  colour_type=$(od -An -tu1 -j25 -N1 "$out" | tr -d ' ')
  if [ "$colour_type" = 6 ] && [ "$(stat -c%s "$out")" -lt "$(stat -c%s "$png")" ]; then
    echo "$png: $(stat -c%s "$png") -> $(stat -c%s "$out") bytes"
    cp "$out" "$png"
  fi
done
