/*
 * Decodes and encodes still images through the Windows Imaging Component. Each call enters COM
 * with a ComApartment and makes its own factory before touching WIC. Decode wraps the caller's
 * bytes in a WIC memory stream, lets WIC pick a decoder, and turns each wanted frame into a
 * Picture through DecodeFrame. DecodeFrame keeps 1-bit frames and 16-bit premultiplied frames on
 * their own paths and converts every other layout to 32-bit BGRA; colour profile and orientation
 * are applied after that. Encode hands PNG to WritePng and sends the other formats through a WIC
 * encoder onto a memory stream, which StreamBytes copies out after both commits.
 */
#include "gfx/codecs/win32/WicCodec.h"

#include "gfx/GfxError.h"
#include "gfx/codecs/ColourProfile.h"
#include "gfx/codecs/DecodeSupport.h"
#include "gfx/codecs/ExifOrientation.h"
#include "gfx/codecs/Orientation.h"
#include "gfx/codecs/Quantize.h"
#include "gfx/codecs/png/PngWriter.h"
#include "gfx/codecs/win32/ComSupport.h"

#include <windows.h>
#include <objbase.h>
#include <ocidl.h>
#include <wincodec.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace ix::gfx::codecs {

namespace {

// CoCreateInstance needs COM entered on the calling thread, so callers construct a ComApartment
// before this. A failing result goes to Check together with the format's name and the step being
// taken.
ComRef<IWICImagingFactory> Factory(const char* format)
{
    ComRef<IWICImagingFactory> factory;
    Check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                           reinterpret_cast<void**>(factory.Out())),
          format, "creating the imaging factory");
    return factory;
}

// container is null and encodes false for DDS. Encode tests encodes before it dereferences
// container.
struct FormatInfo {
    Format format;
    const char* name;
    const GUID* container;
    bool encodes;
};

// A linear search over six entries. A format that is not listed falls back to the PNG entry, so
// callers always get a valid name.
const FormatInfo& Info(Format f)
{
    static const FormatInfo kInfo[] = {
        {Format::Png, "PNG", &GUID_ContainerFormatPng, true},
        {Format::Jpeg, "JPEG", &GUID_ContainerFormatJpeg, true},
        {Format::Tiff, "TIFF", &GUID_ContainerFormatTiff, true},
        {Format::Gif, "GIF", &GUID_ContainerFormatGif, true},
        // Windows has a JPEG XR encoder; where WIC has none (wine) the encoder cannot be
        // made, Encode throws and the save fails.
        {Format::JpegXr, "JPEG XR", &GUID_ContainerFormatWmp, true},
        {Format::Dds, "DDS", nullptr, false},
    };
    for (const auto& i : kInfo)
        if (i.format == f) return i;
    return kInfo[0];
}

// The ICC profile the frame embeds (JPEG APP2, PNG iCCP, TIFF), or nothing.
Bytes FrameProfile(IWICImagingFactory* factory, IWICBitmapFrameDecode* frame)
{
    // Upper bounds on what the file reports. A count above 8 or a profile above 64 MiB is treated
    // as no profile rather than allocated.
    constexpr UINT kMaxContexts = 8;
    constexpr UINT kMaxProfileBytes = 64u << 20;
    UINT count = 0;
    // The first call passes no array and only asks how many colour contexts the frame has.
    if (FAILED(frame->GetColorContexts(0, nullptr, &count)) || count == 0 || count > kMaxContexts) return {};
    // WIC fills context objects the caller supplies, so one is created per slot first. contexts
    // owns the references; pointers is the raw array that GetColorContexts takes.
    std::vector<ComRef<IWICColorContext>> contexts(count);
    std::vector<IWICColorContext*> pointers(count);
    for (UINT i = 0; i < count; ++i) {
        if (FAILED(factory->CreateColorContext(contexts[i].Out()))) return {};
        pointers[i] = contexts[i].Get();
    }
    UINT actual = 0;
    if (FAILED(frame->GetColorContexts(count, pointers.data(), &actual))) return {};
    // The loop never goes past count, even if WIC reports more contexts than it was given.
    for (UINT i = 0; i < std::min(actual, count); ++i) {
        WICColorContextType type{};
        UINT size = 0;
        // Only contexts that carry an embedded ICC profile are used; a context of any other type
        // is skipped.
        if (FAILED(pointers[i]->GetType(&type)) || type != WICColorContextProfile) continue;
        if (FAILED(pointers[i]->GetProfileBytes(0, nullptr, &size)) || size == 0 || size > kMaxProfileBytes) continue;
        Bytes profile(size);
        // The second call may report fewer bytes than the first, so the buffer is trimmed to that
        // size. The first profile that reads successfully is returned.
        if (SUCCEEDED(pointers[i]->GetProfileBytes(size, profile.data(), &size)) && size <= profile.size()) {
            profile.resize(size);
            return profile;
        }
    }
    return {};
}

