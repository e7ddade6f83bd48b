// Our DICOM reader on Windows: a JPEG baseline file whose frame WIC decodes, and a
// signed 16-bit monochrome file through its window (decimal strings read the same
// whatever the C library's locale), assembled here element by element; and the files of
// tests/data/dicom that DCMTK and GDCM wrote (palette colour, big endian, lossless JPEG,
// JPEG-LS, JPEG 2000) decode as DCMTK shows them.
#include "win32/Harness.h"

#include "gfx/codecs/Codecs.h"
#include "gfx/codecs/FileSystem.h"
#include "gfx/codecs/PictureFile.h"
#include "gfx/codecs/dicom/DicomCodec.h"

#include <string>

using namespace ix::gfx;
using namespace ix::gfx::codecs;

namespace {

// Builds a DICOM file in memory; each setter appends at the end, so elements must be added in
// ascending tag order, pixel data last.
class DicomFile {
public:
    explicit DicomFile(const char* transferSyntax)
    {
        // Byte by byte: GCC 12 warns wrongly about inserting ranges into a fresh vector.
        for (int i = 0; i < 128; ++i) bytes_.push_back(0);
        for (char c : std::string("DICM")) bytes_.push_back(static_cast<std::uint8_t>(c));
        Text(0x0002, 0x0010, "UI", transferSyntax);
    }
    DicomFile& Text(std::uint16_t group, std::uint16_t element, const char* vr, std::string text)
    {
        // Values get even length: UI values are padded with a NUL, others with a space, e.g. "4e2"
        // becomes "4e2 ".
        if (text.size() % 2) text += vr[0] == 'U' ? '\0' : ' ';
        Header(group, element, vr, text.size());
        for (char c : text) bytes_.push_back(static_cast<std::uint8_t>(c));
        return *this;
    }
    DicomFile& Us(std::uint16_t element, int v)
    {
        Header(0x0028, element, "US", 2);
        return Raw({static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)});
    }
    // Pixel data of one fragment after an empty offset table.
    DicomFile& Encapsulated(Bytes frame)
    {
        // Odd frames are padded; the pixel element gets undefined length 0xFFFFFFFF, then an empty
        // offset-table item, one item with the frame, and a zero-length sequence delimiter.
        if (frame.size() % 2) frame.push_back(0);
        Tag(0x7FE0, 0x0010);
        Raw({'O', 'B', 0, 0});
        U32(0xFFFFFFFF);
        Tag(0xFFFE, 0xE000);
        U32(0);
        Tag(0xFFFE, 0xE000);
        U32(static_cast<std::uint32_t>(frame.size()));
        Raw(frame);
        Tag(0xFFFE, 0xE0DD);
        U32(0);
        return *this;
    }
    DicomFile& Native(const Bytes& samples)
    {
        Header(0x7FE0, 0x0010, "OW", samples.size());
        return Raw(samples);
    }
    const Bytes& Data() const { return bytes_; }

private:
    void Header(std::uint16_t group, std::uint16_t element, const char* vr, std::size_t length)
    {
        Tag(group, element);
        Raw({static_cast<std::uint8_t>(vr[0]), static_cast<std::uint8_t>(vr[1])});
        // VRs starting with O (OB, OW) take two reserved zero bytes and a four-byte length; all
        // others a two-byte length.
        if (vr[0] == 'O') {
            Raw({0, 0});
            U32(static_cast<std::uint32_t>(length));
        } else {
            Raw({static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8)});
        }
    }
    void Tag(std::uint16_t group, std::uint16_t element)
    {
        Raw({static_cast<std::uint8_t>(group), static_cast<std::uint8_t>(group >> 8),
             static_cast<std::uint8_t>(element), static_cast<std::uint8_t>(element >> 8)});
    }
    void U32(std::uint32_t v)
    {
        Raw({static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
             static_cast<std::uint8_t>(v >> 24)});
    }
    DicomFile& Raw(const Bytes& b)
    {
        for (std::uint8_t v : b) bytes_.push_back(v);
        return *this;
    }
    Bytes bytes_;
};

} // namespace

