// Codec.<FORMAT>.<Save|Load>: a 4000 × 3000 24-bit picture encoded to and decoded from
// memory, ours beside the same done directly with the library (libpng, libjpeg-turbo,
// libtiff; for BMP, the header and rows written and read by hand). Both sides use the
// same settings: PNG level 6 with libpng's default filters (ours compresses with
// libdeflate, libpng with zlib; each save reports its file size as "bytes"), JPEG quality 90 with
// libjpeg's defaults, TIFF LZW in libtiff's default strips, BMP 24-bit bottom-up. The
// direct loaders allocate their own pixel buffer, as ours allocates a Picture.
#include "gfx/codecs/Codecs.h"

#include <benchmark/benchmark.h>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <cstring>
#include <vector>

using namespace ix::gfx;
using namespace ix::gfx::codecs;

namespace {

// Every format's rows, ours and the libraries', use this one size.
constexpr Size kSize{4000, 3000};

// Smooth gradients with a little texture, so that compressors work as on a photograph.
const Picture& Photo()
{
    // Built once. The LCG advances noise mod 2³², and its top 3 bits give n in 0..7, added to blue
    // and red; green has no noise. The sequence advances in row-major order, so every run produces
    // the same picture, and each channel wraps with & 0xFF.
    static const Picture p = [] {
        Picture pic(kSize);
        std::uint32_t noise = 1;
        for (int y = 0; y < kSize.height; ++y) {
            Bgr* row = pic.BgrRow(y);
            for (int x = 0; x < kSize.width; ++x) {
                noise = noise * 1664525u + 1013904223u;
                const int n = static_cast<int>(noise >> 29);
                row[x] = Bgr{static_cast<std::uint8_t>((x / 16 + n) & 0xFF),
                             static_cast<std::uint8_t>((y / 12 + x / 40) & 0xFF),
                             static_cast<std::uint8_t>(((x + y) / 28 + n) & 0xFF)};
            }
        }
        return pic;
    }();
    return p;
}

// Encodes the photo once per file name and keeps the bytes, so load rows time only decoding. The
// lookup is a linear search over at most four entries.
const Bytes& Encoded(const char* name)
{
    static std::vector<std::pair<std::string, Bytes>> cache;
    for (auto& [n, b] : cache)
        if (n == name) return b;
    cache.emplace_back(name, *EncodePicture(name, Photo()));
    return cache.back().second;
}

// The timed encode includes allocating the output. "bytes" reports the size from the last
// iteration, or 0 if none ran.
void SaveOurs(benchmark::State& state, const char* name)
{
    const Picture& p = Photo();
    std::size_t size = 0;
    for (auto _ : state) {
        auto bytes = EncodePicture(name, p);
        benchmark::DoNotOptimize(bytes->data());
        size = bytes->size();
    }
    state.counters["bytes"] = static_cast<double>(size);
}

void LoadOurs(benchmark::State& state, const char* name)
{
    // Fetched before the loop, so the one-time encode in Encoded stays outside the timing.
    const Bytes& bytes = Encoded(name);
    for (auto _ : state) {
        auto picture = DecodePicture(bytes);
        benchmark::DoNotOptimize(picture->Row(0));
    }
}

// ---- libpng directly
void PngWrite(png_structp png, png_bytep data, png_size_t n)
{
    // Appends each block libpng hands over to the Bytes given to png_set_write_fn. PngFlush does
    // nothing because the output is memory.
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}
void PngFlush(png_structp) {}

void PngSaveDirect(benchmark::State& state)
{
    const Picture& p = Photo();
    // The row pointers into the shared photo are built once, outside timing. png_write_image takes
    // non-const pointers, hence the const_cast.
    std::vector<png_bytep> rows(static_cast<std::size_t>(p.Height()));
    for (int y = 0; y < p.Height(); ++y) rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(p.Row(y));
    std::size_t size = 0;
    for (auto _ : state) {
        Bytes out;
        // The structs are created and destroyed inside the loop, so libpng's setup is timed, as
        // ours is.
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        // libpng longjmps back here on an error, and the row is then marked failed.
        if (setjmp(png_jmpbuf(png))) state.SkipWithError("libpng failed");
        png_set_write_fn(png, &out, PngWrite, PngFlush);
        png_set_IHDR(png, info, static_cast<png_uint_32>(p.Width()), static_cast<png_uint_32>(p.Height()), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_compression_level(png, 6);
        png_write_info(png, info);
        // Input rows are BGR like our Picture, so libpng is told to swap them to PNG's RGB as it
        // writes.
        png_set_bgr(png);
        png_write_image(png, rows.data());
        png_write_end(png, info);
        png_destroy_write_struct(&png, &info);
        benchmark::DoNotOptimize(out.data());
        size = out.size();
    }
    state.counters["bytes"] = static_cast<double>(size);
}

// Read cursor into the cached PNG bytes. PngRead copies n bytes from pos and advances it.
struct PngSource {
    const Bytes* bytes;
    std::size_t pos;
};
void PngRead(png_structp png, png_bytep out, png_size_t n)
{
    auto* s = static_cast<PngSource*>(png_get_io_ptr(png));
    std::memcpy(out, s->bytes->data() + s->pos, n);
    s->pos += n;
}

void PngLoadDirect(benchmark::State& state)
{
    const Bytes& bytes = Encoded("a.png");
    for (auto _ : state) {
        PngSource src{&bytes, 0};
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        if (setjmp(png_jmpbuf(png))) state.SkipWithError("libpng failed");
        png_set_read_fn(png, &src, PngRead);
        png_read_info(png, info);
        png_set_bgr(png);
        // After png_set_bgr, update_info makes png_get_rowbytes reflect the output format: 4000 ·
        // 3 = 12000 bytes.
        png_read_update_info(png, info);
        const std::size_t rowBytes = png_get_rowbytes(png, info);
        const png_uint_32 h = png_get_image_height(png, info);
        std::vector<std::uint8_t> pixels(rowBytes * h);
        std::vector<png_bytep> rows(h);
        for (png_uint_32 y = 0; y < h; ++y) rows[y] = pixels.data() + y * rowBytes;
        png_read_image(png, rows.data());
        png_read_end(png, nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        benchmark::DoNotOptimize(pixels.data());
    }
}

// ---- libjpeg-turbo directly
void JpegSaveDirect(benchmark::State& state)
{
    const Picture& p = Photo();
    for (auto _ : state) {
        // Zero-initialised and rebuilt every iteration. libjpeg's standard error manager handles
        // errors.
        jpeg_compress_struct c{};
        jpeg_error_mgr err{};
        c.err = jpeg_std_error(&err);
        jpeg_create_compress(&c);
        unsigned char* buffer = nullptr;
        unsigned long size = 0;
        // libjpeg allocates and grows buffer itself and sets size when compression finishes. It is
        // released with std::free after the copy below.
        jpeg_mem_dest(&c, &buffer, &size);
        c.image_width = static_cast<JDIMENSION>(p.Width());
        c.image_height = static_cast<JDIMENSION>(p.Height());
        c.input_components = 3;
        // libjpeg-turbo's BGR input takes our rows without a swap. It must be set before
        // jpeg_set_defaults, which chooses settings from in_color_space.
        c.in_color_space = JCS_EXT_BGR;
        jpeg_set_defaults(&c);
        // TRUE limits the quantisation tables to baseline values.
        jpeg_set_quality(&c, 90, TRUE);
        jpeg_start_compress(&c, TRUE);
        while (c.next_scanline < c.image_height) {
            JSAMPROW row = const_cast<JSAMPROW>(p.Row(static_cast<int>(c.next_scanline)));
            jpeg_write_scanlines(&c, &row, 1);
        }
        jpeg_finish_compress(&c);
        jpeg_destroy_compress(&c);
        Bytes out(buffer, buffer + size); // ours hands back a vector too
        std::free(buffer);
        benchmark::DoNotOptimize(out.data());
    }
}

void JpegLoadDirect(benchmark::State& state)
{
    const Bytes& bytes = Encoded("a.jpg");
    for (auto _ : state) {
        jpeg_decompress_struct d{};
        jpeg_error_mgr err{};
        d.err = jpeg_std_error(&err);
        jpeg_create_decompress(&d);
        jpeg_mem_src(&d, bytes.data(), static_cast<unsigned long>(bytes.size()));
        jpeg_read_header(&d, TRUE);
        // Set after the header is read and before decompression starts, so the decoder writes BGR
        // rows directly.
        d.out_color_space = JCS_EXT_BGR;
        jpeg_start_decompress(&d);
        const std::size_t stride = static_cast<std::size_t>(d.output_width) * 3;
        std::vector<std::uint8_t> pixels(stride * d.output_height);
        while (d.output_scanline < d.output_height) {
            JSAMPROW row = pixels.data() + d.output_scanline * stride;
            jpeg_read_scanlines(&d, &row, 1);
        }
        jpeg_finish_decompress(&d);
        jpeg_destroy_decompress(&d);
        benchmark::DoNotOptimize(pixels.data());
    }
}

// ---- libtiff directly (memory file)
struct TiffMemory {
    Bytes* out = nullptr;
    const Bytes* in = nullptr;
    toff_t pos = 0;
};
tmsize_t TRead(thandle_t h, void* buf, tmsize_t n)
{
    auto* m = static_cast<TiffMemory*>(h);
    const Bytes& b = m->in ? *m->in : *m->out;
    // take = min(n, size − min(pos, size)). For example, size 100, pos 90 and n 20 give 10, and a
    // pos past the end gives 0.
    const auto take =
        static_cast<tmsize_t>(std::min<toff_t>(static_cast<toff_t>(n), b.size() - std::min<toff_t>(m->pos, b.size())));
    std::memcpy(buf, b.data() + m->pos, static_cast<std::size_t>(take));
    m->pos += static_cast<toff_t>(take);
    return take;
}
tmsize_t TWrite(thandle_t h, void* buf, tmsize_t n)
{
    auto* m = static_cast<TiffMemory*>(h);
    // Grows the buffer only when the write goes past the end. libtiff can seek back and rewrite
    // earlier bytes in place; a gap left by a seek past the end is zero-filled by resize.
    if (m->pos + static_cast<toff_t>(n) > m->out->size()) m->out->resize(m->pos + static_cast<toff_t>(n));
    std::memcpy(m->out->data() + m->pos, buf, static_cast<std::size_t>(n));
    m->pos += static_cast<toff_t>(n);
    return n;
}
toff_t TSeek(thandle_t h, toff_t off, int whence)
{
    auto* m = static_cast<TiffMemory*>(h);
    const toff_t size = m->in ? m->in->size() : m->out->size();
    // Any whence other than SEEK_CUR or SEEK_END is treated as an absolute offset.
    m->pos = whence == SEEK_CUR ? m->pos + off : whence == SEEK_END ? size + off : off;
    return m->pos;
}
int TClose(thandle_t) { return 0; }
toff_t TSize(thandle_t h)
{
    auto* m = static_cast<TiffMemory*>(h);
    return m->in ? m->in->size() : m->out->size();
}
// Returning 0 reports that nothing is mapped, so libtiff reads through TRead.
int TMap(thandle_t, void**, toff_t*) { return 0; }
void TUnmap(thandle_t, void*, toff_t) {}

void TiffSaveDirect(benchmark::State& state)
{
    const Picture& p = Photo();
    // One row's RGB bytes, allocated once and reused by every row and iteration.
    std::vector<std::uint8_t> line(static_cast<std::size_t>(p.Width()) * 3);
    for (auto _ : state) {
        Bytes out;
        TiffMemory m;
        m.out = &out;
        TIFF* t = TIFFClientOpen("bench", "w", &m, TRead, TWrite, TSeek, TClose, TSize, TMap, TUnmap);
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(p.Width()));
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(p.Height()));
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        // Set after the width and sample tags, because libtiff's default strip size depends on
        // them.
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
        for (int y = 0; y < p.Height(); ++y) {
            const Bgr* row = p.BgrRow(y);
            for (int x = 0; x < p.Width(); ++x) { // TIFF stores RGB: the swap any BGR caller pays
                line[static_cast<std::size_t>(3 * x)] = row[x].r;
                line[static_cast<std::size_t>(3 * x + 1)] = row[x].g;
                line[static_cast<std::size_t>(3 * x + 2)] = row[x].b;
            }
            TIFFWriteScanline(t, line.data(), static_cast<std::uint32_t>(y), 0);
        }
        // Writes the directory. TIFFClose then flushes the file into out.
        TIFFWriteDirectory(t);
        TIFFClose(t);
        benchmark::DoNotOptimize(out.data());
    }
}

void TiffLoadDirect(benchmark::State& state)
{
    const Bytes& bytes = Encoded("a.tif");
    for (auto _ : state) {
        TiffMemory m;
        m.in = &bytes;
        // In the mode "rm", m stops libtiff from memory-mapping the file.
        TIFF* t = TIFFClientOpen("bench", "rm", &m, TRead, TWrite, TSeek, TClose, TSize, TMap, TUnmap);
        std::uint32_t w = 0, h = 0;
        TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
        TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * 3 * h);
        // TIFFScanlineSize is one decoded row: 4000 · 3 = 12000 bytes. The copy below swaps RGB
        // back to BGR, the order ours produces.
        std::vector<std::uint8_t> line(static_cast<std::size_t>(TIFFScanlineSize(t)));
        for (std::uint32_t y = 0; y < h; ++y) {
            TIFFReadScanline(t, line.data(), y, 0);
            std::uint8_t* dst = pixels.data() + static_cast<std::size_t>(y) * w * 3;
            for (std::uint32_t x = 0; x < w; ++x) {
                dst[3 * x] = line[3 * x + 2];
                dst[3 * x + 1] = line[3 * x + 1];
                dst[3 * x + 2] = line[3 * x];
            }
        }
        TIFFClose(t);
        benchmark::DoNotOptimize(pixels.data());
    }
}

