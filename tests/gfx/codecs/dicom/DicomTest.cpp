// DICOM files written by other programs (tests/data/dicom: pydicom and DCMTK's img2dcm,
// see the generator scripts there) decode as DCMTK, an independent decoder, shows them;
// malformed files are refused.
#include "gfx/codecs/CodecTestSupport.h"
#include "gfx/codecs/PillowOracle.h"

#include "gfx/GfxError.h"
#include "gfx/codecs/Codecs.h"
#include "gfx/codecs/FileSystem.h"
#include "gfx/codecs/dicom/DicomCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace ix::gfx::codecs {
namespace {

using namespace testing;

struct DicomCase {
    const char* file;
    // Per colour channel: JPEG decoders differ a little in their inverse transforms, and
    // DCMTK gives the top of a stretched range 254 (a rounding error of its own).
    int tolerance;
};

void PrintTo(const DicomCase& c, std::ostream* os) { *os << c.file; }

const DicomCase kCases[] = {
    {"mono8-explicit", 0},
    {"mono12-signed-window-implicit", 0},
    {"mono1-16", 1},
    {"rgb-interleaved", 0},
    {"rgb-planar-3frames", 0},
    {"no-preamble", 0},
    {"no-meta-implicit", 1},
    {"jpeg-colour", 2},
    {"jpeg-grey", 2},
    {"rle-mono12", 0},
    {"rle-rgb", 0},
    {"phantom-ct", 0},
    {"big-endian-mono12", 0},
    {"big-endian-rgb", 0},
    {"palette8-lut16", 0},
    {"palette16-lut8", 0},
    {"jpegll-sv1-mono12", 0},
    {"jpegll-sv4-mono8", 0},
    {"jpegll-sv6-rgb", 0},
    {"jpegll-sv7-ct", 0},
    {"jpegll-restarts", 0},
    {"jls-mono12", 0},
    {"jls-rgb-line", 0},
    {"jls-rgb-sample", 0},
    {"jls-rgb-none", 0},
    {"jls-near-ct", 0},
    // pydicom's: a TIFF header in the preamble; RGB JPEG components without a transform.
    {"pydicom-mr-small-rle", 0},
    {"pydicom-jpeg-no-colour-transform", 2},
#ifdef IX_HAVE_OPENJPEG
    {"j2k-ct", 0},
    {"j2k-rgb", 0},
#endif
};

std::string DicomFile(const std::string& name) { return std::string(IX_TEST_DATA) + "/dicom/" + name; }

class DicomFiles : public ::testing::TestWithParam<DicomCase> {};

TEST_P(DicomFiles, DecodeAsDcmtkShowsThem)
{
    const DicomCase& c = GetParam();
    const auto reference = DecodeWithPillow(DicomFile(std::string(c.file) + "-dcmtk.png"));
    ASSERT_TRUE(reference.has_value());
    const Bytes file = ReadWholeFile(DicomFile(std::string(c.file) + ".dcm"));
    const Codec* codec = CodecForContent(file);
    ASSERT_NE(codec, nullptr);
    EXPECT_EQ(codec->Kind(), Format::Dicom);
    const std::vector<Picture> pictures = codec->Decode(file, DecodeOptions{});
    ASSERT_EQ(pictures.size(), 1u);
    const Picture& ours = pictures.front();
    ASSERT_EQ(ours.Dimensions(), reference->Dimensions());
    EXPECT_FALSE(ours.HasAlpha());
    EXPECT_LE(MaxChannelDifference(ours, *reference), c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Files, DicomFiles, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.file;
    for (char& ch : name)
        if (ch == '-') ch = '_';
    return name;
});

// Every fixture cut short, or with a stretch of its bytes overwritten, is refused with
// GfxError or decodes to a picture (the sanitizer runs check memory safety on the way).
TEST_P(DicomFiles, DamagedCopiesAreRefusedOrDecodeHarmlessly)
{
    const DicomCodec dicom;
    const Bytes whole = ReadWholeFile(DicomFile(std::string(GetParam().file) + ".dcm"));
    int refused = 0;
    ixtest::ForEachDamagedCopyAt(whole, whole.size() / 97, 8, [&](const Bytes& damaged, std::size_t cut) {
        try {
            EXPECT_EQ(dicom.Decode(damaged, DecodeOptions{}).size(), 1u) << cut;
        } catch (const GfxError&) {
            ++refused;
        }
    });
    EXPECT_GT(refused, 0); // at least the copies cut before the pixel data
}

// The first frame of a fixture's encapsulated pixel data (one fragment after an empty
// offset table, as DCMTK writes them): the bytes after the last item header.
Bytes FirstFrame(const std::string& name)
{
    const Bytes file = ReadWholeFile(DicomFile(name + ".dcm"));
    const std::uint8_t item[] = {0xFE, 0xFF, 0x00, 0xE0};
    const std::uint8_t pixels[] = {0xE0, 0x7F, 0x10, 0x00};
    auto at = std::search(file.begin(), file.end(), std::begin(pixels), std::end(pixels));
    at = std::search(at, file.end(), std::begin(item), std::end(item)); // the offset table
    at = std::search(at + 4, file.end(), std::begin(item), std::end(item));
    if (at == file.end()) return {};
    std::uint32_t length = 0;
    std::memcpy(&length, &*(at + 4), 4);
    return Bytes(at + 8, at + 8 + std::min<std::ptrdiff_t>(length, file.end() - (at + 8)));
}

Bytes Cut(Bytes b, std::size_t size)
{
    b.resize(std::min(size, b.size()));
    return b;
}

// A preamble-less, meta-less data set assembled element by element (explicit VR little
// endian), for the malformed cases below.
class Elements {
public:
    Elements& Add(std::uint16_t group, std::uint16_t element, const char* vr, const Bytes& value)
    {
        Tag(group, element);
        bytes_.insert(bytes_.end(), vr, vr + 2);
        const bool longForm = std::strcmp(vr, "OB") == 0 || std::strcmp(vr, "OW") == 0 || std::strcmp(vr, "SQ") == 0;
        if (longForm) {
            bytes_.insert(bytes_.end(), {0, 0});
            U32(static_cast<std::uint32_t>(value.size()));
        } else {
            bytes_.push_back(static_cast<std::uint8_t>(value.size()));
            bytes_.push_back(static_cast<std::uint8_t>(value.size() >> 8));
        }
        bytes_.insert(bytes_.end(), value.begin(), value.end());
        return *this;
    }
    Elements& Us(std::uint16_t element, int v)
    {
        return Add(0x0028, element, "US", {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)});
    }
    Elements& Text(std::uint16_t group, std::uint16_t element, const char* vr, std::string text)
    {
        if (text.size() % 2) text += ' ';
        return Add(group, element, vr, Bytes(text.begin(), text.end()));
    }
    // A raw tag and 32-bit length with no value (items, delimiters, undefined lengths).
    Elements& Raw(std::uint16_t group, std::uint16_t element, const char* vr, std::uint32_t length)
    {
        Tag(group, element);
        if (vr) {
            bytes_.insert(bytes_.end(), vr, vr + 2);
            bytes_.insert(bytes_.end(), {0, 0});
        }
        U32(length);
        return *this;
    }
    // The attributes of a 4 × 3 8-bit grey picture, up to its pixel data.
    static Elements Grey(int rows = 3, int columns = 4)
    {
        Elements e;
        e.Text(0x0008, 0x0060, "CS", "OT").Us(0x0002, 1).Text(0x0028, 0x0004, "CS", "MONOCHROME2");
        e.Us(0x0010, rows).Us(0x0011, columns).Us(0x0100, 8).Us(0x0101, 8).Us(0x0102, 7);
        return e;
    }
    const Bytes& Data() const { return bytes_; }

private:
    void Tag(std::uint16_t group, std::uint16_t element)
    {
        bytes_.insert(bytes_.end(), {static_cast<std::uint8_t>(group), static_cast<std::uint8_t>(group >> 8),
                                     static_cast<std::uint8_t>(element), static_cast<std::uint8_t>(element >> 8)});
    }
    void U32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    Bytes bytes_;
};

