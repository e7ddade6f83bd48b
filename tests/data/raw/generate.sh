#!/bin/sh
# The reference decoding of tiny.dng (generate.py) by dcraw (Debian's dcraw), an
# independent raw decoder, with the settings our reader uses: the camera's white balance,
# sRGB, 8 bits, default brightening. Run from this folder.
set -e
dcraw -c -w -o 1 -T tiny.dng > tiny-dcraw.tif
# Without dcraw's profile (a BT.709 tone curve it calls sRGB): the reference is dcraw's
# numbers, which a colour-managed load of the PNG would otherwise convert.
/usr/bin/python3 -c "from PIL import Image; Image.open('tiny-dcraw.tif').convert('RGB').save('tiny-dcraw.png', icc_profile=None)"
rm tiny-dcraw.tif
