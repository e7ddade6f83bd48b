/*
 * Decodes GIF files into pictures through giflib and encodes a single picture back into one.
 * Decode feeds giflib from a memory buffer through ReadProc. It walks the records in order,
 * holding each graphics control block's transparency and disposal until the next image. Each
 * image's colour indexes are drawn onto a Composer canvas the size of the logical screen, and one
 * snapshot is kept per frame. Encode reduces the picture to a palette with ToIndexed and writes
 * one full-screen image into a growing byte buffer through WriteProc.
 */
#include "base/Guarded.h"
#include "base/UniqueHandle.h"
#include "gfx/GfxError.h"
#include "gfx/codecs/DecodeSupport.h"
#include "gfx/codecs/Quantize.h"
#include "gfx/codecs/linux/LibraryCodecs.h"

#include <gif_lib.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>

namespace ix::gfx::codecs {

namespace {

// A read cursor over the caller's bytes, reached through the decoder's UserData; pos stays within
// size.
struct Source {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos;
};

int ReadProc(GifFileType* gif, GifByteType* out, int n)
{
    auto* src = static_cast<Source*>(gif->UserData);
    if (n <= 0) return 0;
    // A request past the end is cut short, and once pos reaches size every read returns 0, which
    // giflib treats as a truncated file.
    const std::size_t take = std::min(static_cast<std::size_t>(n), src->size - src->pos);
    std::memcpy(out, src->data + src->pos, take);
    src->pos += take;
    return static_cast<int>(take);
}

// The close functions report through an out-parameter that nothing here reads: the
// picture is already decoded or the failure already thrown.
void CloseDecoder(GifFileType* g)
{
    int error = 0;
    DGifCloseFile(g, &error);
}

// GifErrorString may return null for a code it does not know, hence the fallback text.
[[noreturn]] void Fail(int code)
{
    const char* text = GifErrorString(code);
    throw GfxError(std::string("GIF: ") + (text ? text : "malformed file"));
}

// The frames as a viewer shows them: each frame drawn over what the previous frame's
// disposal left on the logical screen. Pixels no frame covered are transparent.
class Composer {
public:
    Composer(int width, int height, const DecodeLimits& limits)
        : canvas_(NewPicture(width, height, PixelFormat::Bgr24, limits, "GIF"))
    {
        // Every pixel starts fully transparent, so screen areas that no frame draws stay clear.
        canvas_.EnsureAlpha(0);
    }

    // The frame's indexes are row-major, d.Width to a row, and the rectangle is clipped to the
    // canvas pixel by pixel, so a frame placed partly off screen still draws its visible part.
    void Draw(const GifImageDesc& d, const ColorMapObject* map, int transparent,
              const std::vector<std::uint8_t>& indexes)
    {
        for (int y = 0; y < d.Height; ++y) {
            const int cy = d.Top + y;
            if (cy < 0 || cy >= canvas_.Height()) continue;
            Bgr* row = canvas_.BgrRow(cy);
            std::uint8_t* a = canvas_.AlphaRow(cy);
            for (int x = 0; x < d.Width; ++x) {
                const int cx = d.Left + x;
                if (cx < 0 || cx >= canvas_.Width()) continue;
                const int index = indexes[static_cast<std::size_t>(y) * static_cast<std::size_t>(d.Width) +
                                          static_cast<std::size_t>(x)];
                // The transparent index leaves the pixel underneath as it was; -1 never matches an
                // index read from the file.
                if (index == transparent) continue;
                // With no colour map, or an index beyond the map's ColorCount, the pixel is drawn
                // opaque black instead of being read out of bounds.
                if (map && index < map->ColorCount) {
                    const GifColorType c = map->Colors[index];
                    row[cx] = Bgr{c.Blue, c.Green, c.Red};
                } else {
                    row[cx] = Bgr{};
                }
                a[cx] = 255;
            }
        }
    }

    void Clear(const GifImageDesc& d)
    {
        // The background disposal clears only the frame's own rectangle, clipped to the canvas,
        // back to transparent black.
        const Rect rect = Rect{d.Left, d.Top, d.Left + d.Width, d.Top + d.Height}.Intersected(canvas_.Bounds());
        for (int y = rect.top; y < rect.bottom; ++y) {
            std::fill_n(canvas_.BgrRow(y) + rect.left, rect.Width(), Bgr{});
            std::fill_n(canvas_.AlphaRow(y) + rect.left, rect.Width(), std::uint8_t{0});
        }
    }

