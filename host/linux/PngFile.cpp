/*
 * Writes an RGBA picture to a PNG file through libpng. WritePng rejects an empty picture and opens
 * the file through OpenOutputFile. It then builds one row pointer per line of the image and hands
 * them to Encode, which sets up libpng, writes the header and all rows, and tears libpng down
 * again. Any failure, including an error while flushing the file, becomes a ScriptError carrying
 * the script line.
 */
#include "host/PngFile.h"

#include "host/OutputFile.h"

#include "host/ScriptError.h"
#include "host/Text.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

namespace ix::host {
namespace {

// libpng reports errors by longjmp; this function holds no object with a destructor
// across that jump.
bool Encode(std::FILE* file, const RgbaImage& image, std::vector<png_bytep>& rows)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // setjmp returns nonzero when libpng jumps back here after an error, and both structures are
    // then destroyed. The || skips setjmp when the info structure could not be made.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, file);
    // Eight bits per channel and colour type RGBA match the 4 bytes per pixel that the rows point
    // at.
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

void WritePng(const std::string& path, const RgbaImage& image, int line)
{
    // Checked before the file is opened, so an empty picture leaves no empty file behind.
    if (image.width <= 0 || image.height <= 0) throw ScriptError(line, "nothing to write: the picture is empty");
    OutputFile file = OpenOutputFile(path);
    if (!file) throw ScriptError(line, "cannot write " + ToUtf8(path));
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
    // Each row pointer is the address image.Pixel gives for the start of that row.
    for (int y = 0; y < image.height; ++y) rows[y] = const_cast<png_bytep>(image.Pixel(0, y));
    // The flush makes a buffered write error show up here as a failure.
    if (!Encode(file.get(), image, rows) || std::fflush(file.get()) != 0)
        throw ScriptError(line, "cannot write " + ToUtf8(path));
}

} // namespace ix::host