// Colours stored multiplied by their alpha at 16 bits a sample (a TIFF with associated
// alpha): wine's converter has no way from them to 8-bit straight alpha and refuses the
// file, so they are read as stored, brought to 8 bits and divided out here, as the Linux
// reader does.
Picture FromPremultiplied64(IWICBitmapFrameDecode* frame, UINT width, UINT height, const DecodeLimits& limits,
                            const char* name)
{
    Picture picture = NewPicture(width, height, PixelFormat::Bgr24, limits, name);
    // Eight bytes per pixel: four little-endian 16-bit samples in the order R, G, B, A, as read
    // below.
    const std::size_t stride = CheckedProduct(width, 8, name);
    std::vector<std::uint8_t> buffer(CheckedProduct(stride, height, name));
    // A null rectangle asks WIC to copy the whole frame.
    Check(frame->CopyPixels(nullptr, static_cast<UINT>(stride), static_cast<UINT>(buffer.size()), buffer.data()), name,
          "reading the pixels");
    picture.EnsureAlpha(255);
    // Rounds a 16-bit sample to 8 bits. 65535 gives 255, and 32768 gives (32768·255 + 32767) /
    // 65535 = 128. The largest intermediate value stays below 2³².
    const auto eight = [](const std::uint8_t* p) {
        return static_cast<std::uint32_t>((static_cast<std::uint32_t>(p[0] | p[1] << 8) * 255u + 32767u) / 65535u);
    };
    for (int y = 0; y < picture.Height(); ++y) {
        const std::uint8_t* src = buffer.data() + static_cast<std::size_t>(y) * stride;
        Bgr* out = picture.BgrRow(y);
        std::uint8_t* alpha = picture.AlphaRow(y);
        for (int x = 0; x < picture.Width(); ++x, src += 8) {
            std::uint32_t rgb[3] = {eight(src), eight(src + 2), eight(src + 4)};
            const std::uint32_t a = eight(src + 6);
            // Divides the colour by its opacity with rounding. With a = 128 and v = 64, (64·255 +
            // 64) / 128 = 128. The result is clamped to 255 for damaged data where v > a. At a = 0
            // or a = 255 the samples are kept as they are.
            if (a > 0 && a < 255)
                for (std::uint32_t& v : rgb) v = std::min<std::uint32_t>(255, (v * 255 + a / 2) / a);
            // The source order is R, G, B, so it is reversed into the Bgr order.
            out[x] = Bgr{static_cast<std::uint8_t>(rgb[2]), static_cast<std::uint8_t>(rgb[1]),
                         static_cast<std::uint8_t>(rgb[0])};
            alpha[x] = static_cast<std::uint8_t>(a);
        }
    }
    // The alpha plane is kept only when some pixel is not fully opaque.
    if (!HasTransparency(picture)) picture.RemoveAlpha();
    return picture;
}

