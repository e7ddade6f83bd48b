#!/bin/sh
# The ImageMagick fixtures (Debian's imagemagick), from source-rgba.png that generate.py
# makes. Run from this folder.
set -e
# Associated (premultiplied) alpha, 8-bit strips, raw and LZW; and 16-bit samples.
convert source-rgba.png -define tiff:alpha=associated associated-alpha.tif
convert source-rgba.png -define tiff:alpha=associated -compress lzw associated-alpha-lzw.tif
convert source-rgba.png -define tiff:alpha=associated -depth 16 associated-alpha-16.tif
convert source-rgba.png -define tiff:alpha=unassociated -depth 16 unassociated-alpha-16.tif
# Orientation on a grey picture (the 8-bit path) and on a tiled one (libtiff's RGBA path).
convert source-rgba.png -alpha off -colorspace gray -orient RightTop orientation6-grey.tif
convert source-rgba.png -alpha off -orient LeftBottom -define tiff:tile-geometry=16x16 orientation8-tiled.tif
# PCX: the 2-bit CGA layout and 1-bit pictures in three planes are not written by
# ImageMagick; a 16-colour (4 planes of 1 bit) picture is.
convert source-rgba.png -alpha off -colors 16 -type palette pcx:palette16.pcx
# BMP: OS/2 version 1 (the short 12-byte header with a palette of 3-byte entries).
convert source-rgba.png -alpha off -colors 16 -type palette bmp2:os2v1-4bit.bmp
# Videos by FFmpeg's command-line tool (Debian's ffmpeg), two frames each, the first being
# video-frame.png: uncompressed AVI, Motion JPEG AVI, MPEG-1 and Windows Media Video 8.
ffmpeg -v error -y -loop 1 -i video-frame.png -frames:v 2 -c:v rawvideo -pix_fmt bgr24 raw.avi
ffmpeg -v error -y -loop 1 -i video-frame.png -frames:v 2 -c:v mjpeg -q:v 2 mjpeg.avi
ffmpeg -v error -y -loop 1 -i video-frame.png -frames:v 2 -r 25 -c:v mpeg1video -q:v 2 video.mpg
ffmpeg -v error -y -loop 1 -i video-frame.png -frames:v 2 -c:v wmv2 -q:v 2 video.wmv
# ImageMagick's decoding of the PCX variants that Pillow cannot read (generate.py).
convert planes3.pcx planes3-magick.png
convert cga2bit.pcx cga2bit-magick.png
# 16 bits a pixel with an alpha mask (ImageMagick itself reads its 4-bit alpha as v * 16,
# never opaque, so the test reads the stored fields); and ImageMagick's decoding of an
# OS/2 BMP with a short palette, which Pillow cannot read.
convert source-rgba.png -define bmp:subtype=ARGB4444 argb4444.bmp
for f in os2v1-short-palette; do convert $f.bmp PNG32:$f-magick.png; done
# From OpenJPEG's test data (github.com/uclouvain/openjpeg-data, kept as they are):
# ycc-subsampled-offset.j2k is input/nonregression/issue726.j2k, a bare code stream of
# YCC samples with both chroma components subsampled across and an image origin at
# x = 123; its reference is OpenJPEG's own decoding:
#   opj_decompress -i ycc-subsampled-offset.j2k -o ycc-subsampled-offset-opj.png
# components257.j2k is input/conformance/p0_13.j2k (257 components).
# cielab.tif (Pillow) and its reference cielab-lcms.png (LittleCMS): lab-tiff.py.
/usr/bin/python3 lab-tiff.py
# rgb-subsampled.j2k: RGB in a bare code stream, all three components subsampled alike
# (OpenJPEG's encoder, from a 16 x 12 ImageMagick gradient); the reference is OpenJPEG's
# own decoding, upsampled:
#   convert -size 16x12 gradient:'#ff2000-#20c0ff' src16.ppm
#   opj_compress -i src16.ppm -o rgb-subsampled.j2k -s 2,2 -n 2
#   opj_decompress -upsample -i rgb-subsampled.j2k -o rgb-subsampled-opj.png