TEST(DicomElements, AWellFormedAssemblyDecodes)
{
    // The base of the malformed cases below decodes, so each case fails for its own fault.
    const Bytes file = Elements::Grey().Add(0x7FE0, 0x0010, "OW", Bytes(12, 0x80)).Data();
    ASSERT_TRUE(DicomCodec().Matches(file));
    const Picture picture = DicomCodec().Decode(file, DecodeOptions{}).front();
    EXPECT_EQ(picture.Dimensions(), (Size{4, 3}));
    EXPECT_EQ(picture.Pixel({3, 2}), Color::FromRgb(0x80, 0x80, 0x80));
}

// A 4 × 3 palette colour picture whose three tables have the given descriptor and data.
Bytes Palette(std::array<int, 3> descriptor, const Bytes& table)
{
    Elements e = Elements::Grey();
    e.Text(0x0028, 0x0004, "CS", "PALETTE COLOR");
    Bytes d;
    for (int v : descriptor) d.insert(d.end(), {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)});
    for (std::uint16_t element : {0x1101, 0x1102, 0x1103}) e.Add(0x0028, element, "US", d);
    for (std::uint16_t element : {0x1201, 0x1202, 0x1203}) e.Add(0x0028, element, "OW", table);
    return e.Add(0x7FE0, 0x0010, "OW", Bytes(12, 0)).Data();
}