Picture DecodeFrame(IWICImagingFactory* factory, IWICBitmapFrameDecode* frame, const DecodeLimits& limits,
                    const char* name)
{
    UINT width = 0, height = 0;
    // The size is checked against the limits before any pixel buffer is allocated.
    Check(frame->GetSize(&width, &height), name, "reading the size");
    CheckDimensions(width, height, limits, name);
    double dpiX = 96, dpiY = 96;
    // A failing call, or a value outside (0, 100000), falls back to 96 dpi. The negated
    // comparisons also catch NaN.
    if (FAILED(frame->GetResolution(&dpiX, &dpiY)) || !(dpiX > 0 && dpiX < 100000) || !(dpiY > 0 && dpiY < 100000))
        dpiX = dpiY = 96;

    WICPixelFormatGUID pixelFormat{};
    Check(frame->GetPixelFormat(&pixelFormat), name, "reading the pixel format");
    // A 1-bit frame is read at the picture's own stride and copied row by row, so it stays 1-bit.
    if (IsEqualGUID(pixelFormat, GUID_WICPixelFormatBlackWhite)) {
        Picture picture = NewPicture(width, height, PixelFormat::BlackWhite1, limits, name);
        const UINT stride = static_cast<UINT>(picture.Stride());
        std::vector<std::uint8_t> buffer(CheckedProduct(stride, height, name));
        Check(frame->CopyPixels(nullptr, stride, static_cast<UINT>(buffer.size()), buffer.data()), name,
              "reading the pixels");
        for (int y = 0; y < picture.Height(); ++y)
            std::memcpy(picture.Row(y), buffer.data() + static_cast<std::size_t>(y) * stride, stride);
        // DPI is rounded to the nearest integer: 299.7 becomes 300.
        picture.SetDpi(static_cast<int>(dpiX + 0.5), static_cast<int>(dpiY + 0.5));
        return picture;
    }

    // This layout goes to FromPremultiplied64 instead of WIC's converter.
    if (IsEqualGUID(pixelFormat, GUID_WICPixelFormat64bppPRGBA)) {
        Picture picture = FromPremultiplied64(frame, width, height, limits, name);
        picture.SetDpi(static_cast<int>(dpiX + 0.5), static_cast<int>(dpiY + 0.5));
        return picture;
    }

    ComRef<IWICFormatConverter> converter;
    Check(factory->CreateFormatConverter(converter.Out()), name, "creating a converter");
    // Every other layout is converted by WIC to 8-bit straight BGRA, with no dithering and no
    // palette.
    Check(converter->Initialize(frame, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                WICBitmapPaletteTypeCustom),
          name, "converting the pixels");
    // CheckedProduct guards width·4 and stride·height against overflow before the buffer is
    // allocated.
    const std::size_t stride = CheckedProduct(width, 4, name);
    std::vector<std::uint8_t> buffer(CheckedProduct(stride, height, name));
    Check(converter->CopyPixels(nullptr, static_cast<UINT>(stride), static_cast<UINT>(buffer.size()), buffer.data()),
          name, "reading the pixels");
    Picture picture = NewPicture(width, height, PixelFormat::Bgr24, limits, name);
    picture.EnsureAlpha(255);
    for (int y = 0; y < picture.Height(); ++y) {
        const std::uint8_t* src = buffer.data() + static_cast<std::size_t>(y) * stride;
        Bgr* out = picture.BgrRow(y);
        std::uint8_t* a = picture.AlphaRow(y);
        for (int x = 0; x < picture.Width(); ++x, src += 4) {
            out[x] = Bgr{src[0], src[1], src[2]};
            a[x] = src[3];
        }
    }
    // As in FromPremultiplied64, an all-opaque result drops its alpha plane.
    if (!HasTransparency(picture)) picture.RemoveAlpha();
    picture.SetDpi(static_cast<int>(dpiX + 0.5), static_cast<int>(dpiY + 0.5));
    return picture;
}

