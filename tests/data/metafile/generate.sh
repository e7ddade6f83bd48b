#!/bin/sh
# The enhanced metafile made by another program: fig2dev (Debian's fig2dev) draws
# shapes.fig, a red box (x 300..1500, y 300..900 in 1200ths of an inch, black outline)
# and a green ellipse with a blue outline (centre 2100, 600; radii 450, 300). Run from this
# folder.
set -e
fig2dev -L emf shapes.fig shapes.emf