TEST(DicomElements, MalformedFilesAreRefused)
{
    Elements deep = Elements::Grey();
    for (int i = 0; i < 40; ++i) deep.Raw(0x0088, 0x0200, "SQ", 0xFFFFFFFF).Raw(0xFFFE, 0xE000, nullptr, 0xFFFFFFFF);
    const struct {
        const char* what;
        Bytes file;
    } cases[] = {
        {"pixel data shorter than a frame", Elements::Grey().Add(0x7FE0, 0x0010, "OW", Bytes(11, 0)).Data()},
        {"no pixel data", Elements::Grey().Data()},
        {"element longer than the file", Elements::Grey().Raw(0x0028, 0x1050, "UT", 1000).Data()},
        {"pixel data longer than the file", Elements::Grey().Raw(0x7FE0, 0x0010, "OW", 0xFFFFFFF0).Data()},
        {"sequences nested without end", deep.Data()},
        {"sequence never closed", Elements::Grey().Raw(0x0088, 0x0200, "SQ", 0xFFFFFFFF).Data()},
        {"zero rows", Elements::Grey(0, 4).Add(0x7FE0, 0x0010, "OW", Bytes(12, 0)).Data()},
        {"bits stored above bits allocated",
         Elements::Grey().Us(0x0101, 9).Add(0x7FE0, 0x0010, "OW", Bytes(12, 0)).Data()},
        {"high bit outside the sample", Elements::Grey().Us(0x0102, 12).Add(0x7FE0, 0x0010, "OW", Bytes(12, 0)).Data()},
        {"32 bits allocated", Elements::Grey().Us(0x0100, 32).Add(0x7FE0, 0x0010, "OW", Bytes(48, 0)).Data()},
        {"palette colour without its tables",
         Elements::Grey().Text(0x0028, 0x0004, "CS", "PALETTE COLOR").Add(0x7FE0, 0x0010, "OW", Bytes(12, 0)).Data()},
        {"palette table shorter than its entries", Palette({256, 0, 16}, Bytes(510, 0))},
        {"palette of 32-bit entries", Palette({4, 0, 32}, Bytes(16, 0))},
        {"palette of 8-bit entries, short", Palette({9, 0, 8}, Bytes(8, 0))},
        {"RGB of one sample",
         Elements::Grey().Text(0x0028, 0x0004, "CS", "RGB").Add(0x7FE0, 0x0010, "OW", Bytes(36, 0)).Data()},
        {"encapsulated pixel data in an uncompressed file",
         Elements::Grey().Raw(0x7FE0, 0x0010, "OB", 0xFFFFFFFF).Raw(0xFFFE, 0xE0DD, nullptr, 0).Data()},
    };
    const DicomCodec dicom;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(dicom.Decode(c.file, DecodeOptions{}), GfxError);
    }
}

