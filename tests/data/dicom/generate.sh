#!/bin/sh
# The DICOM fixtures: generate.py (pydicom) writes the uncompressed ones; DCMTK's img2dcm
# wraps two JPEG pictures as JPEG baseline files and dcmcrle makes RLE Lossless copies of
# two; DCMTK's dcmj2pnm decodes every file as
# the reference the tests compare with, through the file's first window where it has one
# (+Wi 1) and otherwise over the picture's own range (+Wm), except 8-bit files, shown as
# stored. Needs Debian's python3-pydicom, python3-pil, dcmtk and libgdcm-tools. Run from
# this folder.
set -e
# DCMTK's JPEG-LS files go to its JPEG-LS decoder, the others to dcmj2pnm.
show() {
    case "$1" in
    jls-*) dcml2pnm -q +on $3 $4 "$1" "$2" ;;
    *) dcmj2pnm -q +on $3 $4 "$1" "$2" ;;
    esac
}
/usr/bin/python3 generate.py
img2dcm -q jpeg-colour.jpg jpeg-colour.dcm
img2dcm -q jpeg-grey.jpg jpeg-grey.dcm
rm jpeg-colour.jpg jpeg-grey.jpg
# RLE Lossless copies by DCMTK's dcmcrle: 16-bit grey (two byte planes) and RGB.
dcmcrle mono12-signed-window-implicit.dcm rle-mono12.dcm
dcmcrle rgb-interleaved.dcm rle-rgb.dcm
# Lossless JPEG (process 14) by DCMTK's dcmcjpeg: selection value 1 (the .70 syntax) and
# others (.57); JPEG-LS by dcmcjpls, lossless in its three interleave modes and
# near-lossless; JPEG 2000 (lossless) by GDCM's gdcmconv.
dcmcjpeg +e1 mono12-signed-window-implicit.dcm jpegll-sv1-mono12.dcm
dcmcjpeg +el +sv 6 rgb-interleaved.dcm jpegll-sv6-rgb.dcm
dcmcjpeg +el +sv 7 phantom-ct.dcm jpegll-sv7-ct.dcm
dcmcjpeg +el +sv 4 mono8-explicit.dcm jpegll-sv4-mono8.dcm
dcmcjpls +el mono12-signed-window-implicit.dcm jls-mono12.dcm
dcmcjpls +el +il rgb-interleaved.dcm jls-rgb-line.dcm
dcmcjpls +el +is rgb-interleaved.dcm jls-rgb-sample.dcm
dcmcjpls +el +in rgb-interleaved.dcm jls-rgb-none.dcm
dcmcjpls +en +md 3 phantom-ct.dcm jls-near-ct.dcm
gdcmconv --j2k phantom-ct.dcm j2k-ct.dcm
gdcmconv --j2k rgb-interleaved.dcm j2k-rgb.dcm
for f in mono8-explicit no-preamble rgb-interleaved rgb-planar-3frames jpeg-colour jpeg-grey rle-rgb \
    big-endian-rgb palette8-lut16 palette16-lut8 jpegll-sv6-rgb jpegll-sv4-mono8 jls-rgb-line jls-rgb-sample \
    jls-rgb-none; do
    show "$f.dcm" "$f-dcmtk.png"
done
for f in mono12-signed-window-implicit rle-mono12 phantom-ct big-endian-mono12 jpegll-sv1-mono12 jpegll-sv7-ct \
    jpegll-restarts \
    jls-mono12 jls-near-ct; do
    show "$f.dcm" "$f-dcmtk.png" +Wi 1
done
for f in mono1-16 no-meta-implicit; do
    dcmj2pnm -q +on +Wm "$f.dcm" "$f-dcmtk.png"
done
# DCMTK has no JPEG 2000 decoder: GDCM decodes those files, DCMTK shows the result.
gdcmconv --raw j2k-ct.dcm j2k-decoded.dcm
dcmj2pnm -q +on +Wi 1 j2k-decoded.dcm j2k-ct-dcmtk.png
gdcmconv --raw j2k-rgb.dcm j2k-decoded.dcm
dcmj2pnm -q +on j2k-decoded.dcm j2k-rgb-dcmtk.png
rm j2k-decoded.dcm
# Files of pydicom's test set (src/pydicom/data/test_files, MIT licence), kept as they are:
# MR_small_RLE.dcm, whose preamble is a TIFF header ("II*\0"), and
# SC_jpeg_no_color_transform.dcm, a JPEG baseline frame of RGB components compressed
# without a colour transform and without a marker saying so.
# cp MR_small_RLE.dcm pydicom-mr-small-rle.dcm
# cp SC_jpeg_no_color_transform.dcm pydicom-jpeg-no-colour-transform.dcm
dcmj2pnm -q +on +Wi 1 pydicom-mr-small-rle.dcm pydicom-mr-small-rle-dcmtk.png
dcmj2pnm -q +on pydicom-jpeg-no-colour-transform.dcm pydicom-jpeg-no-colour-transform-dcmtk.png
