/*
 * Keeps both dialog filter lists as constant tables of string views and hands them out as spans,
 * so no list is built at run time. FilterText joins whichever list it gets and converts the joined
 * UTF-8 to Windows-1251 once, at the end. SaveFilterExtension and NameWithSaveExtension turn the
 * 1-based index a save dialog reports into the save table's extension.
 */
#include "gfx/codecs/FileFilters.h"

#include "base/Cp1251.h"

#include <algorithm>
#include <array>

namespace ix::gfx::codecs {

namespace {

// Must hold the same patterns that the first open entry's description repeats in its text.
constexpr std::string_view kCommon =
    "*.tif;*.gif;*.jpg;*.pcx;*.bmp;*.ico;*.cur;*.png;*.dcm;*.wmf;*.emf;*.tga;*.pxm;*.wbmp;*.jp2;*.j2k;*.dcx;*.crw;"
    "*.psd;*.iev;*.lyr;*.all;*.wdp;*.avi;*.mpg;*.wmv";

// The array size must equal the entry count: an extra entry fails to compile, and a missing one
// would leave an empty entry at the end of the list.
constexpr std::array<FileFilter, 28> kOpen{{
    {"Common Graphic Files (*.tif;*.gif;*.jpg;*.pcx;*.bmp;*.ico;*.cur;*.png;*.dcm;*.wmf;*.emf;*.tga;*.pxm;*.wbmp;"
     "*.jp2;*.j2k;*.dcx;*.crw;*.psd;*.iev;*.lyr;*.all;*.wdp;*.avi;*.mpg;*.wmv)",
     kCommon, ""},
    {"All Files (*.*)", "*.*", ""},
    {"TIFF Bitmap (*.tif;*.tiff;*.fax;*.g3n;*.g3f;*.xif)", "*.tif;*.tiff;*.fax;*.g3n;*.g3f;*.xif", ""},
    {"CompuServe Bitmap (*.gif)", "*.gif", ""},
    {"JPEG Bitmap (*.jpg;*.jpeg;*.jpe;*.jif)", "*.jpg;*.jpeg;*.jpe;*.jif", ""},
    {"PaintBrush (*.pcx)", "*.pcx", ""},
    {"Windows Bitmap (*.bmp;*.dib;*.rle)", "*.bmp;*.dib;*.rle", ""},
    {"Windows Icon (*.ico)", "*.ico", ""},
    {"Windows Cursor (*.cur)", "*.cur", ""},
    {"Portable Network Graphics (*.png)", "*.png", ""},
    {"DICOM Bitmap (*.dcm;*.dic;*.dicom)", "*.dcm;*.dic;*.dicom", ""},
    {"Windows Metafile (*.wmf)", "*.wmf", ""},
    {"Enhanced Windows Metafile (*.emf)", "*.emf", ""},
    {"Targa Bitmap (*.tga;*.targa;*.vda;*.icb;*.vst;*.pix)", "*.tga;*.targa;*.vda;*.icb;*.vst;*.pix", ""},
    {"Portable Pixmap, GrayMap, BitMap (*.pxm;*.ppm;*.pgm;*.pbm)", "*.pxm;*.ppm;*.pgm;*.pbm", ""},
    {"Wireless Bitmap (*.wbmp)", "*.wbmp", ""},
    {"JPEG2000 (*.jp2)", "*.jp2", ""},
    {"JPEG2000 Code Stream (*.j2k;*.jpc;*.j2c)", "*.j2k;*.jpc;*.j2c", ""},
    {"Multipage PCX (*.dcx)", "*.dcx", ""},
    {"Camera RAW (*.crw;*.cr2;*.nef;*.raw;*.pef;*.raf;*.x3f;*.bay;*.orf;*.srf;*.mrw;*.dcr;*.sr2)",
     "*.crw;*.cr2;*.nef;*.raw;*.pef;*.raf;*.x3f;*.bay;*.orf;*.srf;*.mrw;*.dcr;*.sr2", ""},
    {"Photoshop PSD (*.psd)", "*.psd", ""},
    {"Vectorial objects (*.iev)", "*.iev", ""},
    {"Layers (*.lyr)", "*.lyr", ""},
    {"Layers and objects (*.all)", "*.all", ""},
    {"Microsoft HD Photo (*.wdp;*.hdp)", "*.wdp;*.hdp", ""},
    {"Видео для Windows (*.avi)", "*.avi", ""},
    {"Mpeg (*.mpeg;*.mpg)", "*.mpeg;*.mpg", ""},
    {"Windows Media Video (*.wmv)", "*.wmv", ""},
}};

// The order sets the index a save dialog reports: index 1 is TIFF and index 3 is JPEG, which gives
// ".jpg". Moving an entry changes the extension of every later index.
constexpr std::array<FileFilter, 19> kSave{{
    {"TIFF Bitmap (*.tif;*.tiff;*.fax;*.g3n;*.g3f;*.xif)", "*.tif;*.tiff;*.fax;*.g3n;*.g3f;*.xif", ".tif"},
    {"CompuServe Bitmap (*.gif)", "*.gif", ".gif"},
    {"JPEG Bitmap (*.jpg;*.jpeg;*.jpe;*.jif)", "*.jpg;*.jpeg;*.jpe;*.jif", ".jpg"},
    {"PaintBrush (*.pcx)", "*.pcx", ".pcx"},
    {"Windows Bitmap (*.bmp;*.dib;*.rle)", "*.bmp;*.dib;*.rle", ".bmp"},
    {"Windows Icon (*.ico)", "*.ico", ".ico"},
    {"Portable Network Graphics (*.png)", "*.png", ".png"},
    {"Targa Bitmap (*.tga;*.targa;*.vda;*.icb;*.vst;*.pix)", "*.tga;*.targa;*.vda;*.icb;*.vst;*.pix", ".tga"},
    {"Portable Pixmap, GrayMap, BitMap (*.pxm;*.ppm;*.pgm;*.pbm)", "*.pxm;*.ppm;*.pgm;*.pbm", ".pxm"},
    {"Wireless Bitmap (*.wbmp)", "*.wbmp", ".wbmp"},
    {"JPEG2000 (*.jp2)", "*.jp2", ".jp2"},
    {"JPEG2000 Code Stream (*.j2k;*.jpc;*.j2c)", "*.j2k;*.jpc;*.j2c", ".j2k"},
    {"Multipage PCX (*.dcx)", "*.dcx", ".dcx"},
    {"Photoshop PSD (*.psd)", "*.psd", ".psd"},
    {"Vectorial objects (*.iev)", "*.iev", ".iev"},
    {"Layers (*.lyr)", "*.lyr", ".lyr"},
    {"Layers and objects (*.all)", "*.all", ".all"},
    {"Microsoft HD Photo (*.wdp;*.hdp)", "*.wdp;*.hdp", ".wdp"},
    {"Видео для Windows (*.avi)", "*.avi", ".avi"},
}};

} // namespace

std::span<const FileFilter> OpenPictureFilters() { return kOpen; }
std::span<const FileFilter> SavePictureFilters() { return kSave; }

std::string FilterText(std::span<const FileFilter> filters)
{
    std::string utf8;
    for (const FileFilter& f : filters) {
        // The bar goes only between entries, so entries A with *.a and B with *.b give
        // "A|*.a|B|*.b", with no trailing bar.
        if (!utf8.empty()) utf8 += '|';
        utf8.append(f.description).append("|").append(f.patterns);
    }
    // Converted once after joining, so the Russian description is encoded together with the ASCII
    // around it.
    return base::Utf8ToCp1251(utf8);
}

std::string_view SaveFilterExtension(int index)
{
    // Index 0, negative indexes and indexes of 20 or more give the empty extension.
    if (index < 1 || index > static_cast<int>(kSave.size())) return {};
    return kSave[static_cast<std::size_t>(index - 1)].appendedExtension;
}

std::string NameWithSaveExtension(std::string name, int index)
{
    const std::string_view extension = SaveFilterExtension(index);
    // Only ASCII A to Z are folded, so the bytes of non-ASCII UTF-8 names are compared as they
    // are.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // The size test comes first, so the end iterator minus the extension's length never goes
    // before the start. With the empty extension of an out-of-range index the comparison is
    // trivially true, and the name stays as typed.
    const bool hasIt =
        name.size() >= extension.size() &&
        std::equal(extension.begin(), extension.end(), name.end() - static_cast<std::ptrdiff_t>(extension.size()),
                   [&](char a, char b) { return lower(a) == lower(b); });
    // With index 3, "photo" becomes "photo.jpg", while "PHOTO.JPG" matches ".jpg" ignoring case
    // and stays as it is.
    if (!hasIt) name += extension;
    return name;
}

} // namespace ix::gfx::codecs
