#include "gfx/codecs/dicom/DicomDataSet.h"

#include "gfx/GfxError.h"
#include "gfx/codecs/ByteReader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string_view>

namespace ix::gfx::codecs {

namespace {

constexpr const char* kName = "DICOM";
constexpr std::uint32_t kUndefinedLength = 0xFFFFFFFF;
// Sequences in real files nest a few levels; deeper nesting only costs stack.
constexpr int kMaxSequenceDepth = 16;

constexpr std::uint32_t Tag(std::uint16_t group, std::uint16_t element)
{
    return static_cast<std::uint32_t>(group) << 16 | element;
}

constexpr std::uint32_t kItem = Tag(0xFFFE, 0xE000);
constexpr std::uint32_t kItemEnd = Tag(0xFFFE, 0xE00D);
constexpr std::uint32_t kSequenceEnd = Tag(0xFFFE, 0xE0DD);
constexpr std::uint32_t kTransferSyntax = Tag(0x0002, 0x0010);
constexpr std::uint32_t kPixelData = Tag(0x7FE0, 0x0010);

// The value representations whose explicit encoding has a 4-byte length (after two
// reserved bytes); all others have a 2-byte length.
constexpr std::array<std::string_view, 13> kLongVrs{"OB", "OD", "OF", "OL", "OV", "OW", "SQ",
                                                    "SV", "UC", "UN", "UR", "UT", "UV"};
constexpr std::array<std::string_view, 21> kShortVrs{"AE", "AS", "AT", "CS", "DA", "DS", "DT", "FL", "FD", "IS", "LO",
                                                     "LT", "PN", "SH", "SL", "SS", "ST", "TM", "UI", "UL", "US"};

bool IsLongVr(std::string_view vr) { return std::find(kLongVrs.begin(), kLongVrs.end(), vr) != kLongVrs.end(); }
bool IsKnownVr(std::string_view vr)
{
    return IsLongVr(vr) || std::find(kShortVrs.begin(), kShortVrs.end(), vr) != kShortVrs.end();
}

// How a data set is encoded: with or without value representations, and the byte order
// of its numbers (the meta group is always explicit little endian).
struct Encoding {
    bool explicitVr = true;
    bool big = false;
};

std::uint16_t U16(ByteReader& in, bool big) { return big ? in.U16BE() : in.U16LE(); }
std::uint32_t U32(ByteReader& in, bool big) { return big ? in.U32BE() : in.U32LE(); }

struct ElementHeader {
    std::uint32_t tag = 0;
    char vr[2] = {0, 0};
    std::uint32_t length = 0;
    bool Undefined() const { return length == kUndefinedLength; }
    bool IsUnknownVr() const { return vr[0] == 'U' && vr[1] == 'N'; }
};

std::uint32_t ReadTag(ByteReader& in, bool big = false)
{
    const std::uint16_t group = U16(in, big);
    return Tag(group, U16(in, big));
}

ElementHeader ReadElementHeader(ByteReader& in, Encoding encoding)
{
    ElementHeader h;
    h.tag = ReadTag(in, encoding.big);
    // Items and delimiters carry no VR in either encoding.
    if (!encoding.explicitVr || h.tag >> 16 == 0xFFFE) {
        h.length = U32(in, encoding.big);
        return h;
    }
    h.vr[0] = static_cast<char>(in.U8());
    h.vr[1] = static_cast<char>(in.U8());
    if (IsLongVr(std::string_view(h.vr, 2))) {
        in.Skip(2);
        h.length = U32(in, encoding.big);
    } else {
        h.length = U16(in, encoding.big);
    }
    return h;
}

// The encoding of a sequence's items: one of unknown VR holds them in implicit VR.
Encoding ItemsOf(const ElementHeader& h, Encoding encoding)
{
    return {encoding.explicitVr && !h.IsUnknownVr(), encoding.big};
}

void SkipSequence(ByteReader& in, Encoding encoding, int depth);

// The elements of an item of undefined length, up to its delimiter.
void SkipItem(ByteReader& in, Encoding encoding, int depth)
{
    for (;;) {
        const ElementHeader h = ReadElementHeader(in, encoding);
        if (h.tag == kItemEnd) return;
        if (h.tag == kSequenceEnd || h.tag == kItem) in.Fail("bad item");
        if (h.Undefined())
            SkipSequence(in, ItemsOf(h, encoding), depth + 1);
        else
            in.Skip(h.length);
    }
}

// The items of a sequence of undefined length, up to its delimiter.
void SkipSequence(ByteReader& in, Encoding encoding, int depth)
{
    if (depth > kMaxSequenceDepth) in.Fail("sequences nested too deeply");
    for (;;) {
        const std::uint32_t tag = ReadTag(in, encoding.big);
        const std::uint32_t length = U32(in, encoding.big);
        if (tag == kSequenceEnd) return;
        if (tag != kItem) in.Fail("bad sequence");
        if (length == kUndefinedLength)
            SkipItem(in, encoding, depth);
        else
            in.Skip(length);
    }
}

// A text value without the padding (spaces, NULs) that makes its length even.
std::string_view Text(ByteView value)
{
    std::string_view text(reinterpret_cast<const char*>(value.data()), value.size());
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return text;
}

// The first of the backslash-separated values of a decimal or integer string.
std::optional<double> FirstNumber(ByteView value)
{
    std::string_view text = Text(value);
    text = text.substr(0, text.find('\\'));
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    if (!(number > -1e300 && number < 1e300)) return std::nullopt; // no infinities or NaN
    return number;
}

int UnsignedShort(ByteReader& in, ByteView value, bool big, std::size_t index = 0)
{
    if (value.size() < 2 * index + 2) in.Fail("short value");
    const std::uint8_t a = value[2 * index], b = value[2 * index + 1];
    return big ? a << 8 | b : a | b << 8;
}

const char* const kImplicitLittle = "1.2.840.10008.1.2";
const char* const kExplicitLittle = "1.2.840.10008.1.2.1";
const char* const kExplicitBig = "1.2.840.10008.1.2.2";

// The compressed syntaxes and what their frames hold.
struct CompressedSyntax {
    std::string_view uid;
    DicomEncoding encoding;
};
constexpr CompressedSyntax kCompressed[] = {
    {"1.2.840.10008.1.2.4.50", DicomEncoding::JpegBaseline},
    {"1.2.840.10008.1.2.4.51", DicomEncoding::JpegBaseline}, // 8-bit files are baseline streams
    {"1.2.840.10008.1.2.4.57", DicomEncoding::JpegLossless}, // process 14, any predictor
    {"1.2.840.10008.1.2.4.70", DicomEncoding::JpegLossless}, // process 14, predictor 1
    {"1.2.840.10008.1.2.4.80", DicomEncoding::JpegLs},       // lossless
    {"1.2.840.10008.1.2.4.81", DicomEncoding::JpegLs},       // near-lossless
    {"1.2.840.10008.1.2.4.90", DicomEncoding::Jpeg2000},     // lossless only
    {"1.2.840.10008.1.2.4.91", DicomEncoding::Jpeg2000},
    {"1.2.840.10008.1.2.5", DicomEncoding::Rle},
};

// A palette table's descriptor: three 16-bit values; the first mapped value is signed
// when the samples are.
void StoreLutDescriptor(DicomDataSet& set, int colour, ByteView value, ByteReader& in)
{
    DicomLut lut = set.palette[colour].value_or(DicomLut{});
    const int entries = UnsignedShort(in, value, set.bigEndian, 0), first = UnsignedShort(in, value, set.bigEndian, 1);
    lut.entries = entries == 0 ? 65536 : static_cast<std::uint32_t>(entries);
    lut.first = set.signedSamples ? static_cast<std::int16_t>(first) : first;
    lut.bits = UnsignedShort(in, value, set.bigEndian, 2);
    set.palette[colour] = lut;
}

// The fragments of the first frame of encapsulated pixel data: those before the second
// entry of the offset table, or the first fragment alone when a multi-frame file has
// no table, or every fragment of a single frame.
std::vector<ByteView> FirstFrameFragments(ByteReader& in, int frames, bool big)
{
    if (ReadTag(in, big) != kItem) in.Fail("bad encapsulated pixel data");
    const std::uint32_t tableLength = U32(in, big);
    ByteReader table(in.Bytes(tableLength), kName);
    std::optional<std::uint32_t> secondFrame;
    if (tableLength >= 8) {
        table.Skip(4);
        secondFrame = U32(table, big);
    }
    std::vector<ByteView> fragments;
    const std::size_t firstItem = in.Position();
    for (;;) {
        const std::size_t at = in.Position() - firstItem;
        const std::uint32_t tag = ReadTag(in, big);
        const std::uint32_t length = U32(in, big);
        if (tag == kSequenceEnd) break;
        if (tag != kItem || length == kUndefinedLength) in.Fail("bad encapsulated pixel data");
        if (secondFrame && at >= *secondFrame) break;
        fragments.push_back(in.Bytes(length));
        if (!secondFrame && frames > 1) break;
    }
    if (fragments.empty()) in.Fail("no frame");
    return fragments;
}

void Store(DicomDataSet& set, std::uint32_t tag, ByteView value, ByteReader& in)
{
    const auto UnsignedShort = [&set](ByteReader& r, ByteView v) { return codecs::UnsignedShort(r, v, set.bigEndian); };
    if (tag >= Tag(0x0028, 0x1101) && tag <= Tag(0x0028, 0x1103)) {
        StoreLutDescriptor(set, static_cast<int>(tag - Tag(0x0028, 0x1101)), value, in);
        return;
    }
    if (tag >= Tag(0x0028, 0x1201) && tag <= Tag(0x0028, 0x1203)) {
        std::optional<DicomLut>& lut = set.palette[tag - Tag(0x0028, 0x1201)];
        if (!lut) lut = DicomLut{};
        lut->data = value;
        return;
    }
    switch (tag) {
    case Tag(0x0028, 0x0002): set.samplesPerPixel = UnsignedShort(in, value); break;
    case Tag(0x0028, 0x0004): set.photometric = std::string(Text(value)); break;
    case Tag(0x0028, 0x0006): set.planarConfiguration = UnsignedShort(in, value); break;
    case Tag(0x0028, 0x0008): {
        const auto frames = FirstNumber(value);
        set.frames = frames && *frames >= 1 && *frames <= 1e9 ? static_cast<int>(*frames) : 1;
        break;
    }
    case Tag(0x0028, 0x0010): set.rows = UnsignedShort(in, value); break;
    case Tag(0x0028, 0x0011): set.columns = UnsignedShort(in, value); break;
    case Tag(0x0028, 0x0100): set.bitsAllocated = UnsignedShort(in, value); break;
    case Tag(0x0028, 0x0101): set.bitsStored = UnsignedShort(in, value); break;
    case Tag(0x0028, 0x0102): set.highBit = UnsignedShort(in, value); break;
    case Tag(0x0028, 0x0103): set.signedSamples = UnsignedShort(in, value) != 0; break;
    case Tag(0x0028, 0x1050):
        if (const auto center = FirstNumber(value)) {
            if (!set.window) set.window = DicomWindow{};
            set.window->center = *center;
        }
        break;
    case Tag(0x0028, 0x1051):
        if (const auto width = FirstNumber(value)) {
            if (!set.window) set.window = DicomWindow{};
            set.window->width = *width;
        }
        break;
    case Tag(0x0028, 0x1052): set.rescaleIntercept = FirstNumber(value).value_or(0); break;
    case Tag(0x0028, 0x1053): set.rescaleSlope = FirstNumber(value).value_or(1); break;
    default: break;
    }
}

bool ExplicitVrAt(ByteView data, std::size_t at)
{
    return data.size() >= at + 6 && IsKnownVr(std::string_view(reinterpret_cast<const char*>(data.data() + at + 4), 2));
}

} // namespace

bool HasDicomPreamble(ByteView data) { return data.size() >= 132 && std::memcmp(data.data() + 128, "DICM", 4) == 0; }

bool LooksLikeDicom(ByteView data)
{
    if (HasDicomPreamble(data)) return true;
    // Without a preamble: a first element of group 0002 (meta) or 0008 (identification),
    // then elements in ascending order with even lengths inside the data, as far as the
    // first few go (or to the end of the data, or to a sequence of undefined length).
    constexpr int kElementsChecked = 6;
    try {
        ByteReader in(data, kName);
        const Encoding encoding{ExplicitVrAt(data, 0), false};
        std::uint32_t previous = 0;
        int i = 0;
        for (; i < kElementsChecked && !in.AtEnd(); ++i) {
            const ElementHeader h = ReadElementHeader(in, encoding);
            if (i == 0) {
                const std::uint32_t group = h.tag >> 16;
                if ((group != 0x0002 && group != 0x0008) || (h.tag & 0xFFFF) > 0x0100) return false;
            } else if (h.tag <= previous) {
                return false;
            }
            if (h.Undefined()) return i > 0;
            if (h.length % 2 != 0 || h.length > in.Remaining()) return false;
            in.Skip(h.length);
            previous = h.tag;
        }
        return i >= 2; // a picture needs more than one element
    } catch (const GfxError&) {
        return false;
    }
}

DicomDataSet ReadDicomDataSet(ByteView data)
{
    ByteReader in(data, kName);
    if (HasDicomPreamble(data)) in.Seek(132);
    std::string syntax;
    bool hasMeta = false;
    // The meta group: explicit VR little endian, whatever the data set's syntax.
    while (in.Remaining() >= 2 && (in.Rest()[0] | in.Rest()[1] << 8) == 0x0002) {
        const ElementHeader h = ReadElementHeader(in, Encoding{});
        if (h.Undefined()) in.Fail("bad meta group");
        const ByteView value = in.Bytes(h.length);
        if (h.tag == kTransferSyntax) syntax = std::string(Text(value));
        hasMeta = true;
    }
    DicomDataSet set;
    Encoding encoding;
    if (!hasMeta || syntax.empty()) {
        encoding.explicitVr = ExplicitVrAt(data, in.Position()); // no meta: the data tell
    } else if (syntax == kImplicitLittle) {
        encoding.explicitVr = false;
    } else if (syntax == kExplicitBig) {
        encoding.big = set.bigEndian = true;
    } else if (syntax != kExplicitLittle) {
        const auto compressed = std::find_if(std::begin(kCompressed), std::end(kCompressed),
                                             [&](const CompressedSyntax& c) { return c.uid == syntax; });
        if (compressed == std::end(kCompressed)) in.Fail("unsupported transfer syntax");
        set.encoding = compressed->encoding;
    }

    while (!in.AtEnd()) {
        const ElementHeader h = ReadElementHeader(in, encoding);
        if (h.tag == kPixelData) {
            if (set.encoding != DicomEncoding::Native) {
                if (!h.Undefined()) in.Fail("compressed pixel data not encapsulated");
                set.firstFrameFragments = FirstFrameFragments(in, set.frames, encoding.big);
            } else {
                if (h.Undefined()) in.Fail("encapsulated pixel data in a native syntax");
                set.pixelData = in.Bytes(h.length);
                // Bytes in 16-bit words of a big endian file come in swapped pairs.
                if (set.bigEndian && set.bitsAllocated == 8 && h.vr[0] == 'O' && h.vr[1] == 'W') {
                    auto swapped = std::make_shared<Bytes>(set.pixelData.begin(), set.pixelData.end());
                    for (std::size_t i = 0; i + 1 < swapped->size(); i += 2)
                        std::swap((*swapped)[i], (*swapped)[i + 1]);
                    set.pixelData = *swapped;
                    set.ownPixels = std::move(swapped);
                }
            }
            return set;
        }
        if (h.Undefined())
            SkipSequence(in, ItemsOf(h, encoding), 0);
        else if (h.tag >> 16 == 0xFFFE)
            in.Skip(h.length); // a stray delimiter
        else
            Store(set, h.tag, in.Bytes(h.length), in);
    }
    in.Fail("no pixel data");
}

} // namespace ix::gfx::codecs
