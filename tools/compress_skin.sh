#!/bin/bash
# Recompresses the skin pictures (resources/skin/*.png and the sets for other display scales in
# resources/skin/150 and resources/skin/200) and the PNG images inside the application
# icon (resources/app.ico) losslessly with zopflipng, keeping each as 8-bit RGBA: the program
# decodes every picture to 32-bit ARGB and some draw paths expect that layout, so a result in
# another colour type (palette, RGB) is not taken. Run it after adding or changing a picture; the
# pixels stay the same, the executable gets smaller.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v zopflipng >/dev/null || apt-get install -y zopfli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for png in resources/skin/*.png resources/skin/*/*.png; do
  out="$work/$(basename "$png")"
  zopflipng -y -m "$png" "$out" >/dev/null
  [ -f "$out" ] || continue
  colour_type=$(od -An -tu1 -j25 -N1 "$out" | tr -d ' ')
  if [ "$colour_type" = 6 ] && [ "$(stat -c%s "$out")" -lt "$(stat -c%s "$png")" ]; then
    echo "$png: $(stat -c%s "$png") -> $(stat -c%s "$out") bytes"
    cp "$out" "$png"
  fi
done

# The icon's PNG images (40, 48, 64 and 256 pixels), each recompressed the same way; the small bitmap
# images stay as they are.
python3 - "$work" <<'PY'
import os, struct, subprocess, sys
work = sys.argv[1]
path = "resources/app.ico"
data = open(path, "rb").read()
count = struct.unpack_from("<HHH", data, 0)[2]
entries = []
for i in range(count):
    head = data[6 + 16 * i:6 + 16 * i + 12]
    size, offset = struct.unpack_from("<II", data, 6 + 16 * i + 8)
    body = data[offset:offset + size]
    if body[:8] == b"\x89PNG\r\n\x1a\n":
        src, out = os.path.join(work, "entry.png"), os.path.join(work, "entry-z.png")
        open(src, "wb").write(body)
        subprocess.run(["zopflipng", "-y", "-m", src, out], check=True, capture_output=True)
        smaller = open(out, "rb").read()
        if smaller[25] == 6 and len(smaller) < len(body):
            print("%s: %d-pixel image %d -> %d bytes" % (path, head[0] or 256, len(body), len(smaller)))
            body = smaller
    entries.append((head[:8], body))
parts = [struct.pack("<HHH", 0, 1, count)]
offset = 6 + 16 * count
for head, body in entries:
    parts.append(head + struct.pack("<II", len(body), offset))
    offset += len(body)
parts.extend(body for _, body in entries)
open(path, "wb").write(b"".join(parts))
PY
