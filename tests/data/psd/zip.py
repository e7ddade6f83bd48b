#!/usr/bin/env python3
"""The ZIP and 32-bit Photoshop fixtures (generate.sh makes the inputs with ImageMagick).

psd-tools (Debian's python3-psd-tools), an independent reader and writer of the format,
re-encodes ImageMagick's documents:
  zip8.psd           ImageMagick's own: layer channels ZIP without prediction (2), kept;
  zip8-predicted.psd, zip16-predicted.psd
                     every layer channel and the composite ZIP with prediction (3);
  float32.psd        the 16-bit document as a 32-bit one: each sample the linear light of
                     its sRGB level (alpha as it is), layer channels ZIP with prediction,
                     the composite ZIP without;
  float32-lr32.psd   the same with the layers in an "Lr32" block, as Photoshop keeps them.
The references (<file>-layer<N>.png, <file>-composite.png) are psd-tools' decoding of
each file, brought to 8 bits: 8- and 16-bit samples rounded, 32-bit colour given sRGB's
tone curve (alpha linear), the composite's white matte taken out as psd-tools does."""
import struct

import numpy as np
from PIL import Image
from psd_tools import PSDImage
from psd_tools.constants import Compression

import restructure


def srgb_decode(v):
    return np.where(v <= 0.04045, v / 12.92, ((v + 0.055) / 1.055) ** 2.4)


def srgb_encode(v):
    v = np.clip(v, 0, 1)
    return np.where(v <= 0.0031308, 12.92 * v, 1.055 * v ** (1 / 2.4) - 0.055)


def recode(source, target, layer_compression, composite_compression, to_float=False):
    psd = PSDImage.open(source)
    record = psd._record
    header = record.header
    old_depth = header.depth
    info = record.layer_and_mask_information.layer_info

    def convert(data, width, height, alpha):
        if not to_float:
            return data
        values = np.frombuffer(data, ">u2").astype(np.float64) / 65535
        if not alpha:
            values = srgb_decode(values)
        return values.astype(">f4").tobytes()

    if to_float:
        header.depth = 32
    for layer, channels in zip(info.layer_records, info.channel_image_data):
        width, height = layer.width, layer.height
        for channel_info, channel in zip(layer.channel_info, channels):
            data = channel.get_data(width, height, old_depth)
            channel.compression = layer_compression
            channel.set_data(convert(data, width, height, channel_info.id < 0), width, height, header.depth)
    image = record.image_data
    header.depth = old_depth
    planes = image.get_data(header)
    if to_float:
        header.depth = 32
    image.compression = composite_compression
    image.set_data([convert(p, header.width, header.height, i == 3) for i, p in enumerate(planes)], header)
    psd.save(target)


def to_eight_bits(values, depth, alpha_last):
    values = np.array(values, dtype=np.float64)
    if depth == 32:
        colours = values.shape[2] - (1 if alpha_last else 0)
        values[:, :, :colours] = srgb_encode(values[:, :, :colours])
    return np.rint(np.clip(values, 0, 1) * 255).astype(np.uint8)


def references(name):
    psd = PSDImage.open(name)
    stem = name[:-4]
    for n, layer in enumerate(psd, start=1):
        values = layer.numpy()
        Image.fromarray(to_eight_bits(values, psd.depth, values.shape[2] == 4), "RGBA").save(f"{stem}-layer{n}.png")
    # The composite as psd-tools decompresses it; its white matte taken out as psd-tools'
    # own PSDImage.numpy() would (which fails on read-only arrays in Debian's version).
    record = psd._record
    planes = record.image_data.get_data(record.header)
    dtype = {8: "u1", 16: ">u2", 32: ">f4"}[psd.depth]
    scale = {8: 255, 16: 65535, 32: 1}[psd.depth]
    values = np.stack([np.frombuffer(p, dtype).astype(np.float64) / scale for p in planes[:4]], axis=1)
    values = values.reshape((psd.height, psd.width, 4))
    colour, alpha = values[:, :, :3], values[:, :, 3:4]
    covered = np.repeat(alpha, 3, axis=2) > 0
    colour[covered] = ((colour + alpha - 1) / np.where(alpha > 0, alpha, 1))[covered]
    Image.fromarray(to_eight_bits(values, psd.depth, True), "RGBA").save(f"{stem}-composite.png")


recode("zip8.psd", "zip8-predicted.psd", Compression.ZIP_WITH_PREDICTION, Compression.ZIP_WITH_PREDICTION)
recode("zip16.psd", "zip16-predicted.psd", Compression.ZIP_WITH_PREDICTION, Compression.ZIP_WITH_PREDICTION)
recode("zip16.psd", "float32.psd", Compression.ZIP_WITH_PREDICTION, Compression.ZIP, to_float=True)
data = open("float32.psd", "rb").read()
open("float32-lr32.psd", "wb").write(restructure.move_layers_into_block(data, b"Lr32"))
for name in ("zip8.psd", "zip8-predicted.psd", "zip16-predicted.psd", "float32.psd"):
    references(name)
