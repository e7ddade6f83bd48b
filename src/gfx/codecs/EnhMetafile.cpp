/*
 * Reads the enhanced-metafile header into a picture size and origin, and draws the four bitmap
 * record types onto that picture. ReadEnhMetafileHeader runs first, because its bounds give
 * PlayBitmapRecords the device origin that is subtracted from every destination. The record walk
 * checks each record's size before slicing, stops at the end-of-file record and skips every other
 * type. For each bitmap record, the header and bits are joined into a bare DIB, decoded under the
 * same limits and stretched onto its destination with Painter.
 */
#include "gfx/codecs/EnhMetafile.h"

#include "gfx/Painter.h"
#include "gfx/codecs/BmpCodec.h"
#include "gfx/codecs/ByteReader.h"

#include <algorithm>

namespace ix::gfx::codecs {

namespace {

constexpr std::uint32_t kEmrHeader = 1;
constexpr std::uint32_t kEmrEof = 14;
constexpr std::uint32_t kEmrBitBlt = 76;
constexpr std::uint32_t kEmrStretchBlt = 77;
constexpr std::uint32_t kEmrSetDiBitsToDevice = 80;
constexpr std::uint32_t kEmrStretchDiBits = 81;

// Where a bitmap record keeps its fields (byte offsets into the record).
struct BitmapLayout {
    std::uint32_t type;
    std::size_t dest, destSize, bmi; // destSize 0: the destination is the source's size
};
// In all four layouts the destination x and y pair starts at byte 24. The width and height pair is
// at 32 or 72. The offBmi, cbBmi, offBits and cbBits quartet is at 84 or 48.
constexpr BitmapLayout kLayouts[] = {
    {kEmrBitBlt, 24, 32, 84},
    {kEmrStretchBlt, 24, 32, 84},
    {kEmrSetDiBitsToDevice, 24, 0, 48},
    {kEmrStretchDiBits, 24, 72, 48},
};

Rect ReadRect(ByteReader& r)
{
    const int left = r.I32LE(), top = r.I32LE(), right = r.I32LE(), bottom = r.I32LE();
    return {left, top, right, bottom};
}

// A DIB of the record: its header and its bits, joined.
std::optional<Picture> RecordBitmap(ByteView record, std::size_t bmiAt, const DecodeLimits& limits)
{
    ByteReader r(record, "EMF");
    r.Seek(bmiAt);
    const std::uint32_t offBmi = r.U32LE(), cbBmi = r.U32LE(), offBits = r.U32LE(), cbBits = r.U32LE();
    if (cbBmi == 0 || cbBits == 0) return std::nullopt; // a fill without a bitmap
    // The offsets count from the record's start; each size is compared with the room left after
    // its offset, so no offset-plus-size sum can overflow.
    if (offBmi > record.size() || cbBmi > record.size() - offBmi || offBits > record.size() ||
        cbBits > record.size() - offBits)
        throw GfxError("EMF: bitmap outside its record");
    // A header followed by its bits is the layout DecodeDib reads, without a file header.
    Bytes dib(record.begin() + offBmi, record.begin() + offBmi + cbBmi);
    dib.insert(dib.end(), record.begin() + offBits, record.begin() + offBits + cbBits);
    return DecodeDib(dib, limits, false);
}

} // namespace

EnhMetafileHeader ReadEnhMetafileHeader(ByteView emf, const DecodeLimits& limits)
{
    ByteReader r(emf, "EMF");
    if (r.U32LE() != kEmrHeader) throw GfxError("EMF: no header record");
    r.Skip(4);
    const Rect bounds = ReadRect(r); // inclusive corners
    const Rect frame = ReadRect(r);  // 0.01 mm, inclusive corners
    // The signature sits at byte 40, right after the type, the size and the two rectangles.
    if (r.U32LE() != kEmfSignature) throw GfxError("EMF: bad signature");
    r.Seek(72);
    const std::int64_t deviceX = r.I32LE(), deviceY = r.I32LE(), mmX = r.I32LE(), mmY = r.I32LE();
    EnhMetafileHeader header;
    // Bounds are inclusive: 0, 0, 99, 49 gives 100 × 50 pixels.
    std::int64_t w = std::int64_t{bounds.right} - bounds.left + 1, h = std::int64_t{bounds.bottom} - bounds.top + 1;
    header.bounds = Rect{bounds.left, bounds.top, bounds.left, bounds.top};
    if (w <= 0 || h <= 0 || bounds.right < bounds.left) {
        if (mmX <= 0 || mmY <= 0 || deviceX <= 0 || deviceY <= 0) throw GfxError("EMF: no size");
        // Without usable bounds, the frame, in hundredths of a millimetre, is scaled by device
        // pixels per millimetre. A frame 21000 wide on a 1920-pixel, 480 mm device gives 21000 ×
        // 1920 / 48000 = 840 pixels.
        w = (std::int64_t{frame.right} - frame.left) * deviceX / (mmX * 100);
        h = (std::int64_t{frame.bottom} - frame.top) * deviceY / (mmY * 100);
        header.bounds = Rect{0, 0, 0, 0};
    }
    // The side tests come first, so w × h is only formed for sides within maxSide.
    if (w <= 0 || h <= 0 || w > limits.maxSide || h > limits.maxSide ||
        static_cast<std::uint64_t>(w * h) > limits.maxPixels)
        throw GfxError("EMF: size refused");
    header.size = {static_cast<int>(w), static_cast<int>(h)};
    // The stored bounds end one past the last pixel.
    header.bounds.right = header.bounds.left + header.size.width;
    header.bounds.bottom = header.bounds.top + header.size.height;
    return header;
}

void PlayBitmapRecords(ByteView emf, const EnhMetafileHeader& header, Picture& picture, const DecodeLimits& limits)
{
    std::size_t at = 0;
    while (at + 8 <= emf.size()) {
        ByteReader r(emf.subspan(at), "EMF");
        const std::uint32_t type = r.U32LE(), size = r.U32LE();
        // A bad size throws instead of being skipped, since the position of the next record
        // depends on it.
        if (size < 8 || size % 4 != 0 || size > emf.size() - at) throw GfxError("EMF: bad record size");
        const ByteView record = emf.subspan(at, size);
        at += size;
        // Records after the end-of-file record are never read.
        if (type == kEmrEof) break;
        const auto layout = std::find_if(std::begin(kLayouts), std::end(kLayouts),
                                         [type](const BitmapLayout& l) { return l.type == type; });
        if (layout == std::end(kLayouts)) continue;
        const std::optional<Picture> bitmap = RecordBitmap(record, layout->bmi, limits);
        if (!bitmap || bitmap->IsEmpty()) continue;
        ByteReader f(record, "EMF");
        f.Seek(layout->dest);
        const int x = f.I32LE(), y = f.I32LE();
        Size dest = bitmap->Dimensions();
        if (layout->destSize != 0) {
            f.Seek(layout->destSize);
            dest = {f.I32LE(), f.I32LE()};
        }
        // Destinations with a non-positive or oversized side, such as mirrored stretches, are
        // skipped rather than drawn.
        if (dest.width <= 0 || dest.height <= 0 || dest.width > limits.maxSide || dest.height > limits.maxSide)
            continue;
        // Destinations are in the metafile's device pixels; subtracting the bounds' top-left
        // corner places them on the picture, whose origin is that corner.
        const Rect to = Rect::FromSize({x - header.bounds.left, y - header.bounds.top}, dest);
        Painter(picture).StretchDraw(to, *bitmap);
    }
}

} // namespace ix::gfx::codecs
