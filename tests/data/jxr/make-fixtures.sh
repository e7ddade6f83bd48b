#!/bin/sh
# Remakes the JPEG XR fixtures with jxrlib's own encoder (JxrEncApp, Debian's
# libjxr-tools) from pictures drawn by Pillow (python3-pil). Run in this folder.
set -e
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
/usr/bin/python3 - "$tmp" <<'PY'
import math, sys
from PIL import Image
out = sys.argv[1]
w, h = 37, 23
rgb = Image.new("RGB", (w, h)); rgba = Image.new("RGBA", (w, h)); grey = Image.new("L", (w, h))
for y in range(h):
    for x in range(w):
        c = ((x * 7) % 256, (y * 11) % 256, ((x + y) * 5) % 256)
        rgb.putpixel((x, y), c)
        rgba.putpixel((x, y), c + ((x * 255) // (w - 1),))
        grey.putpixel((x, y), (x * 3 + y * 5) % 256)
rgb.save(out + "/rgb.bmp"); rgba.save(out + "/rgba.tif"); grey.save(out + "/grey.pgm")
with open(out + "/rgb16.ppm", "wb") as f:
    f.write(b"P6\n%d %d\n65535\n" % (w, h))
    for y in range(h):
        for x in range(w):
            for v in ((x * 1777) % 65536, (y * 2801) % 65536, ((x + y) * 997) % 65536):
                f.write(bytes([v >> 8, v & 255]))
photo = Image.new("RGB", (96, 64))
for y in range(64):
    for x in range(96):
        photo.putpixel((x, y), (int(128 + 127 * math.sin(x / 7)), int(128 + 127 * math.cos(y / 5)), (x * y) % 256))
photo.save(out + "/photo.bmp")
PY
JxrEncApp -i "$tmp/rgb.bmp" -o colour-lossless.jxr -c 0 >/dev/null
JxrEncApp -i "$tmp/photo.bmp" -o colour-lossy-420.jxr -q 0.4 -d 1 >/dev/null
JxrEncApp -i "$tmp/photo.bmp" -o colour-tiled-spatial.jxr -q 0.9 -f -U 2 2 >/dev/null
JxrEncApp -i "$tmp/rgba.tif" -o alpha-planar.jxr -c 22 -a 2 >/dev/null
JxrEncApp -i "$tmp/rgba.tif" -o alpha-interleaved.jxr -c 22 -a 3 >/dev/null
JxrEncApp -i "$tmp/grey.pgm" -o grey.jxr -c 2 >/dev/null
JxrEncApp -i "$tmp/rgb16.ppm" -o rgb48.jxr -c 10 >/dev/null
