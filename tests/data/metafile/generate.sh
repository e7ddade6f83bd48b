#!/bin/sh
# The enhanced metafile made by another program: fig2dev (Debian's fig2dev) draws
# shapes.fig, a red box (x 300..1500, y 300..900 in 1200ths of an inch, black outline)
# and a green ellipse with a blue outline (centre 2100, 600; radii 450, 300). Run from this
# folder. lines.fig draws wide and dashed lines, an arc, a pie, a spline, a rounded box, a
# polygon and a hatched box.
#
# generate.py writes the other fixtures (records.emf, modes.emf among them). The pictures
# in emf-gdi/ are those metafiles as GDI plays them, under wine, for the Linux test of our
# own player: build the win32 preset and run, from the checkout,
#   IX_EMF_GDI_DIR=Z:$PWD/tests/data/metafile/emf-gdi \
#     wine build/win32/tests/win32/ixwintest.exe --case OwnPlayerDrawsWhatGdiDraws
set -e
fig2dev -L emf shapes.fig shapes.emf
fig2dev -L emf lines.fig lines.emf
/usr/bin/python3 generate.py
