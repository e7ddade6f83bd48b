#!/usr/bin/python3
"""Pictures with embedded ICC profiles, as phones and cameras write them. Run from this
folder with Debian's python3-pil and liblcms2-2 (and colord-data's Adobe RGB profile,
unpacked to the path given as the first argument, default its installed place).

- display-p3.jpg: a phone-like JPEG whose colours are Display P3 (P3 primaries, D65
  white, the sRGB tone curve), its profile made here by LittleCMS itself;
- adobe-rgb.png: a PNG with an iCCP chunk of Adobe RGB (1998);
- broken-profile.jpg: a JPEG whose APP2 profile is damaged (to be ignored);
- degenerate-matrix.png: a PNG whose profile's colorant matrix is degenerate (ignored);
- display-p3.jp2: the PNG's pixels in a JP2 file whose colour box carries the profile.
"""
import ctypes
import io
import subprocess
import sys

from PIL import Image

adobe_path = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/color/icc/colord/AdobeRGB1998.icc"

lcms = ctypes.CDLL("liblcms2.so.2")


class XyY(ctypes.Structure):
    _fields_ = [("x", ctypes.c_double), ("y", ctypes.c_double), ("Y", ctypes.c_double)]


lcms.cmsBuildParametricToneCurve.restype = ctypes.c_void_p
lcms.cmsBuildParametricToneCurve.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.POINTER(ctypes.c_double)]
lcms.cmsCreateRGBProfile.restype = ctypes.c_void_p
lcms.cmsCreateRGBProfile.argtypes = [ctypes.POINTER(XyY), ctypes.POINTER(XyY * 3), ctypes.POINTER(ctypes.c_void_p * 3)]
lcms.cmsSaveProfileToMem.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.POINTER(ctypes.c_uint32)]
lcms.cmsMLUalloc.restype = ctypes.c_void_p
lcms.cmsMLUalloc.argtypes = [ctypes.c_void_p, ctypes.c_uint32]
lcms.cmsMLUsetASCII.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_char_p, ctypes.c_char_p]
lcms.cmsWriteTag.argtypes = [ctypes.c_void_p, ctypes.c_uint32, ctypes.c_void_p]
lcms.cmsMD5computeID.argtypes = [ctypes.c_void_p]
lcms.cmsCloseProfile.argtypes = [ctypes.c_void_p]

# The sRGB tone curve (type 4 parametric: gamma 2.4, a, b, c, d).
srgb_curve = (ctypes.c_double * 5)(2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045)
curve = lcms.cmsBuildParametricToneCurve(None, 4, srgb_curve)
white = XyY(0.3127, 0.3290, 1.0)
primaries = (XyY * 3)(XyY(0.680, 0.320, 1.0), XyY(0.265, 0.690, 1.0), XyY(0.150, 0.060, 1.0))
curves = (ctypes.c_void_p * 3)(curve, curve, curve)
profile = lcms.cmsCreateRGBProfile(ctypes.byref(white), ctypes.byref(primaries), ctypes.byref(curves))
description = lcms.cmsMLUalloc(None, 1)
lcms.cmsMLUsetASCII(description, b"en", b"US", b"Display P3")
lcms.cmsWriteTag(profile, 0x64657363, description)  # 'desc'
lcms.cmsMD5computeID(profile)
size = ctypes.c_uint32(0)
lcms.cmsSaveProfileToMem(profile, None, ctypes.byref(size))
buffer = ctypes.create_string_buffer(size.value)
lcms.cmsSaveProfileToMem(profile, buffer, ctypes.byref(size))
lcms.cmsCloseProfile(profile)
display_p3 = buffer.raw[: size.value]

# Saturated and middle colours, where the spaces differ most and least.
colours = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0), (0, 255, 255), (255, 0, 255),
           (200, 120, 60), (60, 140, 200), (128, 128, 128), (250, 250, 250), (20, 20, 20), (180, 40, 90)]
