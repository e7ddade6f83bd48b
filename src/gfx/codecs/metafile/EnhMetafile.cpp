#include "gfx/codecs/metafile/EnhMetafile.h"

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
    if (offBmi > record.size() || cbBmi > record.size() - offBmi || offBits > record.size() ||
        cbBits > record.size() - offBits)
        throw GfxError("EMF: bitmap outside its record");
    Bytes dib(record.begin() + offBmi, record.begin() + offBmi + cbBmi);
    dib.insert(dib.end(), record.begin() + offBits, record.begin() + offBits + cbBits);
    return DecodeDib(dib, limits, false);
}

template <std::size_t N>
bool Contains(const std::uint32_t (&list)[N], std::uint32_t type)
{
    return std::find(std::begin(list), std::end(list), type) != std::end(list);
}

// Calls visit(type, record) for each record before EMR_EOF while it returns true. Returns
// whether the walk reached EMR_EOF; a record reaching outside the data throws.
template <class Visit>
bool ForEachRecord(ByteView emf, Visit visit)
{
    std::size_t at = 0;
    while (at + 8 <= emf.size()) {
        ByteReader r(emf.subspan(at), "EMF");
        const std::uint32_t type = r.U32LE(), size = r.U32LE();
        if (size < 8 || size % 4 != 0 || size > emf.size() - at) throw GfxError("EMF: bad record size");
        const ByteView record = emf.subspan(at, size);
        at += size;
        if (type == kEmrEof) return true;
        if (!visit(type, record)) return false;
    }
    return false;
}

const BitmapLayout* FindBitmapLayout(std::uint32_t type)
{
    const auto layout = std::find_if(std::begin(kLayouts), std::end(kLayouts),
                                     [type](const BitmapLayout& l) { return l.type == type; });
    return layout == std::end(kLayouts) ? nullptr : layout;
}

} // namespace

EnhMetafileHeader ReadEnhMetafileHeader(ByteView emf, const DecodeLimits& limits)
{
    ByteReader r(emf, "EMF");
    if (r.U32LE() != kEmrHeader) throw GfxError("EMF: no header record");
    r.Skip(4);
    const Rect bounds = ReadRect(r); // inclusive corners
    const Rect frame = ReadRect(r);  // 0.01 mm, inclusive corners
    if (r.U32LE() != kEmfSignature) throw GfxError("EMF: bad signature");
    r.Seek(56);
    const std::uint32_t handles = r.U16LE();
    r.Seek(72);
    const std::int64_t deviceX = r.I32LE(), deviceY = r.I32LE(), mmX = r.I32LE(), mmY = r.I32LE();
    EnhMetafileHeader header;
    header.handles = handles;
    if (mmX > 0 && mmY > 0 && deviceX > 0 && deviceY > 0) {
        header.pixelsPerMmX = static_cast<double>(deviceX) / static_cast<double>(mmX);
        header.pixelsPerMmY = static_cast<double>(deviceY) / static_cast<double>(mmY);
    }
    std::int64_t w = std::int64_t{bounds.right} - bounds.left + 1, h = std::int64_t{bounds.bottom} - bounds.top + 1;
    header.bounds = Rect{bounds.left, bounds.top, bounds.left, bounds.top};
    if (w <= 0 || h <= 0 || bounds.right < bounds.left) {
        if (mmX <= 0 || mmY <= 0 || deviceX <= 0 || deviceY <= 0) throw GfxError("EMF: no size");
        w = (std::int64_t{frame.right} - frame.left) * deviceX / (mmX * 100);
        h = (std::int64_t{frame.bottom} - frame.top) * deviceY / (mmY * 100);
        header.bounds = Rect{0, 0, 0, 0};
    }
    if (w <= 0 || h <= 0 || w > limits.maxSide || h > limits.maxSide ||
        static_cast<std::uint64_t>(w * h) > limits.maxPixels)
        throw GfxError("EMF: size refused");
    header.size = {static_cast<int>(w), static_cast<int>(h)};
    header.bounds.right = header.bounds.left + header.size.width;
    header.bounds.bottom = header.bounds.top + header.size.height;
    return header;
}

std::vector<EnhMetafileRecord> EnhMetafileRecords(ByteView emf)
{
    std::vector<EnhMetafileRecord> records;
    const bool ended = ForEachRecord(emf, [&](std::uint32_t type, ByteView record) {
        records.push_back({type, record});
        return true;
    });
    if (!ended) throw GfxError("EMF: no end record");
    return records;
}