// Our pixels in a WIC bitmap of the layout that holds them without loss.
ComRef<IWICBitmap> SourceBitmap(IWICImagingFactory* factory, const Picture& picture, bool alpha,
                                std::vector<std::uint8_t>& buffer, const char* name)
{
    // The caller owns buffer, so the pixel memory stays alive for as long as Encode uses the
    // bitmap.
    ComRef<IWICBitmap> bitmap;
    const UINT w = static_cast<UINT>(picture.Width()), h = static_cast<UINT>(picture.Height());
    if (picture.Format() == PixelFormat::BlackWhite1) {
        const UINT stride = static_cast<UINT>(picture.Stride());
        buffer.resize(CheckedProduct(stride, h, name));
        for (int y = 0; y < picture.Height(); ++y)
            std::memcpy(buffer.data() + static_cast<std::size_t>(y) * stride, picture.Row(y), stride);
        Check(factory->CreateBitmapFromMemory(w, h, GUID_WICPixelFormatBlackWhite, stride,
                                              static_cast<UINT>(buffer.size()), buffer.data(), bitmap.Out()),
              name, "creating the source");
        return bitmap;
    }
    // 32-bit BGRA when alpha is wanted, 24-bit BGR otherwise.
    const UINT bytes = alpha ? 4 : 3;
    // Rows are padded to a multiple of 4 bytes. For example, 5 pixels at 3 bytes is 15 bytes,
    // which rounds up to 16.
    const UINT stride = (w * bytes + 3) & ~3u;
    // assign zero-fills the buffer, so the padding bytes are defined.
    buffer.assign(CheckedProduct(stride, h, name), 0);
    for (int y = 0; y < picture.Height(); ++y) {
        std::uint8_t* dst = buffer.data() + static_cast<std::size_t>(y) * stride;
        const Bgr* src = picture.BgrRow(y);
        for (int x = 0; x < picture.Width(); ++x, dst += bytes) {
            dst[0] = src[x].b;
            dst[1] = src[x].g;
            dst[2] = src[x].r;
            if (alpha) dst[3] = picture.AlphaRow(y)[x];
        }
    }
    Check(factory->CreateBitmapFromMemory(w, h, alpha ? GUID_WICPixelFormat32bppBGRA : GUID_WICPixelFormat24bppBGR,
                                          stride, static_cast<UINT>(buffer.size()), buffer.data(), bitmap.Out()),
          name, "creating the source");
    return bitmap;
}

Bytes StreamBytes(IStream* stream, const char* name)
{
    STATSTG stat{};
    // The size comes from Stat, which gives the stream's size. The HGLOBAL block behind the stream
    // may be larger than what was written.
    Check(stream->Stat(&stat, STATFLAG_NONAME), name, "reading the result");
    HGLOBAL global = nullptr;
    Check(GetHGlobalFromStream(stream, &global), name, "reading the result");
    const auto size = static_cast<std::size_t>(stat.cbSize.QuadPart);
    const void* data = GlobalLock(global);
    // A null lock with a size of zero still yields an empty result.
    if (!data && size) throw GfxError(std::string(name) + ": reading the result failed");
    Bytes out(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + size);
    // The block is unlocked after copying. The stream still owns the block and frees it on
    // release.
    GlobalUnlock(global);
    return out;
}

} // namespace

WicCodec::WicCodec(Format format) : format_(format) {}

std::string_view WicCodec::Name() const { return Info(format_).name; }

// The default case covers DDS and any format that is not listed.
std::span<const std::string_view> WicCodec::Extensions() const
{
    static constexpr std::array<std::string_view, 1> kPng{".png"};
    static constexpr std::array<std::string_view, 4> kJpeg{".jpg", ".jpeg", ".jpe", ".jif"};
    static constexpr std::array<std::string_view, 6> kTiff{".tif", ".tiff", ".fax", ".g3n", ".g3f", ".xif"};
    static constexpr std::array<std::string_view, 1> kGif{".gif"};
    static constexpr std::array<std::string_view, 3> kJpegXr{".wdp", ".hdp", ".jxr"};
    static constexpr std::array<std::string_view, 1> kDds{".dds"};
    switch (format_) {
    case Format::Png: return kPng;
    case Format::Jpeg: return kJpeg;
    case Format::Tiff: return kTiff;
    case Format::Gif: return kGif;
    case Format::JpegXr: return kJpegXr;
    default: return kDds;
    }
}

