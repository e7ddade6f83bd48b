// Photoshop documents with ZIP-compressed channels (with and without prediction) and 32-bit
// documents in the Windows build (zlib linked into the plug-in), with the fixtures of the
// Linux tests (tests/data/psd/zip.py): layers and composite as psd-tools decodes them (its
// PNGs read by WIC); damaged copies refused without harm.
#include "support/DamagedFiles.h"
#include "win32/Harness.h"

#include "gfx/codecs/Codecs.h"
#include "gfx/codecs/FileSystem.h"
#include "gfx/codecs/PictureFile.h"
#include "gfx/codecs/psd/PsdCodec.h"

#include <algorithm>
#include <cstdlib>
#include <string>

using namespace ix::gfx;
using namespace ix::gfx::codecs;

namespace {

std::string PsdFile(const std::string& name) { return std::string(IX_TEST_DATA) + "/psd/" + name; }

// Pixels of `ours` that differ from `reference` by more than `tolerance` in alpha, or in
// colour where the reference is not fully transparent.
int DifferentPixels(const Picture& ours, const Picture& reference, int tolerance)
{
    if (ours.Dimensions() != reference.Dimensions()) return -1;
    int wrong = 0;
    for (int y = 0; y < ours.Height(); ++y)
        for (int x = 0; x < ours.Width(); ++x) {
            const int a = reference.Alpha({x, y});
            const Color p = ours.Pixel({x, y}), q = reference.Pixel({x, y});
            const int colour = std::max({std::abs(p.R() - q.R()), std::abs(p.G() - q.G()), std::abs(p.B() - q.B())});
            if (std::abs(ours.Alpha({x, y}) - a) > tolerance || (a != 0 && colour > tolerance)) ++wrong;
        }
    return wrong;
}

struct ZipCase {
    const char* file;
    const char* reference;
    int tolerance;
};

constexpr ZipCase kCases[] = {
    {"zip8.psd", "zip8", 0},
    {"zip8-predicted.psd", "zip8-predicted", 0},
    {"zip16-predicted.psd", "zip16-predicted", 1},
    {"float32.psd", "float32", 1},
    {"float32-lr32.psd", "float32", 1},
};

} // namespace

IX_CASE(PsdZipAndFloatDocumentsDecodeAsPsdToolsDecodesThem)
{
    for (const ZipCase& c : kCases) {
        const Bytes file = ReadWholeFile(PsdFile(c.file));
        const std::vector<Layer> layers = DecodePsdLayers(file, DecodeLimits{});
        IX_CHECK_EQ(layers.size(), 2u);
        for (std::size_t i = 0; i < layers.size() && i < 2; ++i) {
            const auto reference =
                LoadPictureFile(PsdFile(std::string(c.reference) + "-layer" + std::to_string(i + 1) + ".png"));
            IX_CHECK(reference.has_value());
            if (reference) IX_CHECK_EQ(DifferentPixels(layers[i].picture, *reference, c.tolerance), 0);
        }
        const auto composite = LoadPictureFile(PsdFile(c.file));
        const auto reference = LoadPictureFile(PsdFile(std::string(c.reference) + "-composite.png"));
        IX_CHECK(composite.has_value() && reference.has_value());
        if (composite && reference) {
            IX_CHECK(composite->HasAlpha());
            IX_CHECK_EQ(DifferentPixels(*composite, *reference, 1), 0);
        }
    }
}

IX_CASE(DamagedPsdZipDocumentsAreRefused)
{
    for (const ZipCase& c : kCases) {
        const auto damaged = ixtest::DecodeDamagedCopies(ReadWholeFile(PsdFile(c.file)), 23);
        IX_CHECK(damaged.Harmless() && damaged.refused > 0);
    }
}