// A transfer syntax we do not read (deflate, MPEG) is refused; so are compressed frames
// that are broken or do not fit the picture.
TEST(DicomElements, UnsupportedTransferSyntaxesAndBrokenFramesAreRefused)
{
    const auto withMeta = [](const char* syntax, const Elements& body) {
        Elements meta;
        meta.Text(0x0002, 0x0010, "UI", syntax);
        Bytes file(128, 0);
        file.insert(file.end(), {'D', 'I', 'C', 'M'});
        file.insert(file.end(), meta.Data().begin(), meta.Data().end());
        file.insert(file.end(), body.Data().begin(), body.Data().end());
        return file;
    };
    const DicomCodec dicom;
    for (const char* syntax : {"1.2.840.10008.1.2.1.99", "1.2.840.10008.1.2.4.100", "1.2.840.10008.1.2.4.201"}) {
        SCOPED_TRACE(syntax);
        const Bytes file = withMeta(syntax, Elements::Grey().Add(0x7FE0, 0x0010, "OW", Bytes(12, 0)));
        ASSERT_TRUE(dicom.Matches(file));
        EXPECT_THROW(dicom.Decode(file, DecodeOptions{}), GfxError);
    }
    // Compressed frames (one fragment each, after an empty offset table) that do not fit
    // the 4 × 3 8-bit grey picture.
    const auto le32 = [](std::uint32_t v) {
        return Bytes{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                     static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
    };
    const auto rleHeader = [&](std::uint32_t segments, std::uint32_t firstOffset) {
        Bytes header = le32(segments);
        for (int i = 0; i < 15; ++i) {
            const Bytes offset = le32(i == 0 ? firstOffset : 0);
            header.insert(header.end(), offset.begin(), offset.end());
        }
        return header;
    };
    Bytes rleShort = rleHeader(1, 64);
    rleShort.insert(rleShort.end(), {0xF7, 0x10}); // a run of 10 where the plane holds 12
    const struct {
        const char* what;
        const char* syntax;
        Bytes frame;
    } frames[] = {
        {"JPEG frame that is no JPEG stream", "1.2.840.10008.1.2.4.50", {1, 2, 3, 4}},
        {"RLE frame of three segments for one byte plane", "1.2.840.10008.1.2.5", rleHeader(3, 64)},
        {"RLE segment inside the header", "1.2.840.10008.1.2.5", rleHeader(1, 8)},
        {"RLE segment past the frame", "1.2.840.10008.1.2.5", rleHeader(1, 4000)},
        {"RLE segment shorter than the plane", "1.2.840.10008.1.2.5", rleShort},
        {"RLE frame without a header", "1.2.840.10008.1.2.5", {1, 0}},
        {"lossless JPEG frame that is no JPEG stream", "1.2.840.10008.1.2.4.70", {1, 2, 3, 4}},
        {"JPEG-LS frame that is no JPEG-LS stream", "1.2.840.10008.1.2.4.80", {0xFF, 0xD8, 0xFF, 0xD9}},
        {"JPEG 2000 frame that is no code stream", "1.2.840.10008.1.2.4.90", {0xFF, 0x4F, 0xFF, 0x51, 0, 0}},
        {"lossless JPEG frame of another size", "1.2.840.10008.1.2.4.70", FirstFrame("jpegll-sv4-mono8")},
        {"JPEG-LS frame of another size", "1.2.840.10008.1.2.4.80", FirstFrame("jls-mono12")},
        {"JPEG-LS frame cut short", "1.2.840.10008.1.2.4.80", Cut(FirstFrame("jls-mono12"), 40)},
        {"lossless JPEG frame cut short", "1.2.840.10008.1.2.4.70", Cut(FirstFrame("jpegll-sv1-mono12"), 60)},
    };
    for (const auto& c : frames) {
        SCOPED_TRACE(c.what);
        Bytes file = withMeta(c.syntax, Elements::Grey());
        Elements pixels;
        pixels.Raw(0x7FE0, 0x0010, "OB", 0xFFFFFFFF).Raw(0xFFFE, 0xE000, nullptr, 0);
        pixels.Raw(0xFFFE, 0xE000, nullptr, static_cast<std::uint32_t>(c.frame.size()));
        Bytes tail = pixels.Data();
        tail.insert(tail.end(), c.frame.begin(), c.frame.end());
        Elements end;
        end.Raw(0xFFFE, 0xE0DD, nullptr, 0);
        tail.insert(tail.end(), end.Data().begin(), end.Data().end());
        file.insert(file.end(), tail.begin(), tail.end());
        EXPECT_THROW(dicom.Decode(file, DecodeOptions{}), GfxError);
    }
}

// Pictures of other formats are not taken for DICOM files without a preamble.
TEST(DicomElements, OtherFormatsAreNotRecognisedAsDicom)
{
    const DicomCodec dicom;
    EXPECT_FALSE(dicom.Matches(Bytes{}));
    EXPECT_FALSE(dicom.Matches(Bytes(200, 0)));
    for (const Format format : {Format::Bmp, Format::Tga, Format::Pcx, Format::Wbmp, Format::Pnm}) {
        const Codec* codec = FindCodec(format);
        ASSERT_NE(codec, nullptr);
        EXPECT_FALSE(dicom.Matches(codec->Encode(ColourPicture(), EncodeOptions{})));
    }
}

} // namespace
} // namespace ix::gfx::codecs
