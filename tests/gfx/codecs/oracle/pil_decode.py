#!/usr/bin/env python3
"""Decodes a picture file with Pillow, an independent decoder, for the codec tests.

Usage: pil_decode.py INPUT OUTPUT [--upright] [--srgb]
Writes OUTPUT as "W H\\n" followed by W*H RGBA pixels, top row first. Exits 2 when
Pillow cannot read the file, 3 when Pillow is not installed.
--upright turns the picture as its EXIF orientation asks (ImageOps.exif_transpose);
--srgb converts a picture with an embedded ICC profile to sRGB (ImageCms, perceptual).
"""
import io
import sys

try:
    from PIL import Image, ImageCms, ImageOps
except ImportError:
    sys.exit(3)


def to_srgb(image):
    profile = image.info.get("icc_profile")
    if not profile:
        return image
    source = ImageCms.ImageCmsProfile(io.BytesIO(profile))
    mode = "RGBA" if image.mode in ("RGBA", "LA", "PA") else "RGB"
    return ImageCms.profileToProfile(image, source, ImageCms.createProfile("sRGB"), outputMode=mode)


def main():
    source, target = sys.argv[1], sys.argv[2]
    flags = sys.argv[3:]
    try:
        with Image.open(source) as image:
            image.load()
            picture = image
            if "--srgb" in flags:
                picture = to_srgb(picture)
            if "--upright" in flags:
                picture = ImageOps.exif_transpose(picture)
            rgba = picture.convert("RGBA")
    except Exception as error:  # any refusal: the caller only needs to know it failed
        print(error, file=sys.stderr)
        sys.exit(2)
    with open(target, "wb") as out:
        out.write(b"%d %d\n" % rgba.size)
        out.write(rgba.tobytes())


main()
