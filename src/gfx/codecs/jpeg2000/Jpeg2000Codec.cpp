#include "gfx/codecs/jpeg2000/Jpeg2000Codec.h"

#include "base/UniqueHandle.h"
#include "gfx/GfxError.h"
#include "gfx/codecs/CieLab.h"
#include "gfx/codecs/ColourProfile.h"
#include "gfx/codecs/DecodeSupport.h"
#include "gfx/codecs/jpeg2000/Jpeg2000Header.h"

#include <openjpeg.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace ix::gfx::codecs {

namespace {

constexpr const char* kName = "JPEG 2000";

// Bytes read from or written to memory through OpenJPEG's stream callbacks.
struct MemoryStream {
    ByteView input;
    Bytes* output = nullptr;
    std::size_t position = 0;
};

OPJ_SIZE_T Read(void* buffer, OPJ_SIZE_T bytes, void* user)
{
    auto* s = static_cast<MemoryStream*>(user);
    if (s->position >= s->input.size()) return static_cast<OPJ_SIZE_T>(-1);
    const std::size_t n = std::min<std::size_t>(bytes, s->input.size() - s->position);
    std::memcpy(buffer, s->input.data() + s->position, n);
    s->position += n;
    return n;
}

OPJ_SIZE_T Write(void* buffer, OPJ_SIZE_T bytes, void* user)
{
    auto* s = static_cast<MemoryStream*>(user);
    if (s->output->size() < s->position + bytes) s->output->resize(s->position + bytes);
    std::memcpy(s->output->data() + s->position, buffer, bytes);
    s->position += bytes;
    return bytes;
}

std::size_t Length(const MemoryStream& s) { return s.output ? s.output->size() : s.input.size(); }

OPJ_OFF_T Skip(OPJ_OFF_T bytes, void* user)
{
    auto* s = static_cast<MemoryStream*>(user);
    const auto target = static_cast<std::int64_t>(s->position) + bytes;
    if (target < 0) return -1;
    if (!s->output && static_cast<std::uint64_t>(target) > s->input.size()) {
        const auto skipped = static_cast<OPJ_OFF_T>(s->input.size() - s->position);
        s->position = s->input.size();
        return skipped;
    }
    s->position = static_cast<std::size_t>(target);
    return bytes;
}

OPJ_BOOL Seek(OPJ_OFF_T offset, void* user)
{
    auto* s = static_cast<MemoryStream*>(user);
    if (offset < 0 || (!s->output && static_cast<std::uint64_t>(offset) > Length(*s))) return OPJ_FALSE;
    s->position = static_cast<std::size_t>(offset);
    return OPJ_TRUE;
}

// The first error OpenJPEG reports, for the GfxError text (its messages end in a line
// break, which a text shown in one line must not carry).
void OnError(const char* message, void* user)
{
    auto* text = static_cast<std::string*>(user);
    if (!text->empty()) return;
    text->assign(message ? message : "");
    while (!text->empty() && std::isspace(static_cast<unsigned char>(text->back()))) text->pop_back();
    if (text->empty()) text->assign("error");
}
void OnQuiet(const char*, void*) {}

using Stream = base::UniqueHandle<opj_stream_t, opj_stream_destroy>;
using CodecHandle = base::UniqueHandle<opj_codec_t, opj_destroy_codec>;
using Image = base::UniqueHandle<opj_image_t, opj_image_destroy>;

Stream MakeStream(MemoryStream& memory, bool input)
{
    Stream stream(opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, input ? OPJ_TRUE : OPJ_FALSE));
    if (!stream) throw GfxError("JPEG 2000: out of memory");
    opj_stream_set_user_data(stream.get(), &memory, nullptr);
    opj_stream_set_user_data_length(stream.get(), Length(memory));
    if (input)
        opj_stream_set_read_function(stream.get(), Read);
    else
        opj_stream_set_write_function(stream.get(), Write);
    opj_stream_set_skip_function(stream.get(), Skip);
    opj_stream_set_seek_function(stream.get(), Seek);
    return stream;
}

void Handlers(opj_codec_t* codec, std::string& error)
{
    opj_set_error_handler(codec, OnError, &error);
    opj_set_warning_handler(codec, OnQuiet, nullptr);
    opj_set_info_handler(codec, OnQuiet, nullptr);
}

