#!/usr/bin/python3
# A CIELab TIFF written by Pillow from colours LittleCMS converted out of sRGB, and its
# reference: LittleCMS's conversion of the stored L*a*b* back to sRGB (both D50, as
# colour management has them). Needs Debian's python3-pil. Run from this folder.
from PIL import Image, ImageCms

lab = ImageCms.createProfile("LAB", 5000)
srgb = ImageCms.createProfile("sRGB")
to_lab = ImageCms.buildTransform(srgb, lab, "RGB", "LAB")
# Without its precalculated grid, whose interpolation is off by several levels near the
# gamut's edge.
to_rgb = ImageCms.buildTransform(lab, srgb, "LAB", "RGB", flags=ImageCms.FLAGS["NOTPRECALC"])

source = Image.new("RGB", (16, 6))
colours = [(255, 255, 255), (0, 0, 0), (128, 128, 128), (255, 0, 0), (0, 255, 0), (0, 0, 255)]
for y, colour in enumerate(colours):
    for x in range(16):
        # Each row runs from its colour toward a mid grey.
        t = x / 15
        source.putpixel((x, y), tuple(round(c * (1 - t / 2) + 100 * t / 2) for c in colour))
ImageCms.applyTransform(source, to_lab).save("cielab.tif")
ImageCms.applyTransform(Image.open("cielab.tif"), to_rgb).save("cielab-lcms.png")