    Picture& Canvas() { return canvas_; }

private:
    Picture canvas_;
};

Picture Finished(Picture picture)
{
    // The alpha plane is dropped when every pixel ended up opaque.
    if (!HasTransparency(picture)) picture.RemoveAlpha();
    return picture;
}

} // namespace

std::span<const std::string_view> GifCodec::Extensions() const
{
    static constexpr std::array<std::string_view, 1> kExt{".gif"};
    return kExt;
}

bool GifCodec::Matches(ByteView data) const
{
    // Only the six-byte signature is checked: the 87a and 89a versions.
    return data.size() >= 6 &&
           (std::memcmp(data.data(), "GIF87a", 6) == 0 || std::memcmp(data.data(), "GIF89a", 6) == 0);
}

std::vector<Picture> GifCodec::Decode(ByteView data, const DecodeOptions& options) const
{
    Source src{data.data(), data.size(), 0};
    int error = 0;
    // The handle closes the decoder on every path out, including the throws from Fail.
    base::UniqueHandle<GifFileType, CloseDecoder> gif(DGifOpen(&src, ReadProc, &error));
    if (!gif) Fail(error);
    int screenWidth = gif->SWidth, screenHeight = gif->SHeight;

    std::vector<Picture> result;
    std::unique_ptr<Composer> composer;
    int transparent = -1;
    int disposal = DISPOSAL_UNSPECIFIED;
    std::vector<std::uint8_t> indexes;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) Fail(gif->Error);
        if (type == TERMINATE_RECORD_TYPE) break;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(gif.get(), &code, &ext) == GIF_ERROR) Fail(gif->Error);
            // A graphics control block carries at least four bytes; a shorter or undecodable one
            // leaves the previous settings in place.
            if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4) {
                GraphicsControlBlock gcb;
                if (DGifExtensionToGCB(ext[0], ext + 1, &gcb) == GIF_OK) {
                    transparent = gcb.TransparentColor;
                    disposal = gcb.DisposalMode;
                }
            }
            // The extension's remaining sub-blocks must be consumed before the next record can be
            // read.
            while (ext) {
                if (DGifGetExtensionNext(gif.get(), &ext) == GIF_ERROR) Fail(gif->Error);
            }
            continue;
        }
        // Record types other than extensions and images are skipped.
        if (type != IMAGE_DESC_RECORD_TYPE) continue;
        if (DGifGetImageDesc(gif.get()) == GIF_ERROR) Fail(gif->Error);
        const GifImageDesc desc = gif->Image;
        CheckDimensions(desc.Width, desc.Height, options.limits, "GIF");
        if (!composer) {
            // A screen smaller than the first frame (or 0) is a writer's mistake: grow it.
            screenWidth = std::max(screenWidth, desc.Left + desc.Width);
            // For example, a 0×0 screen whose first frame sits at (10, 5) and is 20×30 becomes
            // 30×35.
            screenHeight = std::max(screenHeight, desc.Top + desc.Height);
            composer = std::make_unique<Composer>(screenWidth, screenHeight, options.limits);
        }
        // The buffer size is an overflow-checked Width×Height, and it is refilled for every frame.
        indexes.assign(
            CheckedProduct(static_cast<std::uint64_t>(desc.Width), static_cast<std::uint64_t>(desc.Height), "GIF"), 0);
        const auto line = [&](int y) {
            if (DGifGetLine(gif.get(),
                            indexes.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(desc.Width),
                            desc.Width) == GIF_ERROR)
                Fail(gif->Error);
        };
        // The four interlace passes fill rows 0, 8, 16…, then 4, 12…, then 2, 6…, then the odd
        // rows. For a height of 5 the order is 0, 4, 2, 1, 3.
        if (desc.Interlace) {
            static constexpr int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int y = kStart[pass]; y < desc.Height; y += kStep[pass]) line(y);
        } else {
            for (int y = 0; y < desc.Height; ++y) line(y);
        }
        // A frame's local colour map takes precedence over the screen's global one.
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        // The canvas is copied before drawing only when it will have to be restored. A
        // single-frame decode stops before any disposal, so it never needs the copy.
        const Picture before = disposal == DISPOSE_PREVIOUS && options.allFrames ? composer->Canvas() : Picture();
        composer->Draw(desc, map, transparent, indexes);
        // The canvas is passed by value, so each result is a snapshot that later frames do not
        // alter.
        result.push_back(Finished(composer->Canvas()));
        // The loop stops after the first frame unless all frames were asked for, and it also stops
        // at the frame limit.
        if (!options.allFrames || static_cast<int>(result.size()) >= options.limits.maxFrames) break;
        if (disposal == DISPOSE_BACKGROUND)
            composer->Clear(desc);
        else if (disposal == DISPOSE_PREVIOUS)
            composer->Canvas() = before;
        // Transparency and disposal apply only to the image that follows their control block.
        transparent = -1;
        disposal = DISPOSAL_UNSPECIFIED;
    }
    // A file that ends without any image record is an error.
    if (result.empty()) throw GfxError("GIF: no image");
    return result;
}