[[noreturn]] void Fail(const std::string& error)
{
    throw GfxError(std::string(kName) + ": " + (error.empty() ? "cannot decode" : error));
}

// A component's position for picture pixel x (or y). A component may be subsampled
// (dx > 1) and starts on the reference grid where its first sample lies, at
// ceil(image origin / dx), which need not be the image's origin: the sample covering grid
// position X is X / dx less that start. Pixels before the first sample take the first.
std::uint32_t SampleIndex(std::uint32_t imageOrigin, int pixel, std::uint32_t step, std::uint32_t componentOrigin,
                          std::uint32_t size)
{
    const std::int64_t grid = static_cast<std::int64_t>(imageOrigin) + pixel;
    const std::int64_t index = grid / std::max(step, 1u) - componentOrigin;
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(index, 0, static_cast<std::int64_t>(size) - 1));
}

// A component's sample at picture pixel x, y, unsigned (signed ones moved up by half
// their range) and limited to its precision.
std::int64_t RawSample(const opj_image_t& image, const opj_image_comp_t& c, int x, int y)
{
    const std::uint32_t cx = SampleIndex(image.x0, x, c.dx, c.x0, c.w);
    const std::uint32_t cy = SampleIndex(image.y0, y, c.dy, c.y0, c.h);
    std::int64_t v = c.data[static_cast<std::size_t>(cy) * c.w + cx];
    if (c.sgnd) v += std::int64_t{1} << (c.prec - 1);
    return std::clamp<std::int64_t>(v, 0, (std::int64_t{1} << c.prec) - 1);
}

std::int64_t Top(const opj_image_comp_t& c) { return (std::int64_t{1} << c.prec) - 1; }

// The same scaled to 0..255.
std::uint8_t Sample(const opj_image_t& image, const opj_image_comp_t& c, int x, int y)
{
    return static_cast<std::uint8_t>(RawSample(image, c, x, y) * 255 / Top(c));
}

// The unit fraction of a component's sample, 0..1.
double Fraction(const opj_image_t& image, const opj_image_comp_t& c, int x, int y)
{
    return static_cast<double>(RawSample(image, c, x, y)) / static_cast<double>(Top(c));
}

Bgr FromYcc(int yy, int cb, int cr)
{
    const auto clamp = [](double v) { return static_cast<std::uint8_t>(std::clamp(v + 0.5, 0.0, 255.0)); };
    return Bgr{clamp(yy + 1.772 * (cb - 128)), clamp(yy - 0.344136 * (cb - 128) - 0.714136 * (cr - 128)),
               clamp(yy + 1.402 * (cr - 128))};
}

// e-sYCC (IEC 61966-2-1 Amendment 1): YCC of extended range, its chroma centred on half
// the range of the luma's precision.
Bgr FromExtendedYcc(std::int64_t yy, std::int64_t cb, std::int64_t cr, std::uint32_t prec)
{
    const double top = static_cast<double>((std::int64_t{1} << prec) - 1);
    const auto level = [top](double v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, top) * 255 / top));
    };
    const double y = static_cast<double>(yy);
    const double b = static_cast<double>(cb - (std::int64_t{1} << (prec - 1)));
    const double r = static_cast<double>(cr - (std::int64_t{1} << (prec - 1)));
    return Bgr{level(0.999823 * y + 1.77204 * b - 0.000008 * r), level(1.0003 * y - 0.344125 * b - 0.7141128 * r),
               level(y - 0.0000368 * b + 1.40199 * r)};
}

Bgr FromCmyk(double c, double m, double y, double k)
{
    const auto level = [k](double v) { return static_cast<std::uint8_t>(std::lround((1 - v) * (1 - k) * 255)); };
    return Bgr{level(y), level(m), level(c)};
}

enum class ColourModel { Grey, Rgb, Ycc, ExtendedYcc, Cmyk, Lab };

// OpenJPEG hands a JP2 file's CIELab colour box ('colr') over as a "profile" of no
// length: nine 32-bit words, the enumerated colour space (14), a "DEF" tag when the
// ranges and offsets are the defaults, then range and offset of L*, a* and b* and the
// illuminant.
struct LabSpecification {
    double rangeL = 100, offsetL = 0, rangeA = 170, offsetA = 0, rangeB = 200, offsetB = 0;
};

