#!/usr/bin/env python3
"""Makes the DICOM fixtures with pydicom (Debian's python3-pydicom), element by element,
and the JPEG pictures that generate.sh wraps with DCMTK's img2dcm. Run with Debian's
/usr/bin/python3 from this folder; generate.sh runs it, then has DCMTK decode every file
as the reference (the *-dcmtk.png files)."""
import struct

from PIL import Image
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.encaps import encapsulate
from pydicom.sequence import Sequence
from pydicom.uid import ExplicitVRBigEndian, ExplicitVRLittleEndian, ImplicitVRLittleEndian, generate_uid

W, H = 13, 9
SECONDARY_CAPTURE = "1.2.840.10008.5.1.4.1.1.7"


def dataset(syntax, rows=H, columns=W):
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = SECONDARY_CAPTURE
    meta.MediaStorageSOPInstanceUID = generate_uid()
    meta.TransferSyntaxUID = syntax
    ds = Dataset()
    ds.file_meta = meta
    ds.is_little_endian = syntax != ExplicitVRBigEndian
    ds.is_implicit_VR = syntax == ImplicitVRLittleEndian
    ds.SOPClassUID = SECONDARY_CAPTURE
    ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
    ds.Modality = "OT"
    ds.PatientName = "Test^Fixture"
    ds.Rows, ds.Columns = rows, columns
    return ds


def monochrome(ds, photometric, bits_allocated, bits_stored, signed, values):
    ds.SamplesPerPixel = 1
    ds.PhotometricInterpretation = photometric
    ds.BitsAllocated, ds.BitsStored, ds.HighBit = bits_allocated, bits_stored, bits_stored - 1
    ds.PixelRepresentation = 1 if signed else 0
    code = {(8, False): "B", (16, False): "H", (16, True): "h"}[(bits_allocated, signed)]
    order = "<" if ds.is_little_endian else ">"
    ds.PixelData = struct.pack("%s%d%s" % (order, len(values), code), *values)


def save(ds, name, preamble=True):
    if not preamble:
        ds.preamble = None
    ds.save_as(name, write_like_original=not preamble)


def icon(ds):
    """An icon in a sequence of undefined length, with rows and pixel data of its own
    that the reader must not take for the picture's."""
    item = Dataset()
    item.Rows, item.Columns, item.SamplesPerPixel = 2, 2, 1
    item.PhotometricInterpretation = "MONOCHROME2"
    item.BitsAllocated, item.BitsStored, item.HighBit, item.PixelRepresentation = 8, 8, 7, 0
    item.PixelData = bytes([0, 255, 255, 0])
    ds.IconImageSequence = Sequence([item])
    ds["IconImageSequence"].is_undefined_length = True
    item.is_undefined_length_sequence_item = True


# 8-bit grey, explicit VR, shown as stored.
ds = dataset(ExplicitVRLittleEndian)
monochrome(ds, "MONOCHROME2", 8, 8, False, [(x * 19 + y * 7) % 256 for y in range(H) for x in range(W)])
save(ds, "mono8-explicit.dcm")

# 12 of 16 bits, signed, with a rescale and a window, implicit VR, an icon before it.
ds = dataset(ImplicitVRLittleEndian)
icon(ds)
ds.RescaleSlope, ds.RescaleIntercept = "2", "-1024"
ds.WindowCenter, ds.WindowWidth = ["40", "300"], ["400", "1500"]
monochrome(ds, "MONOCHROME2", 16, 12, True, [(x * 97 - y * 53 + 300) % 2048 - 1024 for y in range(H) for x in range(W)])
save(ds, "mono12-signed-window-implicit.dcm")

# MONOCHROME1 (low values white), 16 bits, no window: stretched over its range.
ds = dataset(ExplicitVRLittleEndian)
monochrome(ds, "MONOCHROME1", 16, 16, False, [1000 + x * 311 + y * 1201 for y in range(H) for x in range(W)])
save(ds, "mono1-16.dcm")

# RGB, samples together and in planes; the second with three frames (the first counts).
def rgb(x, y, frame=0):
    return ((x * 19 + frame * 80) % 256, y * 27 % 256, (x * y * 7 + 40) % 256)


