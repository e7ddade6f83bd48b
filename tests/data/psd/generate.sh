#!/bin/sh
# The Photoshop fixtures: ImageMagick (Debian's imagemagick) writes layered documents,
# 8- and 16-bit, from pictures it draws itself; restructure.py then moves the 16-bit
# layers into the "Lr16" block where Photoshop keeps them, and marks a copy of the 8-bit
# file as saved without a real composite (blank composite, version info resource).
# ImageMagick's own decoding of each layer (layers16-N-magick.png) and its flattening of
# the layers (flat-magick.png) are the references. Channels are run-length coded, as
# Photoshop writes them by default. Then ImageMagick's default, ZIP, for zip.py, which
# makes the ZIP and 32-bit fixtures with psd-tools (Debian's python3-psd-tools) and their
# references. Run from this folder.
set -e
# Layer 1: a gradient from opaque to partly transparent; layer 2: a partly transparent one at +4+3; layer 3: a
# half-covering blue square at +1+1.
convert -size 13x9 gradient:'#ff2000ff-#0040ff60' -depth 16 g1.png
convert -size 7x5 gradient:'#00ff8080-#ffff00f0' -depth 16 g2.png
convert -size 5x5 xc:'rgba(0,0,255,0.5)' -depth 16 g3.png
convert g1.png \( g2.png -set page +4+3 \) \( g3.png -set page +1+1 \) -background none -layers flatten flat.png
convert flat.png g1.png \( g2.png -set page +4+3 \) \( g3.png -set page +1+1 \) -depth 16 -compress RLE layers16.psd
convert flat.png g1.png \( g2.png -set page +4+3 \) \( g3.png -set page +1+1 \) -depth 8 -compress RLE layers8.psd
/usr/bin/python3 restructure.py
# References: each layer as ImageMagick reads it (8 bits a sample), and its flattening.
for i in 1 2 3; do convert "layers16.psd[$i]" -depth 8 PNG32:layers16-$i-magick.png; done
convert "layers8.psd[1]" "layers8.psd[2]" "layers8.psd[3]" -background none -layers flatten -depth 8 PNG32:flat-magick.png
# Two layers, ZIP-compressed (ImageMagick's default), 8 and 16 bits.
convert g1.png \( g2.png -set page +4+3 \) -background none -layers flatten flat2.png
convert flat2.png g1.png \( g2.png -set page +4+3 \) -compress Zip -depth 8 zip8.psd
convert flat2.png g1.png \( g2.png -set page +4+3 \) -compress Zip -depth 16 zip16.psd
/usr/bin/python3 zip.py
rm g1.png g2.png g3.png flat.png flat2.png layers8.psd zip16.psd
# merged-alpha16-affinity.psd is KDE's kimageformats test file
# autotests/read/psd/argb16-raw-affinityphoto-1.8.5.psd (written by Affinity Photo 1.8.5:
# 16 bits, uncompressed, the composite's transparency flagged by an "Mt16" block), kept
# as it is; merged-alpha16-affinity-kde.png is kimageformats' reference decoding of it
# (autotests/read/psd/argb16-raw-affinityphoto-1.8.5.png).
# Large documents (PSB) as ImageMagick writes them: the flattening and two layers, RLE,
# 8 and 16 bits; each image (0 the composite, then the layers) as ImageMagick reads it.
convert -size 13x9 gradient:'#ff2000ff-#0040ff60' -depth 16 g1.png
convert -size 7x5 gradient:'#00ff8080-#ffff00f0' -depth 16 g2.png
convert g1.png \( g2.png -set page +4+3 \) -background none -layers flatten flat2.png
for d in 8 16; do
    convert flat2.png g1.png \( g2.png -set page +4+3 \) -depth $d -compress RLE psb-layers$d.psb
    for i in 0 1 2; do convert "psb-layers$d.psb[$i]" -depth 8 PNG32:psb-layers$d-$i-magick.png; done
done
rm g1.png g2.png flat2.png