std::optional<LabSpecification> LabOf(const opj_image_t& image)
{
    constexpr std::uint32_t kCieLab = 14, kDefaults = 0x44454600; // "DEF"
    if (!image.icc_profile_buf || image.icc_profile_len != 0 || image.numcomps < 3) return std::nullopt;
    std::array<std::uint32_t, 9> words{};
    std::memcpy(words.data(), image.icc_profile_buf, sizeof words);
    if (words[0] != kCieLab) return std::nullopt;
    LabSpecification lab;
    const auto power = [](std::uint32_t prec) { return std::ldexp(1.0, static_cast<int>(prec)); };
    if (words[1] == kDefaults) {
        lab.offsetA = power(image.comps[1].prec - 1);
        lab.offsetB = power(image.comps[2].prec - 2) + power(image.comps[2].prec - 3);
    } else {
        lab = {double(words[2]), double(words[3]), double(words[4]),
               double(words[5]), double(words[6]), double(words[7])};
    }
    return lab;
}

ColourModel ModelOf(const opj_image_t& image)
{
    const std::uint32_t n = image.numcomps;
    if (n < 3) return ColourModel::Grey;
    if (LabOf(image)) return ColourModel::Lab;
    switch (image.color_space) {
    case OPJ_CLRSPC_SYCC: return ColourModel::Ycc;
    case OPJ_CLRSPC_EYCC: return ColourModel::ExtendedYcc;
    case OPJ_CLRSPC_CMYK: return n >= 4 ? ColourModel::Cmyk : ColourModel::Rgb;
    default: break;
    }
    // Three components of which the second is subsampled more coarsely than the first:
    // chroma, as in a bare code stream (which names no colour space) of YCC samples, as
    // OpenJPEG's own tools read them. Components subsampled alike are no such sign.
    const opj_image_comp_t* c = image.comps;
    if (n == 3 && (c[1].dx > c[0].dx || c[1].dy > c[0].dy)) return ColourModel::Ycc;
    return ColourModel::Rgb;
}

// The value of a Lab component on its own scale: range × sample / top − range × offset / top.
double LabValue(double fraction, double range, double offset, std::uint32_t prec)
{
    return range * fraction - range * offset / (std::ldexp(1.0, static_cast<int>(prec)) - 1);
}

Picture ToPicture(const opj_image_t& image, const DecodeLimits& limits)
{
    const std::int64_t width = static_cast<std::int64_t>(image.x1) - image.x0;
    const std::int64_t height = static_cast<std::int64_t>(image.y1) - image.y0;
    const std::uint32_t n = image.numcomps;
    if (n == 0) Fail("no components");
    for (std::uint32_t i = 0; i < n; ++i) {
        const opj_image_comp_t& c = image.comps[i];
        if (!c.data || c.w == 0 || c.h == 0 || c.prec < 1 || c.prec > 31) Fail("bad component");
    }
    const ColourModel model = ModelOf(image);
    const std::uint32_t colours = model == ColourModel::Grey ? 1 : model == ColourModel::Cmyk ? 4 : 3;
    const bool alpha = n > colours;
    const std::optional<LabSpecification> lab = LabOf(image);
    Picture picture = NewPicture(width, height, PixelFormat::Bgr24, limits, kName);
    if (alpha) picture.EnsureAlpha(255);
    const opj_image_comp_t* c = image.comps;
    for (int y = 0; y < picture.Height(); ++y) {
        Bgr* row = picture.BgrRow(y);
        const auto eight = [&](int i, int x) { return Sample(image, c[i], x, y); };
        const auto unit = [&](int i, int x) { return Fraction(image, c[i], x, y); };
        for (int x = 0; x < picture.Width(); ++x) {
            switch (model) {
            case ColourModel::Grey: row[x] = Bgr{eight(0, x), eight(0, x), eight(0, x)}; break;
            case ColourModel::Rgb: row[x] = Bgr{eight(2, x), eight(1, x), eight(0, x)}; break;
            case ColourModel::Ycc: row[x] = FromYcc(eight(0, x), eight(1, x), eight(2, x)); break;
            case ColourModel::ExtendedYcc:
                row[x] = FromExtendedYcc(RawSample(image, c[0], x, y), RawSample(image, c[1], x, y),
                                         RawSample(image, c[2], x, y), c[0].prec);
                break;
            case ColourModel::Cmyk: row[x] = FromCmyk(unit(0, x), unit(1, x), unit(2, x), unit(3, x)); break;
            case ColourModel::Lab:
                row[x] = LabToBgr(LabValue(unit(0, x), lab->rangeL, lab->offsetL, c[0].prec),
                                  LabValue(unit(1, x), lab->rangeA, lab->offsetA, c[1].prec),
                                  LabValue(unit(2, x), lab->rangeB, lab->offsetB, c[2].prec));
                break;
            }
            if (alpha) picture.AlphaRow(y)[x] = eight(static_cast<int>(colours), x);
        }
    }
    return picture;
}

} // namespace