for planar, frames, name in ((0, 1, "rgb-interleaved.dcm"), (1, 3, "rgb-planar-3frames.dcm")):
    ds = dataset(ExplicitVRLittleEndian)
    ds.SamplesPerPixel, ds.PhotometricInterpretation, ds.PlanarConfiguration = 3, "RGB", planar
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 8, 8, 7, 0
    ds.NumberOfFrames = frames
    data = b""
    for f in range(frames):
        pixels = [rgb(x, y, f) for y in range(H) for x in range(W)]
        if planar:
            data += b"".join(bytes(p[c] for p in pixels) for c in range(3))
        else:
            data += b"".join(bytes(p) for p in pixels)
    ds.PixelData = data
    save(ds, name)

# Without the preamble and "DICM" (the meta group first), and without the meta group too.
ds = dataset(ExplicitVRLittleEndian)
monochrome(ds, "MONOCHROME2", 8, 8, False, [(x * 30 + y * 3) % 256 for y in range(H) for x in range(W)])
save(ds, "no-preamble.dcm", preamble=False)
ds = dataset(ImplicitVRLittleEndian)
monochrome(ds, "MONOCHROME2", 16, 10, False, [(x * 61 + y * 17) % 1024 for y in range(H) for x in range(W)])
del ds.file_meta
save(ds, "no-meta-implicit.dcm", preamble=False)

# A CT-like phantom for the demo tour: 96 x 96 signed samples in Hounsfield units through
# a rescale (air -1000, water 0, bone 700), shown through a soft-tissue window.
ds = dataset(ExplicitVRLittleEndian, 96, 96)
ds.Modality = "CT"
ds.RescaleSlope, ds.RescaleIntercept = "1", "-1024"
ds.WindowCenter, ds.WindowWidth = "40", "400"


def hounsfield(x, y):
    r = ((x - 48) ** 2 + (y - 48) ** 2) ** 0.5
    if r > 44:
        return -1000
    if ((x - 34) ** 2 + (y - 40) ** 2) ** 0.5 < 9 or ((x - 62) ** 2 + (y - 40) ** 2) ** 0.5 < 9:
        return -800 + 20 * ((x + y) % 5)  # lungs
    if ((x - 48) ** 2 + (y - 68) ** 2) ** 0.5 < 6:
        return 700  # bone
    if r > 40:
        return -100  # fat
    return 40 + int(30 * ((x - 48) / 44)) + (x * 7 + y * 3) % 9  # soft tissue


monochrome(ds, "MONOCHROME2", 16, 12, False, [hounsfield(x, y) + 1024 for y in range(96) for x in range(96)])
save(ds, "phantom-ct.dcm")

# Explicit VR big endian: 12 of 16 bits with a window, and 8-bit RGB.
ds = dataset(ExplicitVRBigEndian)
ds.WindowCenter, ds.WindowWidth = "1800", "2400"
monochrome(ds, "MONOCHROME2", 16, 12, False, [(x * 301 + y * 97) % 4096 for y in range(H) for x in range(W)])
save(ds, "big-endian-mono12.dcm")
ds = dataset(ExplicitVRBigEndian)
ds.SamplesPerPixel, ds.PhotometricInterpretation, ds.PlanarConfiguration = 3, "RGB", 0
ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 8, 8, 7, 0
ds.PixelData = b"".join(bytes(rgb(x, y)) for y in range(H) for x in range(W))
save(ds, "big-endian-rgb.dcm")


# Palette colour: 8-bit indices into 256-entry tables of 16-bit entries, and 16-bit indices
# into 200-entry tables of 8-bit entries (two a word) that start at index 100 (lower
# indices take the first entry, higher ones the last).
def palette(ds, entries, first, bits, tables):
    ds.SamplesPerPixel, ds.PhotometricInterpretation = 1, "PALETTE COLOR"
    for colour, table in zip(("Red", "Green", "Blue"), tables):
        setattr(ds, colour + "PaletteColorLookupTableDescriptor", [entries % 65536, first, bits])
        if bits == 16:
            data = struct.pack("<%dH" % entries, *table)
        else:
            data = bytes(table) + (b"\0" if entries % 2 else b"")
        setattr(ds, colour + "PaletteColorLookupTableData", data)


