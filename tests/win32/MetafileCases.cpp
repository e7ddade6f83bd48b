// Metafiles on Windows, played by GDI: the WMF and EMF files of tests/data/metafile
// (written by generate.py and by fig2dev) give their shapes at their own size, and
// damaged files are refused without harm.
#include "support/DamagedFiles.h"
#include "support/MetafileFixtures.h"
#include "support/PictureAgreement.h"
#include "win32/Harness.h"

#include "gfx/GfxError.h"
#include "gfx/codecs/Codecs.h"
#include "gfx/codecs/FileSystem.h"
#include "gfx/codecs/PictureFile.h"
#include "gfx/codecs/metafile/EmfPlayer.h"
#include "gfx/codecs/metafile/EnhMetafile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace ix::gfx;
using namespace ix::gfx::codecs;

namespace {

std::string Fixture(const std::string& name) { return std::string(IX_TEST_DATA) + "/metafile/" + name; }

int Count(const Picture& p, Color c, Rect area)
{
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) n += p.Pixel({x, y}) == c ? 1 : 0;
    return n;
}

} // namespace

IX_CASE(MetafilesGiveTheirShapesAtTheirOwnSize)
{
    for (const ixtest::MetafileFixture& f : ixtest::DrawnMetafiles()) {
        const auto picture = LoadPictureFile(Fixture(f.file));
        IX_CHECK(picture.has_value());
        if (!picture) continue;
        IX_CHECK(picture->Dimensions() == f.size);
        IX_CHECK(!picture->HasAlpha());
        for (const ixtest::MetafileSample& s : f.samples)
            if (picture->Pixel(s.at) != s.colour)
                ixwin::ReportFailure(__FILE__, __LINE__,
                                     std::string(f.file) + ": wrong colour at " + std::to_string(s.at.x) + "," +
                                         std::to_string(s.at.y));
    }
}

// fig2dev's metafile (generate.sh): a red box left of a green ellipse. Its bounds are in
// the device pixels of fig2dev's 1200-a-inch reference device, so the picture is large;
// the box fills the left half and the ellipse the right.
IX_CASE(VectorEnhancedMetafileIsDrawnByGdi)
{
    const auto picture = LoadPictureFile(Fixture("shapes.emf"));
    IX_CHECK(picture.has_value());
    if (!picture) return;
    const int w = picture->Width(), h = picture->Height();
    IX_CHECK(w > 2 * h && h > 100);
    const Color red = Color::FromRgb(255, 0, 0), green = Color::FromRgb(0, 255, 0);
    const Rect left{0, 0, w * 45 / 100, h}, right{w * 60 / 100, 0, w, h};
    IX_CHECK(Count(*picture, red, left) > w * h / 6);
    IX_CHECK(Count(*picture, red, right) == 0);
    IX_CHECK(Count(*picture, green, right) > w * h / 10);
    IX_CHECK(Count(*picture, green, left) == 0);
    IX_CHECK(picture->Pixel({w - 1, 0}) == Color::FromRgb(255, 255, 255));
}

IX_CASE(DamagedMetafilesAreRefused)
{
    for (const char* file : {"shapes.wmf", "shapes-bare.wmf", "bitmap.emf", "shapes.emf", "records.emf", "modes.emf"}) {
        const auto damaged = ixtest::DecodeDamagedCopies(ReadWholeFile(Fixture(file)), 19);
        IX_CHECK(damaged.Harmless() && damaged.refused > 0);
    }
    IX_CHECK(CodecForFileName("a.wmf") == nullptr && CodecForFileName("a.emf") == nullptr);
}

// Our own player (the one the Linux build uses) draws what GDI draws, up to edges a
// pixel off. With IX_EMF_GDI_DIR set, GDI's pictures are written there as PNG files: the
// references of the Linux test (tests/data/metafile/generate.sh).
IX_CASE(OwnPlayerDrawsWhatGdiDraws)
{
    const char* out = std::getenv("IX_EMF_GDI_DIR");
    for (const ixtest::GdiReference& r : ixtest::kGdiReferences) {
        const Bytes file = ReadWholeFile(Fixture(std::string(r.file) + ".emf"));
#ifdef _WIN64
        // wine64's GDI plays these metafiles' wide geometric pens one pixel wide (32-bit
        // wine and Windows draw them at their width), so a 64-bit build compares with the
        // pictures GDI drew in a 32-bit process, kept beside the fixtures.
        const auto kept = LoadPictureFile(Fixture(std::string("emf-gdi/") + r.file + ".png"));
        IX_CHECK(kept.has_value());
        if (!kept) continue;
        const Picture& gdi = *kept;
#else
        const Picture gdi = PlayEnhMetafile(file);
#endif
        const EnhMetafileHeader header = ReadEnhMetafileHeader(file, {});
        Picture ours(header.size, colors::White);
        PlayEnhMetafileRecords(file, header, ours, {});
        const double share = ixtest::DifferingShare(gdi, ours);
        std::printf("%s: %.4f of the pixels differ\n", r.file, share);
        if (share > r.share) ixwin::ReportFailure(__FILE__, __LINE__, std::string(r.file) + ": too different from GDI");
        if (out) IX_CHECK(SavePictureFile(std::string(out) + "/" + r.file + ".png", gdi));
    }
}

// A metafile whose header claims an absurd picture: GDI is never asked to draw into one.
// The bounds (device units) and the frame (0.01 mm) are both set past every limit, one at
// a time and together; a negative extent as well.
IX_CASE(MetafileWithAbsurdBoundsIsRefused)
{
    const Bytes good = ReadWholeFile(Fixture("shapes.emf"));
    IX_CHECK(good.size() > 88);
    if (good.size() <= 88) return;
    auto put = [](Bytes& b, std::size_t at, std::int32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
    };
    struct Claim {
        std::size_t at; // rclBounds at 8, rclFrame at 24: left, top, right, bottom
        std::int32_t right, bottom;
    };
    const Claim claims[] = {
        {8, 0x7FFFFFFF, 0x7FFFFFFF}, {24, 0x7FFFFFFF, 0x7FFFFFFF}, {8, 2000000, 3}, {24, -5000, -5000}};
    for (const Claim& c : claims) {
        Bytes bad = good;
        put(bad, c.at + 8, c.right);
        put(bad, c.at + 12, c.bottom);
        try {
            const auto pictures = DecodePictures(bad);
            if (pictures)
                for (const Picture& p : *pictures)
                    IX_CHECK(p.Width() > 0 && p.Height() > 0 &&
                             std::uint64_t(p.Width()) * std::uint64_t(p.Height()) <= DecodeLimits{}.maxPixels);
        } catch (const GfxError&) {
        }
    }
    // Both claims absurd at once: refused.
    Bytes both = good;
    for (std::size_t at : {std::size_t{8}, std::size_t{24}})
        put(both, at + 8, 0x7FFFFFFF), put(both, at + 12, 0x7FFFFFFF);
    bool refused = false;
    try {
        refused = !PlayEnhMetafile(both).Width();
    } catch (const GfxError&) {
        refused = true;
    }
    IX_CHECK(refused);
}