picture = Image.new("RGB", (24, 16))
for i, colour in enumerate(colours):
    x, y = (i % 6) * 4, (i // 6) * 8
    picture.paste(colour, (x, y, x + 4, y + 8))
for x in range(24):
    for y in range(16):
        if y % 8 >= 4:  # the lower half of each patch a gradient
            r, g, b = picture.getpixel((x, y))
            picture.putpixel((x, y), (r * (x + 8) // 32, g * (24 - x) // 24, b))

picture.save("display-p3.jpg", quality=95, subsampling=0, icc_profile=display_p3)
with open(adobe_path, "rb") as f:
    picture.save("adobe-rgb.png", icc_profile=f.read())
# A profile whose header claims more bytes than it has and whose tag table is garbage.
broken = bytearray(display_p3[:200])
broken[128:132] = b"\xff\xff\xff\xff"
picture.save("broken-profile.jpg", quality=95, subsampling=0, icc_profile=bytes(broken))
picture.save("no-profile.jpg", quality=95, subsampling=0)
# A profile that LittleCMS opens but that is no working RGB profile: its colorant matrix
# is degenerate (all of it zero but a huge negative X for green), as in OpenJPEG's test
# file relax.jp2, so every colour would come out at a corner of the gamut.
degenerate = bytearray(display_p3)
for k in range(int.from_bytes(degenerate[128:132], "big")):
    signature = bytes(degenerate[132 + 12 * k:136 + 12 * k])
    offset = int.from_bytes(degenerate[136 + 12 * k:140 + 12 * k], "big")
    if signature in (b"rXYZ", b"gXYZ", b"bXYZ"):
        degenerate[offset + 8:offset + 20] = bytes(12)
        if signature == b"gXYZ":
            degenerate[offset + 8:offset + 12] = b"\x80\x00\x00\x00"
picture.save("degenerate-matrix.png", icc_profile=bytes(degenerate))
# The same colours losslessly in the other formats that carry a profile: PNG (the source
# of the others), WebP (ICCP chunk, by Pillow), AVIF (colr box, by libheif's heif-enc from
# the PNG) and JPEG XL (by cjxl from the PNG).
picture.save("display-p3.png", icc_profile=display_p3)
picture.save("display-p3.webp", lossless=True, icc_profile=display_p3)
subprocess.run(["heif-enc", "-L", "-A", "display-p3.png", "-o", "display-p3.avif"], check=True, capture_output=True)
subprocess.run(["cjxl", "--quiet", "-d", "0", "display-p3.png", "display-p3.jxl"], check=True, capture_output=True)
# JPEG 2000: the PNG's pixels losslessly by Pillow's encoder (OpenJPEG), its colour box
# ('colr' in the header box 'jp2h') then rewritten to carry the profile (method 2, a
# restricted ICC profile, which a matrix-and-curves RGB profile is).
picture.save("display-p3-plain.jp2")


def boxes(data):
    at = 0
    while at < len(data):
        length = int.from_bytes(data[at:at + 4], "big")
        yield data[at + 4:at + 8], data[at + 8:at + length]
        at += length


def box(kind, content):
    return (8 + len(content)).to_bytes(4, "big") + kind + content


with open("display-p3-plain.jp2", "rb") as f:
    plain = f.read()
jp2 = b""
for kind, content in boxes(plain):
    if kind == b"jp2h":
        header = b"".join(box(k, b"\x02\x00\x00" + display_p3 if k == b"colr" else c) for k, c in boxes(content))
        content = header
    jp2 += box(kind, content)
with open("display-p3.jp2", "wb") as f:
    f.write(jp2)
subprocess.run(["rm", "display-p3-plain.jp2"], check=True)
# libvips' decodings (Debian's libvips-tools) keep the profile: Pillow converts those.
for name in ("display-p3.avif", "display-p3.jxl"):
    stem, ext = name.rsplit(".", 1)
    subprocess.run(["vips", "copy", name, "%s-%s-vips.png" % (stem, ext)], check=True, capture_output=True)
# Pillow's own conversion of the JPEG to sRGB, the reference of the Windows tests (which
# run under wine, where Pillow is not at hand).
from PIL import ImageCms  # noqa: E402

with Image.open("display-p3.jpg") as jpeg:
    source = ImageCms.ImageCmsProfile(io.BytesIO(jpeg.info["icc_profile"]))
    ImageCms.profileToProfile(jpeg, source, ImageCms.createProfile("sRGB")).save("display-p3-jpg-pillow-srgb.png")
# And of the PNG, whose pixels the JP2 file holds.
with Image.open("display-p3.png") as png:
    source = ImageCms.ImageCmsProfile(io.BytesIO(png.info["icc_profile"]))
    ImageCms.profileToProfile(png.convert("RGB"), source, ImageCms.createProfile("sRGB")).save(
        "display-p3-png-pillow-srgb.png")
