#!/usr/bin/env python3
"""Rewrites ImageMagick's PSD files (generate.sh) into the layouts Photoshop writes and
ImageMagick does not:
  layers16-lr16.psd: the 16-bit layers moved from the layer info into an "Lr16" block of
    the additional layer information, the layer info left empty (Photoshop's layout for
    16-bit documents);
  no-composite.psd: the 8-bit document with a version info resource (1057) that says the
    file has no real composite, and a blank white composite (what Photoshop writes when
    "maximize compatibility" is off).
Only the sections move; every layer's bytes stay as ImageMagick wrote them."""
import struct


def sections(data):
    """Header, resources (with length), layer and mask info body, image data."""
    at = 26
    (mode_len,) = struct.unpack(">I", data[at:at + 4])
    at += 4 + mode_len
    header = data[:at]
    (res_len,) = struct.unpack(">I", data[at:at + 4])
    resources = data[at + 4:at + 4 + res_len]
    at += 4 + res_len
    (lm_len,) = struct.unpack(">I", data[at:at + 4])
    layer_and_mask = data[at + 4:at + 4 + lm_len]
    image = data[at + 4 + lm_len:]
    return header, resources, layer_and_mask, image


def block(body):
    return struct.pack(">I", len(body)) + body


def move_layers_into_block(data, key):
    """The document with its layer info moved into the additional layer information block
    `key` ("Lr16", "Lr32"), the layer info left empty."""
    header, resources, lm, image = sections(data)
    (info_len,) = struct.unpack(">I", lm[:4])
    info = lm[4:4 + info_len]
    rest = lm[4 + info_len:]  # global mask info and any blocks after it
    (mask_len,) = struct.unpack(">I", rest[:4]) if len(rest) >= 4 else (0,)
    global_mask = rest[:4 + mask_len] if len(rest) >= 4 else struct.pack(">I", 0)
    extra = rest[4 + mask_len:]
    if len(info) % 4:
        info += b"\0" * (4 - len(info) % 4)
    moved = b"8BIM" + key + struct.pack(">I", len(info)) + info
    new_lm = struct.pack(">I", 0) + global_mask + moved + extra
    return header + block(resources) + block(new_lm) + image


def main():
    data = open("layers16.psd", "rb").read()
    open("layers16-lr16.psd", "wb").write(move_layers_into_block(data, b"Lr16"))


    data = open("layers8.psd", "rb").read()
    header, resources, lm, image = sections(data)
    channels, height, width = struct.unpack(">HII", data[12:22])
    # Version info: version 1, hasRealMergedData 0, writer and reader names, file version 1.
    version = struct.pack(">IB", 1, 0) + struct.pack(">I", 0) + struct.pack(">I", 0) + struct.pack(">I", 1)
    resource = b"8BIM" + struct.pack(">H", 1057) + b"\0\0" + struct.pack(">I", len(version)) + version
    if len(version) % 2:
        resource += b"\0"
    blank = struct.pack(">H", 0) + b"\xff" * (width * height * channels)
    open("no-composite.psd", "wb").write(header + block(resources + resource) + block(lm) + blank)


if __name__ == "__main__":
    main()