namespace {

struct Sink {
    Bytes* out;
    bool failed = false;
};

int WriteProc(GifFileType* gif, const GifByteType* data, int n)
{
    auto* sink = static_cast<Sink*>(gif->UserData);
    const bool grown = base::Guarded(false, [&] {
        sink->out->insert(sink->out->end(), data, data + n);
        return true;
    });
    // Anything other than a successful append marks the sink and returns 0, which giflib sees as a
    // short write.
    if (!grown) sink->failed = true;
    return grown ? n : 0;
}

void CloseEncoder(GifFileType* g)
{
    int error = 0;
    EGifCloseFile(g, &error);
}

} // namespace

Bytes GifCodec::Encode(const Picture& source, const EncodeOptions&) const
{
    if (source.IsEmpty()) throw GfxError("GIF: empty picture");
    // GIF stores each side in 16 bits.
    if (source.Width() > 0xFFFF || source.Height() > 0xFFFF) throw GfxError("GIF: picture too large for the format");
    const IndexedPicture indexed = ToIndexed(source);
    std::vector<GifColorType> colors;
    for (const Bgr c : indexed.palette) colors.push_back(GifColorType{c.r, c.g, c.b});
    const bool alpha = indexed.transparentIndex >= 0;
    const int width = source.Width(), height = source.Height();
    // The colour table size must be a power of two, at least 2. For example, 5 colours give 8,
    // with the extra entries padded black.
    int mapSize = 2;
    while (mapSize < static_cast<int>(colors.size())) mapSize *= 2;
    colors.resize(static_cast<std::size_t>(mapSize), GifColorType{0, 0, 0});
    base::UniqueHandle<ColorMapObject, GifFreeMapObject> map(GifMakeMapObject(mapSize, colors.data()));
    if (!map) throw GfxError("GIF: out of memory");

    Bytes out;
    Sink sink{&out};
    int error = 0;
    base::UniqueHandle<GifFileType, CloseEncoder> gif(EGifOpen(&sink, WriteProc, &error));
    if (!gif) Fail(error);
    // Version 89a is needed for the graphics control extension.
    EGifSetGifVersion(gif.get(), true);
    if (EGifPutScreenDesc(gif.get(), width, height, 8, 0, map.get()) == GIF_ERROR) Fail(gif->Error);
    if (alpha) {
        // The settings are no disposal, no user input, no delay, and the palette's transparent
        // index.
        GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, indexed.transparentIndex};
        GifByteType ext[4];
        EGifGCBToExtension(&gcb, ext);
        if (EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_ERROR) Fail(gif->Error);
    }
    if (EGifPutImageDesc(gif.get(), 0, 0, width, height, false, nullptr) == GIF_ERROR) Fail(gif->Error);
    // giflib takes non-const rows but only reads them.
    auto* indexes = const_cast<GifPixelType*>(indexed.indexes.data());
    for (int y = 0; y < height; ++y)
        if (EGifPutLine(gif.get(), indexes + static_cast<std::size_t>(y) * static_cast<std::size_t>(width), width) ==
            GIF_ERROR)
            Fail(gif->Error);
    // The handle is released so that the close, which flushes the last data, is done once here and
    // its error can be reported.
    GifFileType* raw = gif.release();
    if (EGifCloseFile(raw, &error) == GIF_ERROR) Fail(error);
    // A failed append can surface only after the close has flushed, so the sink is checked last.
    if (sink.failed) throw GfxError("GIF: out of memory");
    return out;
}

} // namespace ix::gfx::codecs
