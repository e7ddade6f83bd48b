// DicomDataSet: the attributes of a DICOM file that describe its picture, and where the
// picture's bytes are.
//
// A DICOM file is a list of tagged elements: an optional 128-byte preamble and "DICM",
// a meta group (always explicit VR, little endian) naming the transfer syntax, then the
// data set in that syntax. We read explicit and implicit VR little endian and explicit
// VR big endian data sets (uncompressed, or frames of JPEG baseline, lossless JPEG,
// JPEG-LS, JPEG 2000 or RLE);
// sequences (also of undefined length, nested) are skipped, so attributes of an icon
// or a referenced image inside them never mix with the picture's own. Reading stops at
// the top-level Pixel Data element. Every length is checked against the input.
#pragma once

#include "gfx/codecs/Codec.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ix::gfx::codecs {

enum class DicomEncoding {
    Native,       // uncompressed samples
    JpegBaseline, // one JPEG stream a frame, in fragments
    Rle,          // RLE Lossless: byte planes coded with PackBits, in fragments
    JpegLossless, // one lossless JPEG (process 14) stream a frame
    JpegLs,       // one JPEG-LS stream a frame, lossless or near-lossless
    Jpeg2000,     // one JPEG 2000 code stream a frame
};

// A palette colour lookup table: its descriptor (entries, 0 meaning 65536; the first
// stored value mapped; 8 or 16 bits an entry) and its data as stored.
struct DicomLut {
    std::uint32_t entries = 0;
    int first = 0;
    int bits = 0;
    ByteView data;
};

struct DicomWindow {
    double center = 0;
    double width = 0;
};

struct DicomDataSet {
    DicomEncoding encoding = DicomEncoding::Native;
    int rows = 0;
    int columns = 0;
    int samplesPerPixel = 1;
    int bitsAllocated = 0;
    int bitsStored = 0;
    int highBit = -1; // -1: not given, bitsStored - 1 is meant
    bool signedSamples = false;
    int planarConfiguration = 0; // 0: samples of a pixel together, 1: one plane per sample
    int frames = 1;
    std::string photometric; // "MONOCHROME2", "RGB", ... without padding
    bool bigEndian = false;  // values of more than a byte (and 16-bit samples) big endian
    // Red, green and blue tables of PALETTE COLOR pictures.
    std::array<std::optional<DicomLut>, 3> palette;
    std::optional<DicomWindow> window;
    double rescaleSlope = 1;
    double rescaleIntercept = 0;
    // Native: the Pixel Data value. Otherwise: the fragments of the first frame.
    ByteView pixelData;
    // 8-bit samples of a big endian file stored as 16-bit words come swapped back here
    // (pixelData then views these bytes).
    std::shared_ptr<const Bytes> ownPixels;
    std::vector<ByteView> firstFrameFragments;
};

// Whether "DICM" follows the 128-byte preamble, whatever the preamble holds (some files
// carry a TIFF header there, so that TIFF readers show them too).
bool HasDicomPreamble(ByteView data);
// Whether the data starts like a DICOM file: the preamble and "DICM", or, for files
// written without them, a first element of the meta or identifying group that reads
// consistently in either VR encoding.
bool LooksLikeDicom(ByteView data);

// The picture attributes of the file. Throws GfxError for a malformed file, an
// unsupported transfer syntax or a file without Pixel Data.
DicomDataSet ReadDicomDataSet(ByteView data);

} // namespace ix::gfx::codecs