ds = dataset(ExplicitVRLittleEndian)
ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 8, 8, 7, 0
palette(ds, 256, 0, 16, [[i * 257 for i in range(256)], [(255 - i) * 257 for i in range(256)],
                         [(i * 7 % 256) * 257 for i in range(256)]])
ds.PixelData = bytes((x * 19 + y * 7) % 256 for y in range(H) for x in range(W))
save(ds, "palette8-lut16.dcm")
ds = dataset(ImplicitVRLittleEndian)
ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 16, 15, 0
palette(ds, 200, 100, 8, [[i for i in range(200)], [255 - i for i in range(200)], [i * 3 % 256 for i in range(200)]])
ds.PixelData = struct.pack("<%dH" % (W * H), *[(x * 23 + y * 11) % 400 for y in range(H) for x in range(W)])
save(ds, "palette16-lut8.dcm")

# Lossless JPEG with restart intervals (DCMTK writes none): a minimal encoder of process 14
# with predictor 1, one Huffman table (all 17 difference categories, five-bit codes) and
# a restart marker every `interval` pixels (whole rows). DCMTK decodes it as the
# reference, so our decoder is compared with an independent one, not with this writer.
def lossless_jpeg(values, width, height, precision, interval):
    out = bytearray(b"\xff\xd8")
    segment = lambda marker, body: out.extend(struct.pack(">BBH", 0xFF, marker, len(body) + 2) + body)
    segment(0xC3, struct.pack(">BHHB3B", precision, height, width, 1, 1, 0x11, 0))
    segment(0xC4, bytes([0x00]) + bytes([0, 0, 0, 0, 17] + [0] * 11) + bytes(range(17)))
    segment(0xDD, struct.pack(">H", interval))
    segment(0xDA, bytes([1, 1, 0x00, 1, 0, 0]))
    bits, count, restarts = 0, 0, 0

    def put(value, n):
        nonlocal bits, count
        for i in range(n - 1, -1, -1):
            bits = bits << 1 | (value >> i & 1)
            count += 1
            if count == 8:
                out.append(bits)
                if bits == 0xFF:
                    out.append(0)
                bits, count = 0, 0

    def flush():
        nonlocal bits, count
        if count:
            put((1 << (8 - count)) - 1, 8 - count)

    for i, v in enumerate(values):
        x = i % width
        if i and i % interval == 0:
            flush()
            out.extend(bytes([0xFF, 0xD0 + restarts % 8]))
            restarts += 1
        # After a restart the first sample takes the middle value; predictor 1 takes the
        # left sample, and the sample above at the start of a row.
        if i % interval == 0:
            prediction = 1 << (precision - 1)
        else:
            prediction = values[i - 1] if x else values[i - width]
        diff = (v - prediction) & 0xFFFF
        if diff >= 32768:
            diff -= 65536
        size = 16 if diff == -32768 else abs(diff).bit_length()
        put(size, 5)
        if 0 < size < 16:
            put(diff if diff > 0 else diff + (1 << size) - 1, size)
    flush()
    out.extend(b"\xff\xd9")
    return bytes(out)


ds = dataset(ExplicitVRLittleEndian, 10, 16)
ds.file_meta.TransferSyntaxUID = "1.2.840.10008.1.2.4.70"
ds.SamplesPerPixel, ds.PhotometricInterpretation = 1, "MONOCHROME2"
ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 12, 11, 0
ds.WindowCenter, ds.WindowWidth = "2048", "4096"
values = [(x * 263 + y * 411 + (x * y) % 7 * 300) % 4096 for y in range(10) for x in range(16)]
ds.PixelData = encapsulate([lossless_jpeg(values, 16, 10, 12, 32)])
ds["PixelData"].is_undefined_length = True
save(ds, "jpegll-restarts.dcm")

# Pictures for JPEG baseline files (generate.sh has img2dcm wrap them).
colour = Image.new("RGB", (32, 24))
for y in range(24):
    for x in range(32):
        colour.putpixel((x, y), (x * 8, y * 10, 255 - x * 4 - y * 2))
colour.save("jpeg-colour.jpg", quality=95)
colour.convert("L").save("jpeg-grey.jpg", quality=95)