// Recognises the format by its leading bytes only. A format that is not listed is tested against
// the DDS signature.
bool WicCodec::Matches(ByteView d) const
{
    const auto starts = [&](std::initializer_list<std::uint8_t> sig) {
        return d.size() >= sig.size() && std::equal(sig.begin(), sig.end(), d.begin());
    };
    switch (format_) {
    case Format::Png: return starts({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});
    case Format::Jpeg: return starts({0xFF, 0xD8, 0xFF});
    // Little-endian ("II", 42, 0) and big-endian ("MM", 0, 42) TIFF headers.
    case Format::Tiff: return starts({'I', 'I', 42, 0}) || starts({'M', 'M', 0, 42});
    case Format::Gif: return starts({'G', 'I', 'F', '8', '7', 'a'}) || starts({'G', 'I', 'F', '8', '9', 'a'});
    case Format::JpegXr: return starts({'I', 'I', 0xBC, 0x01}) || starts({'I', 'I', 0xBC, 0x00});
    default: return starts({'D', 'D', 'S', ' '});
    }
}

bool WicCodec::CanEncode() const { return Info(format_).encodes; }

std::vector<Picture> WicCodec::Decode(ByteView data, const DecodeOptions& options) const
{
    const char* name = Info(format_).name;
    // The WIC memory stream takes a DWORD size, so larger inputs are rejected before the cast
    // below.
    if (data.size() > 0xFFFFFFFFu) throw GfxError(std::string(name) + ": file too large");
    // COM stays entered for the whole call. Every WIC object below is released before com goes out
    // of scope, because locals are destroyed in reverse order.
    ComApartment com;
    const auto factory = Factory(name);
    ComRef<IWICStream> stream;
    Check(factory->CreateStream(stream.Out()), name, "creating a stream");
    // WIC only reads the memory it is given; the cast drops const for its interface.
    Check(stream->InitializeFromMemory(const_cast<BYTE*>(data.data()), static_cast<DWORD>(data.size())), name,
          "opening");
    ComRef<IWICBitmapDecoder> decoder;
    // Metadata is read only when it is asked for.
    Check(factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.Out()), name,
          "recognising the file");
    UINT count = 0;
    Check(decoder->GetFrameCount(&count), name, "counting the frames");
    if (count == 0) throw GfxError(std::string(name) + ": no image");
    std::vector<Picture> result;
    // With allFrames, up to maxFrames frames are decoded, and at least one. For example, 10 frames
    // with maxFrames 4 gives 4, and with maxFrames 0 gives 1. Without allFrames, only the first
    // frame is decoded.
    const UINT wanted =
        options.allFrames ? std::min<UINT>(count, static_cast<UINT>(std::max(options.limits.maxFrames, 1))) : 1;
    for (UINT i = 0; i < wanted; ++i) {
        ComRef<IWICBitmapFrameDecode> frame;
        Check(decoder->GetFrame(i, frame.Out()), name, "reading a frame");
        Picture picture = DecodeFrame(factory.Get(), frame.Get(), options.limits, name);
        // The canvas is sRGB: a phone's Display P3 or a camera's Adobe RGB is converted.
        // A JPEG's profile is read from its segments (wine's decoder hands out none).
        ConvertToSrgb(picture,
                      format_ == Format::Jpeg ? JpegIccProfile(data) : FrameProfile(factory.Get(), frame.Get()));
        result.push_back(std::move(picture));
    }
    // WIC hands out the rows as stored; a camera's EXIF (JPEG) or the first directory's
    // tag (TIFF) says how to hold them. Only the first picture is turned: the tag read
    // here is the first directory's.
    if (format_ == Format::Jpeg) result.front() = Upright(std::move(result.front()), JpegOrientation(data));
    // The orientation is read from the file's bytes, so it applies only to the first frame.
    if (format_ == Format::Tiff) result.front() = Upright(std::move(result.front()), ExifOrientation(data));
    return result;
}

