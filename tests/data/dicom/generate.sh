#!/bin/sh
# The DICOM fixtures: generate.py (pydicom) writes the uncompressed ones; DCMTK's img2dcm
# wraps two JPEG pictures as JPEG baseline files; DCMTK's dcmj2pnm decodes every file as
# the reference the tests compare with, through the file's first window where it has one
# (+Wi 1) and otherwise over the picture's own range (+Wm), except 8-bit files, shown as
# stored. Needs Debian's python3-pydicom, python3-pil and dcmtk. Run from this folder.
set -e
/usr/bin/python3 generate.py
img2dcm -q jpeg-colour.jpg jpeg-colour.dcm
img2dcm -q jpeg-grey.jpg jpeg-grey.dcm
rm jpeg-colour.jpg jpeg-grey.jpg
for f in mono8-explicit no-preamble rgb-interleaved rgb-planar-3frames jpeg-colour jpeg-grey; do
    dcmj2pnm -q +on "$f.dcm" "$f-dcmtk.png"
done
dcmj2pnm -q +on +Wi 1 mono12-signed-window-implicit.dcm mono12-signed-window-implicit-dcmtk.png
for f in mono1-16 no-meta-implicit; do
    dcmj2pnm -q +on +Wm "$f.dcm" "$f-dcmtk.png"
done
