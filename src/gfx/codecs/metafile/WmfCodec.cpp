/*
 * Reads Windows metafiles: a standard 18-byte header, optionally after a 22-byte placeable header,
 * then records that are checked before anything plays them. ReadWmfLayout is the entry point:
 * IsWmf recognises the headers, the size comes from the placeable bounds at 96 pixels per inch or
 * from the first window the records set, CheckDimensions bounds it, and CheckedRecords cuts the
 * data at the end record. Decode hands that layout to PlayWmf and returns its single picture.
 */
#include "gfx/codecs/metafile/WmfCodec.h"

#include "gfx/GfxError.h"
#include "gfx/codecs/BmpCodec.h"
#include "gfx/codecs/ByteReader.h"
#include "gfx/codecs/DecodeSupport.h"

#include <array>
#include <cstdlib>

namespace ix::gfx::codecs {

namespace {

constexpr const char* kName = "WMF";
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kPlaceableSize = 22;
constexpr std::uint16_t kSetWindowOrg = 0x020B;
constexpr std::uint16_t kSetWindowExt = 0x020C;
constexpr std::uint16_t kEof = 0x0000;
constexpr int kPixelsPerInch = 96;
constexpr std::size_t kHeaderSize = 18;

// Records that carry a device-independent bitmap after `words` 16-bit parameters.
struct DibRecord {
    std::uint16_t function;
    std::size_t words;
};
// `words` counts the 16-bit parameters that come before the bitmap, so the DIB starts at byte
// words * 2 of the parameters.
constexpr DibRecord kDibRecords[] = {
    {0x0940, 8},  // DIBBITBLT
    {0x0B41, 10}, // DIBSTRETCHBLT
    {0x0F43, 11}, // STRETCHDIB
    {0x0D33, 9},  // SETDIBTODEV
    {0x0142, 2},  // DIBCREATEPATTERNBRUSH
};
constexpr std::uint16_t kPolygon = 0x0324, kPolyline = 0x0325, kPolyPolygon = 0x0538;

// Point counts and bitmaps inside their records: players trust them.
void CheckRecord(std::uint16_t function, ByteView parameters, const DecodeLimits& limits)
{
    ByteReader r(parameters, kName);
    if (function == kPolygon || function == kPolyline) {
        // Each point takes 4 bytes, two 16-bit coordinates, and is compared with what is left
        // after the count.
        if (std::size_t{r.U16LE()} * 4 > r.Remaining()) throw GfxError("WMF: more points than the record holds");
    } else if (function == kPolyPolygon) {
        const std::size_t polygons = r.U16LE();
        std::size_t points = 0;
        for (std::size_t i = 0; i < polygons; ++i) points += r.U16LE();
        if (points * 4 > r.Remaining()) throw GfxError("WMF: more points than the record holds");
    }
    // The DIB is decoded only so that a bad one throws, and the picture is dropped. A record needs
    // more than two bytes past its leading words: DIBBITBLT, for example, needs more than 18 bytes
    // of parameters.
    for (const DibRecord& d : kDibRecords)
        if (d.function == function && parameters.size() > d.words * 2 + 2)
            DecodeDib(parameters.subspan(d.words * 2), limits, false);
}

// The metafile up to its end record, every record checked.
ByteView CheckedRecords(ByteView records, const DecodeLimits& limits)
{
    ByteReader r(records, kName);
    r.Seek(kHeaderSize);
    while (r.Remaining() >= 6) {
        const std::size_t at = r.Position();
        const std::uint32_t words = r.U32LE();
        const std::uint16_t function = r.U16LE();
        // A record's size counts 16-bit words, its 6-byte prefix included, so 3 is the smallest.
        // Dividing the remaining bytes by 2, rather than multiplying `words`, keeps the test from
        // overflowing.
        if (words < 3 || words > (records.size() - at) / 2) throw GfxError("WMF: bad record size");
        const std::size_t end = at + std::size_t{words} * 2;
        // The result ends with the end record itself; any bytes after it are dropped.
        if (function == kEof) return records.first(end);
        CheckRecord(function, records.subspan(at + 6, end - at - 6), limits);
        r.Seek(end);
    }
    throw GfxError("WMF: no end record");
}

bool IsStandardHeader(ByteView data)
{
    if (data.size() < kHeaderSize) return false;
    const unsigned type = data[0] | data[1] << 8, words = data[2] | data[3] << 8, version = data[4] | data[5] << 8;
    // A header of 9 words is the 18 bytes of kHeaderSize.
    return (type == 1 || type == 2) && words == 9 && (version == 0x0100 || version == 0x0300);
}

// The window the records set before anything else: the first window extent, with the
// origin set before it (0, 0 when none is).
Rect RecordWindow(ByteView records)
{
    ByteReader r(records, kName);
    r.Seek(kHeaderSize);
    int orgX = 0, orgY = 0;
    while (r.Remaining() >= 6) {
        const std::size_t at = r.Position();
        const std::uint32_t words = r.U32LE();
        const std::uint16_t function = r.U16LE();
        if (words < 3 || words > (records.size() - at) / 2) throw GfxError("WMF: bad record size");
        if (function == kEof) break;
        if (function == kSetWindowOrg || function == kSetWindowExt) {
            // The parameters hold y before x.
            const int y = static_cast<std::int16_t>(r.U16LE()), x = static_cast<std::int16_t>(r.U16LE());
            if (function == kSetWindowOrg) {
                orgX = x;
                orgY = y;
            } else {
                // The extent is added to the origin: origin (10, 20) and extent (100, 50) give
                // {10, 20, 110, 70}.
                return Rect{orgX, orgY, orgX + x, orgY + y};
            }
        }
        r.Seek(at + std::size_t{words} * 2);
    }
    // Also reached when the end record comes before any window extent, since the loop breaks
    // there.
    throw GfxError("WMF: no window extent, so no size");
}

} // namespace

bool IsWmf(ByteView data)
{
    if (data.size() >= kPlaceableSize) {
        // The cast keeps byte 3 from being shifted into the sign bit of an int.
        const std::uint32_t key = data[0] | data[1] << 8 | data[2] << 16 | static_cast<std::uint32_t>(data[3]) << 24;
        if (key == kPlaceableKey) return IsStandardHeader(data.subspan(kPlaceableSize));
    }
    return IsStandardHeader(data);
}

WmfLayout ReadWmfLayout(ByteView wmf, const DecodeLimits& limits)
{
    if (!IsWmf(wmf)) throw GfxError("WMF: no metafile header");
    WmfLayout layout;
    std::int64_t width = 0, height = 0;
    ByteReader r(wmf, kName);
    if (r.U32LE() == kPlaceableKey) {
        r.Skip(2);
        const int left = static_cast<std::int16_t>(r.U16LE()), top = static_cast<std::int16_t>(r.U16LE());
        const int right = static_cast<std::int16_t>(r.U16LE()), bottom = static_cast<std::int16_t>(r.U16LE());
        const int inch = r.U16LE();
        if (inch == 0) throw GfxError("WMF: no units an inch");
        layout.records = wmf.subspan(kPlaceableSize);
        layout.window = Rect{left, top, right, bottom};
        layout.unitsPerInch = inch;
        // Adding half an inch rounds to the nearest pixel: 1440 units at 1440 units per inch give
        // (1440 * 96 + 720) / 1440 = 96 pixels.
        width = (std::abs(std::int64_t{right} - left) * kPixelsPerInch + inch / 2) / inch;
        height = (std::abs(std::int64_t{bottom} - top) * kPixelsPerInch + inch / 2) / inch;
    } else {
        layout.records = wmf;
        layout.window = RecordWindow(wmf);
        // Without a placeable header, one window unit counts as one pixel.
        width = std::abs(std::int64_t{layout.window.right} - layout.window.left);
        height = std::abs(std::int64_t{layout.window.bottom} - layout.window.top);
    }
    CheckDimensions(width, height, limits, kName);
    layout.records = CheckedRecords(layout.records, limits);
    // `file` runs from the start of the data, placeable header included, through the end record.
    layout.file = wmf.first(static_cast<std::size_t>(layout.records.data() - wmf.data()) + layout.records.size());
    layout.size = Size{static_cast<int>(width), static_cast<int>(height)};
    return layout;
}

std::span<const std::string_view> WmfCodec::Extensions() const
{
    static constexpr std::array<std::string_view, 1> kExtensions{".wmf"};
    return kExtensions;
}

std::vector<Picture> WmfCodec::Decode(ByteView data, const DecodeOptions& options) const
{
    std::vector<Picture> result;
    result.push_back(PlayWmf(ReadWmfLayout(data, options.limits), options.limits));
    return result;
}

} // namespace ix::gfx::codecs
