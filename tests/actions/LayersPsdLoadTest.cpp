// A Photoshop file loaded after ixLayersAdd brings its layers in as the view's layers;
// before it, the file's composite replaces the current picture. A layer file (or such a
// Photoshop file) whose layers do not all fit replaces nothing.
#include "actions/CanvasFixture.h"
#include "gfx/codecs/psd/PsdWriter.h"
#include "support/ActionIds.h"

#include "gfx/codecs/LayerFile.h"

#include <cstdio>
#include <fstream>

namespace ix::actions::test {
namespace {

using LayersPsdLoad = CanvasFixture;
using namespace ix::test::action;

gfx::Picture Opaque(gfx::Size size, gfx::Color c)
{
    gfx::Picture p(size, c);
    p.EnsureAlpha(255);
    return p;
}

// One file a test: CTest runs the tests of this file in parallel processes, and one
// test's removal must not pull the file from under another's load.
std::string WriteTestFile(const gfx::codecs::Bytes& bytes, const char* extension)
{
    const std::string path = ::testing::TempDir() + "ixcanvas-layers-" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name() + extension;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::string WritePsd()
{
    using gfx::codecs::test::PsdLayer;
    const gfx::codecs::Bytes bytes = gfx::codecs::test::Psd(
        Opaque({8, 6}, gfx::colors::White),
        {{gfx::Rect{0, 0, 8, 6}, "norm", 255, false, false, Opaque({8, 6}, gfx::colors::Red)},
         {gfx::Rect{2, 1, 5, 3}, "mul ", 128, false, true, Opaque({3, 2}, gfx::Color::FromRgb(0, 0, 255))}});
    return WriteTestFile(bytes, ".psd");
}

TEST_F(LayersPsdLoad, WithoutAddTheCompositeReplacesThePicture)
{
    const std::string file = WritePsd();
    ASSERT_TRUE(Exec(kCanvasLoadFile, {"Pic", file}));
    EXPECT_EQ(Main().Layers().Count(), 1);
    EXPECT_EQ(Current().Dimensions(), (gfx::Size{8, 6}));
    std::remove(file.c_str());
}

TEST_F(LayersPsdLoad, AfterAddTheFilesLayersComeIn)
{
    const std::string file = WritePsd();
    ASSERT_TRUE(Exec(kLayersAdd, {"Pic"}));
    ASSERT_EQ(Main().Layers().Count(), 2);
    ASSERT_TRUE(Exec(kCanvasLoadFile, {"Pic", file}));
    ASSERT_EQ(Main().Layers().Count(), 2) << "the file's two layers";
    const gfx::Layer& top = Main().Layers().At(1);
    EXPECT_EQ(top.picture.Dimensions(), (gfx::Size{3, 2}));
    EXPECT_EQ(top.posX, 2);
    EXPECT_EQ(top.posY, 1);
    EXPECT_EQ(top.transparency, 128);
    EXPECT_EQ(top.blend, gfx::BlendOp::Mul);
    EXPECT_EQ(Main().Layers().At(0).picture.Pixel({0, 0}), gfx::colors::Red);
    // The import stays on: a second load brings the layers in again.
    ASSERT_TRUE(Exec(kCanvasLoadFile, {"Pic", file}));
    EXPECT_EQ(Main().Layers().Count(), 2);
    EXPECT_EQ(Main().Layers().At(1).posX, 2);
    std::remove(file.c_str());
}

// Documents of other programs whose channels are ZIP-compressed (with prediction) and
// whose samples are 32-bit floats (tests/data/psd/zip.py) come in the same way.
TEST_F(LayersPsdLoad, ZipCompressedAndFloatDocumentsBringTheirLayersIn)
{
    for (const char* name : {"zip8.psd", "zip16-predicted.psd", "float32.psd"}) {
        SCOPED_TRACE(name);
        const std::string file = std::string(IX_TEST_DATA) + "/psd/" + name;
        ASSERT_TRUE(Exec(kLayersAdd, {"Pic"}));
        ASSERT_TRUE(Exec(kCanvasLoadFile, {"Pic", file}));
        ASSERT_EQ(Main().Layers().Count(), 2) << "the file's two layers";
        EXPECT_EQ(Main().Layers().At(0).picture.Dimensions(), (gfx::Size{13, 9}));
        const gfx::Layer& top = Main().Layers().At(1);
        EXPECT_EQ(top.picture.Dimensions(), (gfx::Size{7, 5}));
        EXPECT_EQ(top.posX, 4);
        EXPECT_EQ(top.posY, 3);
        // The second layer's gradient starts at half-transparent green-cyan (#00ff8080).
        EXPECT_NEAR(top.picture.Alpha({0, 0}), 128, 1);
        EXPECT_EQ(top.picture.Pixel({0, 0}).R(), 0);
        EXPECT_NEAR(top.picture.Pixel({0, 0}).G(), 255, 1);
    }
}

// The view's layers may hold 200 bytes here: two 4 × 4 layers (96 bytes) fit, the
// files' layers (192 + 24 bytes) do not. Whether the layers come from a layer file or a
// Photoshop file, they are all read before any is taken: the action fails and the view
// keeps its two layers instead of a part of the file's.
TEST_F(LayersPsdLoad, FilesWhoseLayersDoNotAllFitReplaceNothing)
{
    std::vector<gfx::Layer> layers(2);
    layers[0].picture = Opaque({8, 6}, gfx::colors::Red);
    layers[1].picture = Opaque({3, 2}, gfx::colors::White);
    struct Case {
        int id;
        std::string file;
    };
    const Case cases[] = {{109, WriteTestFile(gfx::codecs::WriteLayerFile(layers, 1), ".lyr")},
                          {kCanvasLoadFile, WritePsd()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Main().Layers() = gfx::LayerStack(200);
        Main().Layers().Reset(gfx::Picture({4, 4}, gfx::Color::FromRgb(0, 0, 255)));
        Main().InvalidateLayers();
        ASSERT_TRUE(Exec(kLayersAdd, {"Pic"}));
        EXPECT_FALSE(Exec(c.id, {"Pic", c.file}));
        ASSERT_EQ(Main().Layers().Count(), 2);
        EXPECT_EQ(Main().Layers().CurrentIndex(), 1);
        EXPECT_EQ(Main().Layers().At(0).picture, gfx::Picture({4, 4}, gfx::Color::FromRgb(0, 0, 255)));
        EXPECT_EQ(Main().Layers().At(1).picture, gfx::Picture({4, 4}, gfx::colors::White));
        std::remove(c.file.c_str());
    }
}

} // namespace
} // namespace ix::actions::test
