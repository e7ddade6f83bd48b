#!/usr/bin/python3
"""JPEG files of the eight EXIF orientations, all meant to be viewed as one picture.

upright.png is a 48 x 32 picture of four coloured quarters (each of the eight turns and
mirrors of it differs from the others). For orientation N the picture is stored turned
back, so that a reader honouring the tag shows upright.png every time; exiftool (Debian's
libimage-exiftool-perl) then writes the tag into a camera-like EXIF segment. Run from
this folder.
"""
import subprocess

from PIL import Image

upright = Image.new("RGB", (48, 32))
quarters = [((0, 0), (220, 40, 40)), ((24, 0), (40, 200, 60)), ((0, 16), (40, 60, 220)), ((24, 16), (240, 220, 60))]
for (x, y), colour in quarters:
    upright.paste(colour, (x, y, x + 24, y + 16))
upright.save("upright.png")

# What turns the stored rows upright for each tag (Pillow's own ImageOps.exif_transpose
# table), and therefore how the upright picture is stored: by the inverse.
stored_by = {
    1: None,
    2: Image.Transpose.FLIP_LEFT_RIGHT,
    3: Image.Transpose.ROTATE_180,
    4: Image.Transpose.FLIP_TOP_BOTTOM,
    5: Image.Transpose.TRANSPOSE,
    6: Image.Transpose.ROTATE_90,
    7: Image.Transpose.TRANSVERSE,
    8: Image.Transpose.ROTATE_270,
}
for orientation, turn in stored_by.items():
    stored = upright if turn is None else upright.transpose(turn)
    name = "orientation%d.jpg" % orientation
    stored.save(name, quality=95, subsampling=0)
    subprocess.run(["exiftool", "-q", "-overwrite_original", "-n", "-Make=ixCanvas test", "-Orientation=%d" % orientation, name],
                   check=True)