// ---- BMP by hand: header and bottom-up padded rows
void BmpSaveDirect(benchmark::State& state)
{
    const Picture& p = Photo();
    // Rows are padded to a multiple of 4 bytes: 4000 · 3 = 12000 stays 12000, while width 1001
    // gives 3003 → 3004.
    const std::size_t stride = (static_cast<std::size_t>(p.Width()) * 3 + 3) & ~std::size_t{3};
    for (auto _ : state) {
        // 54 bytes is the 14-byte file header plus the 40-byte info header. Zero-filling leaves
        // compression, image size, resolution and palette fields at 0.
        Bytes out(54 + stride * static_cast<std::size_t>(p.Height()), 0);
        out[0] = 'B';
        out[1] = 'M';
        const auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(out.data() + at, &v, 4); };
        put32(2, static_cast<std::uint32_t>(out.size()));
        put32(10, 54);
        put32(14, 40);
        put32(18, static_cast<std::uint32_t>(p.Width()));
        // A positive height marks the rows as stored bottom-up.
        put32(22, static_cast<std::uint32_t>(p.Height()));
        out[26] = 1;
        out[28] = 24;
        // Picture row y goes to file row h − 1 − y, so the top row is stored last.
        for (int y = 0; y < p.Height(); ++y)
            std::memcpy(out.data() + 54 + static_cast<std::size_t>(p.Height() - 1 - y) * stride, p.Row(y),
                        static_cast<std::size_t>(p.Width()) * 3);
        benchmark::DoNotOptimize(out.data());
    }
}

