#!/bin/sh
# WebP, AVIF, HEIC and JPEG XL fixtures, written by the formats' own tools (Debian's webp,
# libheif-examples and libjxl-tools) from pictures Pillow draws (Debian's python3-pil), and
# the reference decodings of libvips (Debian's libvips-tools) for the formats Pillow does
# not read. Run from this folder.
set -e
/usr/bin/python3 - <<'PY'
from PIL import Image
w, h = 40, 28
smooth = Image.new("RGB", (w, h))
smooth.putdata([(x * 255 // w, y * 255 // h, 128) for y in range(h) for x in range(w)])
smooth.save("source.png")
rgba = smooth.convert("RGBA")
rgba.putalpha(Image.frombytes("L", (w, h), bytes((x * 255 // (w - 1) + y) % 256 for y in range(h) for x in range(w))))
rgba.save("source-rgba.png")
# A picture that is taller than wide once turned: its quarters show which way it went.
quarters = Image.new("RGB", (w, h))
for (x, y), c in [((0, 0), (220, 40, 40)), ((20, 0), (40, 200, 60)), ((0, 14), (40, 60, 220)), ((20, 14), (240, 220, 60))]:
    quarters.paste(c, (x, y, x + 20, y + 14))
quarters.save("quarters.png")
quarters.transpose(Image.Transpose.FLIP_LEFT_RIGHT).save("frame2.png")
PY
# WebP: lossy, lossless, lossy with lossless alpha, a two-frame animation, and EXIF
# orientation 6 on a picture stored turned back.
cwebp -quiet -q 90 source.png -o lossy.webp
cwebp -quiet -lossless source.png -o lossless.webp
cwebp -quiet -q 90 -alpha_q 100 -exact source-rgba.png -o alpha.webp
img2webp -loop 0 -lossless -d 100 quarters.png -d 100 frame2.png -o animated.webp
/usr/bin/python3 -c "from PIL import Image; Image.open('quarters.png').transpose(Image.Transpose.ROTATE_90).save('stored6.png')"
printf 'Exif\0\0MM\0*\0\0\0\10\0\1\1\22\0\3\0\0\0\1\0\6\0\0\0\0\0\0' | tail -c +7 >orientation6.exif
cwebp -quiet -lossless stored6.png -o stored6.webp
webpmux -set exif orientation6.exif stored6.webp -o orientation6.webp
rm stored6.webp stored6.png orientation6.exif
# AVIF (AV1 by libaom) and HEIC (HEVC by x265): lossy colour, 4:4:4 with alpha, 12 and 10 bits.
heif-enc -q 90 -A source.png -o lossy.avif
heif-enc -q 95 -A -p chroma=444 source-rgba.png -o alpha.avif
vips colourspace source.png source16.png rgb16
heif-enc -q 90 -b 12 -A -p chroma=444 source16.png -o deep12.avif
heif-enc -q 90 -b 10 source16.png -o deep.heic
rm source16.png
heif-enc -q 90 source.png -o lossy.heic
heif-enc -q 95 -p chroma=444 source-rgba.png -o alpha.heic
# JPEG XL: lossless, lossy (VarDCT) and lossless with alpha.
cjxl --quiet -d 0 source.png lossless.jxl
cjxl --quiet -d 1 source.png lossy.jxl
cjxl --quiet -d 0 source-rgba.png alpha.jxl
# libvips' decodings, the references of the formats Pillow does not read.
for f in *.avif *.heic *.jxl; do vips copy "$f" "${f%.*}-${f##*.}-vips.png"; done
