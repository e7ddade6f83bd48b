/*
 * Decodes PNG through libpng from memory and writes PNG through PngWriter. Decode creates the
 * libpng read structures, then runs two setjmp stages: ReadHeader sets the limits and the
 * transforms, and ReadRows reads the pixels. Between them, Decode points the rows either straight
 * at the picture or at a BGRA staging buffer. Errors travel from OnError, by longjmp, back to the
 * running stage, which returns 1. Decode then throws with the message kept in Failure. After the
 * rows are read, inverted black-and-white palettes are flipped, BGRA is split into colour and an
 * alpha plane, and an iCCP profile converts colour pictures to sRGB.
 */
#include "base/Guarded.h"
#include "gfx/GfxError.h"
#include "gfx/codecs/ColourProfile.h"
#include "gfx/codecs/DecodeSupport.h"
#include "gfx/codecs/linux/LibraryCodecs.h"
#include "gfx/codecs/png/PngWriter.h"

#include <png.h>

#include <array>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <string>

namespace ix::gfx::codecs {

namespace {

// libpng reports errors by longjmp to the frame that called setjmp. Those frames
// (ReadHeader, ReadRows) hold only trivially destructible locals; everything
// with a destructor lives in their callers, so a jump skips no destructor.
struct Failure {
    // Lives in Decode, so it outlives the jump. snprintf cuts longer messages to 199 characters.
    char message[200] = "";
};

// Never returns: png_longjmp goes to the jmpbuf set by whichever stage is running.
void OnError(png_structp png, png_const_charp message)
{
    auto* failure = static_cast<Failure*>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof failure->message, "%s", message ? message : "error");
    png_longjmp(png, 1);
}

// Warnings are dropped, with one exception: libpng reports a chunk longer than the chunk
// memory limit as a benign error, which a reader only warns about before it allocates the
// chunk anyway (a 57-byte file costing a gigabyte). That one is the error it names. Other
// benign errors (extra compressed data, a doubtful colour profile) stay warnings, as
// files in the wild have them.
void OnWarning(png_structp png, png_const_charp message)
{
    // The match is on libpng's message text.
    if (message != nullptr && std::strstr(message, "chunk data is too large") != nullptr) OnError(png, message);
}

// The in-memory input that ReadData consumes; pos never exceeds size.
struct Source {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos;
};

void ReadData(png_structp png, png_bytep out, png_size_t n)
{
    auto* src = static_cast<Source*>(png_get_io_ptr(png));
    // Compared as a remainder so that pos + n cannot overflow. Example: size 100, pos 90 and n 20
    // gives 20 > 10, which reports truncated. png_error does not return.
    if (n > src->size - src->pos) png_error(png, "truncated");
    std::memcpy(out, src->data + src->pos, n);
    src->pos += n;
}

struct Reader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    // info is passed only when it was created, since Decode can throw between the two creations.
    ~Reader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// BlackWhite rows are read straight into a 1-bit picture. BlackWhiteInverted rows are read the
// same way and then flipped. Bgr rows go straight into the picture. Bgra rows go through a staging
// buffer.
enum class Layout { BlackWhite, BlackWhiteInverted, Bgr, Bgra };

struct Header {
    png_uint_32 width = 0, height = 0;
    Layout layout = Layout::Bgr;
    int dpiX = 96, dpiY = 96;
};

// True only for a two-entry palette of pure black and pure white. inverted is set only when true
// is returned, and is true when entry 0 is white.
bool IsBlackWhitePlte(png_structp png, png_infop info, bool& inverted)
{
    png_colorp plte = nullptr;
    int count = 0;
    if (!png_get_PLTE(png, info, &plte, &count) || count != 2) return false;
    const auto is = [](png_color c, int v) { return c.red == v && c.green == v && c.blue == v; };
    if (is(plte[0], 0) && is(plte[1], 255)) {
        inverted = false;
        return true;
    }
    if (is(plte[0], 255) && is(plte[1], 0)) {
        inverted = true;
        return true;
    }
    return false;
}

int ReadHeader(Reader& r, Source& src, const DecodeLimits& limits, Header& h)
{
    if (setjmp(png_jmpbuf(r.png))) return 1;
    png_set_read_fn(r.png, &src, ReadData);
    // With these user limits, libpng rejects a header with a larger side before it allocates
    // anything for the image.
    const int side = std::min(limits.maxSide, Picture::kMaxSide);
    png_set_user_limits(r.png, static_cast<png_uint_32>(side), static_cast<png_uint_32>(side));
    // At most 1000 ancillary chunks are cached, and any single chunk allocation is held to 32u <<
    // 20 = 33554432 bytes.
    png_set_chunk_cache_max(r.png, 1000);
    png_set_chunk_malloc_max(r.png, 32u << 20);
    png_read_info(r.png, r.info);
    h.width = png_get_image_width(r.png, r.info);
    h.height = png_get_image_height(r.png, r.info);
    const int colorType = png_get_color_type(r.png, r.info);
    const int depth = png_get_bit_depth(r.png, r.info);
    const bool trns = png_get_valid(r.png, r.info, PNG_INFO_tRNS) != 0;
    png_uint_32 resX = 0, resY = 0;
    int unit = 0;
    // pHYs is in pixels per metre, and a metre is 39.37 inches. Example: 2835 × 0.0254 = 72.009,
    // which rounds to 72 dpi, and 3780 gives 96. Zero and values of a million or more leave the 96
    // default.
    if (png_get_pHYs(r.png, r.info, &resX, &resY, &unit) && unit == PNG_RESOLUTION_METER && resX > 0 && resY > 0 &&
        resX < 1000000 && resY < 1000000) {
        h.dpiX = static_cast<int>(std::lround(resX * 0.0254));
        h.dpiY = static_cast<int>(std::lround(resY * 0.0254));
    }
    bool inverted = false;
    // A tRNS chunk rules out 1-bit output, because the transparency would be lost.
    if (depth == 1 && !trns &&
        (colorType == PNG_COLOR_TYPE_GRAY ||
         (colorType == PNG_COLOR_TYPE_PALETTE && IsBlackWhitePlte(r.png, r.info, inverted)))) {
        h.layout = inverted ? Layout::BlackWhiteInverted : Layout::BlackWhite;
    } else {
        // Every other file is widened to 8-bit BGR. Palette and low-depth grey are expanded, tRNS
        // becomes an alpha channel, 16-bit samples are cut to 8, and grey becomes RGB. This is why
        // tRNS alone selects Bgra.
        png_set_expand(r.png);
        png_set_strip_16(r.png);
        png_set_gray_to_rgb(r.png);
        png_set_bgr(r.png);
        h.layout = (colorType & PNG_COLOR_MASK_ALPHA) || trns ? Layout::Bgra : Layout::Bgr;
    }
    // This must follow every transform: png_read_update_info fixes the row size that Decode
    // checks. With interlace handling on, png_read_image runs all the passes.
    png_set_interlace_handling(r.png);
    png_read_update_info(r.png, r.info);
    return 0;
}

int ReadRows(Reader& r, png_bytep* rows)
{
    if (setjmp(png_jmpbuf(r.png))) return 1;
    png_read_image(r.png, rows);
    png_read_end(r.png, nullptr); // a file cut after its pixel data is still truncated
    return 0;
}

} // namespace