// Reads only the pixel offset, width and height from the header, assuming a positive height and 24
// bits. It unpads the rows into a tightly packed, top-down buffer.
void BmpLoadDirect(benchmark::State& state)
{
    const Bytes& bytes = Encoded("a.bmp");
    for (auto _ : state) {
        std::int32_t w = 0, h = 0;
        std::uint32_t offset = 0;
        std::memcpy(&offset, bytes.data() + 10, 4);
        std::memcpy(&w, bytes.data() + 18, 4);
        std::memcpy(&h, bytes.data() + 22, 4);
        const std::size_t stride = (static_cast<std::size_t>(w) * 3 + 3) & ~std::size_t{3};
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * 3 * static_cast<std::size_t>(h));
        for (std::int32_t y = 0; y < h; ++y)
            std::memcpy(pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 3,
                        bytes.data() + offset + static_cast<std::size_t>(h - 1 - y) * stride,
                        static_cast<std::size_t>(w) * 3);
        benchmark::DoNotOptimize(pixels.data());
    }
}

// Registers four rows per format: Save and Load for ours, each passed the file name as an extra
// argument, and for the library. These rows report CPU time, not real time.
void Register(const char* format, const char* file, const char* library, void (*saveDirect)(benchmark::State&),
              void (*loadDirect)(benchmark::State&))
{
    const std::string base = std::string("Codec.") + format;
    benchmark::RegisterBenchmark((base + ".Save/ours").c_str(), SaveOurs, file)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((base + ".Save/" + library).c_str(), saveDirect)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((base + ".Load/ours").c_str(), LoadOurs, file)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((base + ".Load/" + library).c_str(), loadDirect)->Unit(benchmark::kMillisecond);
}

// Namespace-scope initialisation runs before main calls benchmark::Initialize, so all 16 rows
// already exist then. The value itself is unused.
const int kRegistered = [] {
    Register("PNG", "a.png", "libpng", PngSaveDirect, PngLoadDirect);
    Register("JPEG", "a.jpg", "libjpeg", JpegSaveDirect, JpegLoadDirect);
    Register("TIFF", "a.tif", "libtiff", TiffSaveDirect, TiffLoadDirect);
    Register("BMP", "a.bmp", "direct", BmpSaveDirect, BmpLoadDirect);
    return 0;
}();

} // namespace