Bytes WicCodec::Encode(const Picture& picture, const EncodeOptions& options) const
{
    // PNG is written by our own writer: WIC's encoder is zlib-class, several times slower
    // at the same size, and ignores the compression level.
    if (format_ == Format::Png) return WritePng(picture, options.pngCompression);
    // Formats other than PNG go through WIC from here on.
    const FormatInfo& info = Info(format_);
    const char* name = info.name;
    // DDS is rejected here, before its null container GUID could be dereferenced.
    if (!info.encodes) throw GfxError(std::string(name) + ": writing is not supported");
    if (picture.IsEmpty()) throw GfxError(std::string(name) + ": empty picture");
    // GIF stores width and height in 16 bits.
    if (format_ == Format::Gif && (picture.Width() > 0xFFFF || picture.Height() > 0xFFFF))
        throw GfxError("GIF: picture too large for the format");
    ComApartment com;
    const auto factory = Factory(name);

    ComRef<IStream> stream;
    // A null handle with TRUE asks COM to allocate a growing memory block that is freed when the
    // stream is released.
    Check(CreateStreamOnHGlobal(nullptr, TRUE, stream.Out()), name, "creating a stream");
    ComRef<IWICBitmapEncoder> encoder;
    Check(factory->CreateEncoder(*info.container, nullptr, encoder.Out()), name, "creating the encoder");
    // NoCache: the encoder writes straight to the stream.
    Check(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache), name, "starting the encoder");
    ComRef<IWICBitmapFrameEncode> frame;
    ComRef<IPropertyBag2> properties;
    // properties receives the encoder's option bag. It may be null, which is why the JPEG branch
    // tests it.
    Check(encoder->CreateNewFrame(frame.Out(), properties.Out()), name, "creating a frame");
    if (format_ == Format::Jpeg && properties) {
        PROPBAG2 option{};
        wchar_t quality[] = L"ImageQuality";
        option.pstrName = quality;
        option.dwType = PROPBAG2_TYPE_DATA;
        option.vt = VT_R4;
        VARIANT value;
        VariantInit(&value);
        value.vt = VT_R4;
        // Quality is clamped to 1..100 and mapped to WIC's 0..1 scale: 85 becomes 0.85.
        value.fltVal = static_cast<float>(std::clamp(options.jpegQuality, 1, 100)) / 100.0f;
        Check(properties->Write(1, &option, &value), name, "setting the quality");
    }
    // The frame must be initialised before its size, resolution, pixel format or pixels are set.
    Check(frame->Initialize(properties.Get()), name, "starting the frame");
    Check(frame->SetSize(static_cast<UINT>(picture.Width()), static_cast<UINT>(picture.Height())), name,
          "setting the size");
    // The result is not checked, so a resolution the encoder refuses does not fail the save.
    frame->SetResolution(picture.DpiX(), picture.DpiY());

    // A 1-bit picture is kept 1-bit only for TIFF and JPEG XR, since PNG has already returned.
    // JPEG and GIF get the 24-bit form.
    const bool blackWhite =
        picture.Format() == PixelFormat::BlackWhite1 && format_ != Format::Jpeg && format_ != Format::Gif;
    const Bgr24Source colour(picture);
    const Picture& source = blackWhite ? picture : *colour;
    // JPEG never gets alpha. Other formats get alpha only when some pixel is not opaque.
    const bool alpha = !blackWhite && format_ != Format::Jpeg && HasTransparency(source);

    // Declared here so that the pixels outlive WriteSource and both commits.
    std::vector<std::uint8_t> buffer;
    if (format_ == Format::Gif) {
        const IndexedPicture indexed = ToIndexed(source);
        std::vector<WICColor> colours;
        for (std::size_t i = 0; i < indexed.palette.size(); ++i) {
            const Bgr c = indexed.palette[i];
            // The transparent palette entry gets alpha 0 and every other entry 0xFF. Colours are
            // packed as ARGB.
            const WICColor a = static_cast<int>(i) == indexed.transparentIndex ? 0u : 0xFF000000u;
            colours.push_back(a | static_cast<WICColor>(c.r) << 16 | static_cast<WICColor>(c.g) << 8 | c.b);
        }
        ComRef<IWICPalette> palette;
        Check(factory->CreatePalette(palette.Out()), name, "creating the palette");
        Check(palette->InitializeCustom(colours.data(), static_cast<UINT>(colours.size())), name,
              "creating the palette");
        // The encoder may answer with a different format. Only 8-bit indexed matches the index
        // buffer, so any other answer fails the save.
        WICPixelFormatGUID wanted = GUID_WICPixelFormat8bppIndexed;
        Check(frame->SetPixelFormat(&wanted), name, "setting the pixel format");
        if (!IsEqualGUID(wanted, GUID_WICPixelFormat8bppIndexed))
            throw GfxError("GIF: the encoder refused 8-bit pixels");
        Check(frame->SetPalette(palette.Get()), name, "setting the palette");
        if (indexed.transparentIndex >= 0) {
            // The transparent index travels in the graphic control extension. Encoders
            // without a metadata writer (wine's) store the frame opaque.
            ComRef<IWICMetadataQueryWriter> metadata;
            if (SUCCEEDED(frame->GetMetadataQueryWriter(metadata.Out())) && metadata) {
                PROPVARIANT flag;
                PropVariantInit(&flag);
                flag.vt = VT_BOOL;
                flag.boolVal = VARIANT_TRUE;
                // The results of SetMetadataByName are not checked: if the flag or index is
                // refused, the frame is written opaque.
                metadata->SetMetadataByName(L"/grctlext/TransparencyFlag", &flag);
                PROPVARIANT index;
                PropVariantInit(&index);
                index.vt = VT_UI1;
                index.bVal = static_cast<UCHAR>(indexed.transparentIndex);
                metadata->SetMetadataByName(L"/grctlext/TransparentColorIndex", &index);
            }
        }
        // One byte per index with unpadded rows, so the stride is the width and the buffer size is
        // width·height.
        const UINT stride = static_cast<UINT>(source.Width());
        Check(frame->WritePixels(static_cast<UINT>(source.Height()), stride, static_cast<UINT>(indexed.indexes.size()),
                                 const_cast<BYTE*>(indexed.indexes.data())),
              name, "writing the pixels");
    } else {
        WICPixelFormatGUID wanted = blackWhite ? GUID_WICPixelFormatBlackWhite
                                    : alpha    ? GUID_WICPixelFormat32bppBGRA
                                               : GUID_WICPixelFormat24bppBGR;
        // The encoder answers with the format it will store; WriteSource converts to it.
        Check(frame->SetPixelFormat(&wanted), name, "setting the pixel format");
        const auto bitmap = SourceBitmap(factory.Get(), source, alpha, buffer, name);
        // A null rectangle writes the whole bitmap. The frame converts it to the format that
        // SetPixelFormat reported.
        Check(frame->WriteSource(bitmap.Get(), nullptr), name, "writing the pixels");
    }
    // The frame is committed before the encoder, and the stream is read only after both commits.
    Check(frame->Commit(), name, "finishing the frame");
    Check(encoder->Commit(), name, "finishing the file");
    return StreamBytes(stream.Get(), name);
}

} // namespace ix::gfx::codecs