std::span<const std::string_view> PngCodec::Extensions() const
{
    static constexpr std::array<std::string_view, 1> kExt{".png"};
    return kExt;
}

// Only the eight-byte PNG signature is compared.
bool PngCodec::Matches(ByteView data) const { return data.size() >= 8 && png_sig_cmp(data.data(), 0, 8) == 0; }

std::vector<Picture> PngCodec::Decode(ByteView data, const DecodeOptions& options) const
{
    Failure failure;
    Reader r;
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, OnError, OnWarning);
    if (!r.png) throw GfxError("PNG: out of memory");
    r.info = png_create_info_struct(r.png);
    if (!r.info) throw GfxError("PNG: out of memory");
    Source src{data.data(), data.size(), 0};
    Header h;
    // A nonzero result means OnError jumped, and failure.message holds its text.
    if (ReadHeader(r, src, options.limits, h) != 0) throw GfxError(std::string("PNG: ") + failure.message);
    const bool blackWhite = h.layout == Layout::BlackWhite || h.layout == Layout::BlackWhiteInverted;
    Picture picture = NewPicture(h.width, h.height, blackWhite ? PixelFormat::BlackWhite1 : PixelFormat::Bgr24,
                                 options.limits, "PNG");
    picture.SetDpi(h.dpiX, h.dpiY);
    // The row size after the transforms. For rows read straight into the picture, it must equal
    // the picture's stride, or libpng would write past or short of each row.
    const std::size_t rowBytes = png_get_rowbytes(r.png, r.info);
    std::vector<png_bytep> rows(static_cast<std::size_t>(picture.Height()));
    std::vector<std::uint8_t> buffer;
    // A picture keeps colour and alpha apart, so four-byte rows are staged in a buffer whose size,
    // rowBytes × height, is overflow-checked.
    if (h.layout == Layout::Bgra) {
        if (rowBytes != static_cast<std::size_t>(picture.Width()) * 4) throw GfxError("PNG: unexpected row layout");
        buffer.resize(CheckedProduct(rowBytes, static_cast<std::uint64_t>(picture.Height()), "PNG"));
        for (int y = 0; y < picture.Height(); ++y)
            rows[static_cast<std::size_t>(y)] = buffer.data() + static_cast<std::size_t>(y) * rowBytes;
    } else {
        if (rowBytes != picture.Stride()) throw GfxError("PNG: unexpected row layout");
        for (int y = 0; y < picture.Height(); ++y) rows[static_cast<std::size_t>(y)] = picture.Row(y);
    }
    if (ReadRows(r, rows.data()) != 0) throw GfxError(std::string("PNG: ") + failure.message);

    // Every bit is flipped. A pixel stored as index 0 (white in this palette) then reads as 1,
    // which is white in non-inverted files.
    if (h.layout == Layout::BlackWhiteInverted) {
        for (int y = 0; y < picture.Height(); ++y) {
            std::uint8_t* row = picture.Row(y);
            for (std::size_t i = 0; i < picture.Stride(); ++i) row[i] = static_cast<std::uint8_t>(~row[i]);
        }
    } else if (h.layout == Layout::Bgra) {
        // The alpha plane is created, filled with 255, and then overwritten row by row below.
        picture.EnsureAlpha(255);
        for (int y = 0; y < picture.Height(); ++y) {
            const std::uint8_t* src4 = rows[static_cast<std::size_t>(y)];
            Bgr* out = picture.BgrRow(y);
            std::uint8_t* a = picture.AlphaRow(y);
            for (int x = 0; x < picture.Width(); ++x, src4 += 4) {
                out[x] = Bgr{src4[0], src4[1], src4[2]};
                a[x] = src4[3];
            }
        }
    }
    // An iCCP chunk says in which colours the samples are; the canvas is sRGB.
    png_charp profileName = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 profileLength = 0;
    // Black-and-white pictures skip the profile. profile points into libpng's info, which stays
    // alive until r is destroyed after this call.
    if (!blackWhite && png_get_iCCP(r.png, r.info, &profileName, &compression, &profile, &profileLength))
        ConvertToSrgb(picture, ByteView(profile, profileLength));
    std::vector<Picture> result;
    result.push_back(std::move(picture));
    return result;
}

Bytes PngCodec::Encode(const Picture& picture, const EncodeOptions& options) const
{
    // Writing does not use libpng: WritePng encodes at the requested compression.
    return WritePng(picture, options.pngCompression);
}

} // namespace ix::gfx::codecs