IX_CASE(DicomJpegFrameThroughWic)
{
    Picture original(Size{24, 16});
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) original.SetPixel({x, y}, Color::FromRgb(x * 10, y * 15, 128));
    // The same JPEG bytes are decoded directly and from inside the file, so both pictures must
    // match pixel for pixel.
    const Bytes jpeg = *EncodePicture("a.jpg", original);
    const Picture direct = *DecodePicture(jpeg);
    DicomFile file("1.2.840.10008.1.2.4.50");
    // Three samples per pixel, 16 rows and 24 columns to match the picture, then 8 bits allocated
    // and stored with high bit 7.
    file.Us(0x0002, 3).Text(0x0028, 0x0004, "CS", "YBR_FULL_422").Us(0x0010, 16).Us(0x0011, 24);
    file.Us(0x0100, 8).Us(0x0101, 8).Us(0x0102, 7).Encapsulated(jpeg);
    IX_CHECK(CodecForContent(file.Data())->Kind() == Format::Dicom);
    const Picture ours = DicomCodec().Decode(file.Data(), DecodeOptions{}).front();
    IX_CHECK(ours.Dimensions() == direct.Dimensions());
    int different = 0;
    for (int y = 0; y < ours.Height(); ++y)
        for (int x = 0; x < ours.Width(); ++x) different += ours.Pixel({x, y}) != direct.Pixel({x, y});
    IX_CHECK_EQ(different, 0);
}

IX_CASE(DicomSignedSamplesThroughTheirWindow)
{
    // Window centre 40.0, width 4e2: -160 and below black, above 239 white, levels cut
    // to whole ones between (40 gives 127.8, so 127).
    const std::int16_t values[] = {-1000, -160, 40, 200, 240, 3000};
    Bytes samples;
    for (std::int16_t v : values) {
        // Each value is stored as its two's-complement pattern, low byte first; -160 becomes 0x60
        // then 0xFF.
        const auto u = static_cast<std::uint16_t>(v);
        samples.push_back(static_cast<std::uint8_t>(u));
        samples.push_back(static_cast<std::uint8_t>(u >> 8));
    }
    DicomFile file("1.2.840.10008.1.2.1");
    file.Us(0x0002, 1).Text(0x0028, 0x0004, "CS", "MONOCHROME2").Us(0x0010, 1).Us(0x0011, 6);
    // Pixel representation 1 makes the samples signed; read unsigned, -1000 would be 64536.
    file.Us(0x0100, 16).Us(0x0101, 16).Us(0x0102, 15).Us(0x0103, 1);
    // The centre holds two values; the expected levels follow from the first, 40.0.
    file.Text(0x0028, 0x1050, "DS", "40.0\\10").Text(0x0028, 0x1051, "DS", "4e2").Native(samples);
    const Picture picture = DicomCodec().Decode(file.Data(), DecodeOptions{}).front();
    // 200 gives ((200 - 39.5) / 399 + 0.5) * 255, about 230.1, cut to 230.
    const int expected[] = {0, 0, 127, 230, 255, 255};
    for (int x = 0; x < 6; ++x) IX_CHECK_EQ(picture.Pixel({x, 0}).G(), expected[x]);
}

IX_CASE(DicomFilesOfOtherProgramsDecodeAsDcmtkShowsThem)
{
    for (const char* name : {"big-endian-mono12", "big-endian-rgb", "palette8-lut16", "palette16-lut8",
                             "jpegll-sv1-mono12", "jpegll-sv6-rgb", "jpegll-sv7-ct", "jpegll-restarts", "jls-mono12",
                             "jls-rgb-sample", "jls-rgb-none", "jls-near-ct", "j2k-ct", "j2k-rgb"}) {
        // Each file is compared with a PNG of DCMTK's rendering stored under the same base name.
        const std::string base = std::string(IX_TEST_DATA) + "/dicom/" + name;
        const auto reference = LoadPictureFile(base + "-dcmtk.png");
        const auto ours = LoadPictureFile(base + ".dcm");
        IX_CHECK(reference.has_value() && ours.has_value());
        if (!reference || !ours) continue;
        // A size mismatch skips the pixel loop; otherwise the loops stop at the first differing
        // pixel.
        bool same = ours->Dimensions() == reference->Dimensions();
        for (int y = 0; same && y < ours->Height(); ++y)
            for (int x = 0; same && x < ours->Width(); ++x) same = ours->Pixel({x, y}) == reference->Pixel({x, y});
        if (!same) ixwin::ReportFailure(__FILE__, __LINE__, std::string(name) + ": differs from DCMTK's picture");
    }
}