std::optional<EnhMetafileBitmap> ReadBitmapRecord(const EnhMetafileRecord& record, const DecodeLimits& limits)
{
    const BitmapLayout* layout = FindBitmapLayout(record.type);
    if (!layout) return std::nullopt;
    std::optional<Picture> bitmap = RecordBitmap(record.bytes, layout->bmi, limits);
    if (!bitmap || bitmap->IsEmpty()) return std::nullopt;
    ByteReader f(record.bytes, "EMF");
    f.Seek(layout->dest);
    const int x = f.I32LE(), y = f.I32LE();
    Size dest = bitmap->Dimensions();
    if (layout->destSize != 0) {
        f.Seek(layout->destSize);
        dest = {f.I32LE(), f.I32LE()};
    }
    if (dest.width <= 0 || dest.height <= 0 || dest.width > limits.maxSide || dest.height > limits.maxSide)
        return std::nullopt;
    return EnhMetafileBitmap{Rect::FromSize({x, y}, dest), std::move(*bitmap)};
}

namespace {

// Polygon records: where their point count sits, the size of a point, and whether a list
// of per-polygon counts comes first (the poly-polygon records).
struct PointLayout {
    std::uint32_t type;
    std::size_t pointSize;
    bool perPolygon;
};
constexpr PointLayout kPointLayouts[] = {
    {2, 8, false},  {3, 8, false},  {4, 8, false},  {5, 8, false},  {6, 8, false},  {7, 8, true},  {8, 8, true},
    {85, 4, false}, {86, 4, false}, {87, 4, false}, {88, 4, false}, {89, 4, false}, {90, 4, true}, {91, 4, true},
};

// Records that make an object into the handle table (their index at byte 8), and those
// that use one (an index with the high bit set names a stock object instead).
constexpr std::uint32_t kCreatingRecords[] = {38, 39, 49, 82, 93, 94, 95};
constexpr std::uint32_t kUsingRecords[] = {37, 40, 48}; // SELECTOBJECT, DELETEOBJECT, SELECTPALETTE
constexpr std::uint32_t kCreateBrushIndirect = 39;

// Handle indexes inside the table the header declares, and brushes of the three styles
// a logical brush record may hold (solid, hollow, hatched): a player would take the
// others' hatch field for a pointer.
void CheckObjects(ByteView record, std::uint32_t type, std::uint32_t handles)
{
    const bool creates = Contains(kCreatingRecords, type), uses = Contains(kUsingRecords, type);
    if (!creates && !uses) return;
    ByteReader r(record, "EMF");
    r.Seek(8);
    const std::uint32_t index = r.U32LE();
    if (uses && (index & 0x80000000u) != 0) return;
    if (index >= handles || (creates && index == 0)) throw GfxError("EMF: object index outside the handle table");
    if (type == kCreateBrushIndirect && r.U32LE() > 2) throw GfxError("EMF: unknown brush style");
}

void CheckPoints(ByteView record, const PointLayout& layout)
{
    ByteReader r(record, "EMF");
    r.Seek(24);
    std::uint64_t points = 0, counts = 0;
    if (layout.perPolygon) {
        counts = r.U32LE();
        points = r.U32LE();
    } else {
        points = r.U32LE();
    }
    const std::uint64_t need = r.Position() + counts * 4 + points * layout.pointSize;
    if (need > record.size()) throw GfxError("EMF: more points than the record holds");
}

} // namespace

void CheckEnhMetafileRecords(ByteView emf, const DecodeLimits& limits)
{
    ByteReader header(emf, "EMF");
    header.Seek(48);
    if (header.U32LE() > emf.size()) throw GfxError("EMF: longer than the file");
    header.Seek(56);
    const std::uint32_t handles = header.U16LE();
    const bool ended = ForEachRecord(emf, [&](std::uint32_t type, ByteView record) {
        const auto points = std::find_if(std::begin(kPointLayouts), std::end(kPointLayouts),
                                         [type](const PointLayout& l) { return l.type == type; });
        if (points != std::end(kPointLayouts)) CheckPoints(record, *points);
        CheckObjects(record, type, handles);
        if (const BitmapLayout* bitmap = FindBitmapLayout(type)) RecordBitmap(record, bitmap->bmi, limits);
        return true;
    });
    if (!ended) throw GfxError("EMF: no end record");
}

} // namespace ix::gfx::codecs