std::span<const std::string_view> Jpeg2000Codec::Extensions() const
{
    static constexpr std::array<std::string_view, 1> kJp2{".jp2"};
    static constexpr std::array<std::string_view, 3> kJ2k{".j2k", ".jpc", ".j2c"};
    return container_ ? std::span<const std::string_view>(kJp2) : std::span<const std::string_view>(kJ2k);
}

bool Jpeg2000Codec::Matches(ByteView data) const
{
    static constexpr std::array<std::uint8_t, 12> kJp2{0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
    static constexpr std::array<std::uint8_t, 4> kJ2k{0xFF, 0x4F, 0xFF, 0x51};
    if (container_) return data.size() >= kJp2.size() && std::equal(kJp2.begin(), kJp2.end(), data.begin());
    return data.size() >= kJ2k.size() && std::equal(kJ2k.begin(), kJ2k.end(), data.begin());
}

namespace {

// The decoded image of a code stream (or a JP2 file).
Image DecodeImage(ByteView data, bool container, const DecodeLimits& limits)
{
    // OpenJPEG allocates for the declared tiling while reading the header: check first. A
    // code stream must open with its size marker, so a file without one is refused here.
    const auto declared = ReadJpeg2000Size(data, container);
    if (!declared) Fail("no image and tile size marker");
    CheckJpeg2000Work(*declared, limits);
    MemoryStream memory{data, nullptr, 0};
    Stream stream = MakeStream(memory, true);
    CodecHandle codec(opj_create_decompress(container ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K));
    if (!codec) Fail("out of memory");
    std::string error;
    Handlers(codec.get(), error);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    if (!opj_setup_decoder(codec.get(), &parameters)) Fail(error);
    opj_image_t* raw = nullptr;
    if (!opj_read_header(stream.get(), codec.get(), &raw)) {
        opj_image_destroy(raw);
        Fail(error);
    }
    Image image(raw);
    // The declared size decides what OpenJPEG will allocate: check it first.
    CheckDimensions(static_cast<std::int64_t>(image->x1) - image->x0, static_cast<std::int64_t>(image->y1) - image->y0,
                    limits, kName);
    if (image->numcomps > 16) Fail("too many components");
    if (!opj_decode(codec.get(), stream.get(), image.get()) || !opj_end_decompress(codec.get(), stream.get()))
        Fail(error);
    return image;
}

} // namespace

std::vector<Picture> Jpeg2000Codec::Decode(ByteView data, const DecodeOptions& options) const
{
    const Image image = DecodeImage(data, container_, options.limits);
    std::vector<Picture> result;
    result.push_back(ToPicture(*image, options.limits));
    // A JP2 colour box may name its colours by an ICC profile (methods 2 and 3), which
    // OpenJPEG hands over with its length (the CIELab box comes without one). The profile
    // describes the components as stored, so only RGB samples taken as they are get it.
    if (image->icc_profile_buf && image->icc_profile_len > 0 && ModelOf(*image) == ColourModel::Rgb)
        ConvertToSrgb(result.front(), ByteView(image->icc_profile_buf, image->icc_profile_len));
    return result;
}

SampleImage DecodeJpeg2000Samples(ByteView data, const DecodeLimits& limits)
{
    const bool container = Jpeg2000Codec(true).Matches(data);
    const Image image = DecodeImage(data, container, limits);
    const std::uint32_t n = image->numcomps;
    if (n == 0 || n > 4) Fail("unsupported component count");
    SampleImage out;
    out.width = static_cast<int>(image->x1 - image->x0);
    out.height = static_cast<int>(image->y1 - image->y0);
    out.components = static_cast<int>(n);
    out.precision = static_cast<int>(image->comps[0].prec);
    for (std::uint32_t i = 0; i < n; ++i) {
        const opj_image_comp_t& c = image->comps[i];
        if (!c.data || c.dx != 1 || c.dy != 1 || c.w != static_cast<OPJ_UINT32>(out.width) ||
            c.h != static_cast<OPJ_UINT32>(out.height) || c.prec < 1 || c.prec > 16)
            Fail("unsupported component layout");
    }
    const std::size_t pixels =
        CheckedProduct(static_cast<std::uint64_t>(out.width), static_cast<std::uint64_t>(out.height), kName);
    out.samples.resize(CheckedProduct(pixels, n, kName));
    for (std::uint32_t i = 0; i < n; ++i) {
        const opj_image_comp_t& c = image->comps[i];
        const std::int64_t top = (std::int64_t{1} << c.prec) - 1;
        for (std::size_t p = 0; p < pixels; ++p) {
            const std::int64_t v = c.data[p];
            // Signed samples keep their two's complement bits; unsigned ones are clamped.
            out.samples[p * n + i] = static_cast<std::uint16_t>(c.sgnd ? v & top : std::clamp<std::int64_t>(v, 0, top));
        }
    }
    return out;
}

Bytes Jpeg2000Codec::Encode(const Picture& source, const EncodeOptions&) const
{
    if (source.IsEmpty()) throw GfxError("JPEG 2000: empty picture");
    const Bgr24Source picture(source);
    const bool alpha = HasTransparency(*picture);
    const int w = picture->Width(), h = picture->Height();
    const std::uint32_t n = alpha ? 4 : 3;
    std::array<opj_image_cmptparm_t, 4> parts{};
    for (auto& p : parts) {
        p.dx = p.dy = 1;
        p.w = static_cast<OPJ_UINT32>(w);
        p.h = static_cast<OPJ_UINT32>(h);
        p.prec = 8;
        p.sgnd = 0;
    }
    Image image(opj_image_create(n, parts.data(), OPJ_CLRSPC_SRGB));
    if (!image) throw GfxError("JPEG 2000: out of memory");
    image->x1 = static_cast<OPJ_UINT32>(w);
    image->y1 = static_cast<OPJ_UINT32>(h);
    if (alpha) image->comps[3].alpha = 1;
    for (int y = 0; y < h; ++y) {
        const Bgr* row = picture->BgrRow(y);
        const std::uint8_t* a = alpha ? picture->AlphaRow(y) : nullptr;
        const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        for (int x = 0; x < w; ++x) {
            image->comps[0].data[at + static_cast<std::size_t>(x)] = row[x].r;
            image->comps[1].data[at + static_cast<std::size_t>(x)] = row[x].g;
            image->comps[2].data[at + static_cast<std::size_t>(x)] = row[x].b;
            if (a) image->comps[3].data[at + static_cast<std::size_t>(x)] = a[x];
        }
    }
    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    parameters.tcp_numlayers = 1;
    parameters.tcp_rates[0] = 0; // lossless
    parameters.cp_disto_alloc = 1;
    // Each resolution level halves the picture: small pictures get fewer levels.
    int levels = 1;
    while (levels < 6 && (std::min(w, h) >> levels) > 0) ++levels;
    parameters.numresolution = levels;
    parameters.tcp_mct = 1;

    CodecHandle codec(opj_create_compress(container_ ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K));
    if (!codec) throw GfxError("JPEG 2000: out of memory");
    std::string error;
    Handlers(codec.get(), error);
    if (!opj_setup_encoder(codec.get(), &parameters, image.get())) Fail(error);
    Bytes out;
    MemoryStream memory{{}, &out, 0};
    Stream stream = MakeStream(memory, false);
    if (!opj_start_compress(codec.get(), image.get(), stream.get()) || !opj_encode(codec.get(), stream.get()) ||
        !opj_end_compress(codec.get(), stream.get()))
        Fail(error);
    return out;
}

} // namespace ix::gfx::codecs
