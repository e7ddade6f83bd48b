// Selection masks: shapes, bounds, intensity, feathering.
#include "gfx/view/Selection.h"
#include "gfx/Parallel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace ix::gfx;

namespace {

int CountSelected(const Selection& s)
{
    int n = 0;
    for (int y = 0; y < s.PictureSize().height; ++y)
        for (int x = 0; x < s.PictureSize().width; ++x) n += s.At({x, y}) != 0;
    return n;
}

} // namespace

TEST(Selection, NothingSelectedReportsTheNoSelectionBounds)
{
    Selection s;
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(s.Bounds(), (SelectionBounds{2147483647, 2147483647, 0, 0}));
    EXPECT_EQ(s.At({0, 0}), 0);
}

TEST(Selection, RectangleBoundsAreInclusiveAndClipped)
{
    Selection s;
    s.SelectRect({100, 100}, {10, 20, 50, 60}, 255);
    EXPECT_EQ(s.Bounds(), (SelectionBounds{10, 20, 49, 59}));
    EXPECT_EQ(CountSelected(s), 40 * 40);
    EXPECT_EQ(s.At({49, 59}), 255);
    EXPECT_EQ(s.At({50, 59}), 0);
    s.SelectRect({100, 100}, {90, 90, 130, 95}, 255); // partly outside
    EXPECT_EQ(s.Bounds(), (SelectionBounds{90, 90, 99, 94}));
    s.SelectRect({100, 100}, {120, 0, 130, 10}, 255); // wholly outside
    EXPECT_TRUE(s.IsEmpty());
    s.SelectRect({100, 100}, {50, 60, 10, 20}, 255); // corners in any order
    EXPECT_EQ(s.Bounds(), (SelectionBounds{10, 20, 49, 59}));
}

TEST(Selection, OnlyAFullStrengthRectangleIsSolid)
{
    // A solid selection lets operations skip the mask inside its box: every edit that
    // can leave a value other than 255 there must drop the claim.
    Selection s;
    EXPECT_FALSE(s.IsSolid());
    s.SelectRect({100, 100}, {10, 20, 50, 60}, 255);
    EXPECT_TRUE(s.IsSolid());
    s.SetIntensity(255);
    EXPECT_TRUE(s.IsSolid());
    s.SetIntensity(100);
    EXPECT_FALSE(s.IsSolid());
    s.SetIntensity(255); // values 255 again, but no longer known to be
    EXPECT_FALSE(s.IsSolid());
    s.SelectRect({100, 100}, {10, 20, 50, 60}, 128);
    EXPECT_FALSE(s.IsSolid());
    s.SelectRect({100, 100}, {10, 20, 50, 60}, 255);
    s.Feather(3);
    EXPECT_FALSE(s.IsSolid());
    s.SelectRect({100, 100}, {10, 20, 50, 60}, 255);
    s.SelectEllipse({100, 100}, {10, 20, 50, 60}, 255);
    EXPECT_FALSE(s.IsSolid());
    s.SelectRect({100, 100}, {10, 20, 50, 60}, 255);
    s.Clear();
    EXPECT_FALSE(s.IsSolid());
    s.SelectRect({100, 100}, {10, 20, 50, 60}, 255);
    s.SetIntensity(0);
    EXPECT_FALSE(s.IsSolid());
}

TEST(Selection, EllipseFillsTheInscribedDisc)
{
    Selection s;
    s.SelectEllipse({40, 40}, {0, 0, 20, 20}, 200);
    EXPECT_EQ(s.Bounds(), (SelectionBounds{0, 0, 19, 19}));
    EXPECT_EQ(s.At({10, 10}), 200);
    EXPECT_EQ(s.At({0, 0}), 0); // corners lie outside the circle
    EXPECT_EQ(s.At({19, 19}), 0);
    EXPECT_EQ(s.At({0, 10}), 200); // the edge midpoints are inside
    // The area of a radius-10 disc is about 314 pixels.
    EXPECT_NEAR(CountSelected(s), 314, 12);
}

TEST(Selection, PolygonUsesPixelCentres)
{
    Selection s;
    const std::vector<Point> square{{2, 2}, {8, 2}, {8, 6}, {2, 6}};
    s.SelectPolygon({10, 10}, square, 255);
    EXPECT_EQ(s.Bounds(), (SelectionBounds{2, 2, 7, 5}));
    EXPECT_EQ(CountSelected(s), 24);
    const std::vector<Point> triangle{{0, 0}, {10, 0}, {0, 10}};
    s.SelectPolygon({10, 10}, triangle, 255);
    EXPECT_EQ(s.At({0, 8}), 255);
    EXPECT_EQ(s.At({0, 9}), 0);      // its centre lies outside the diagonal
    EXPECT_EQ(s.At({9, 0}), 0);      // this centre lies on it: edges belong to one side only
    EXPECT_EQ(CountSelected(s), 45); // centres with x + y < 9: 9 + 8 + ... + 1
    const std::vector<Point> line{{0, 0}, {5, 5}};
    s.SelectPolygon({10, 10}, line, 255);
    EXPECT_TRUE(s.IsEmpty());
}

TEST(Selection, IntensitySetsEverySelectedValue)
{
    Selection s;
    s.SelectEllipse({30, 30}, {0, 0, 30, 30}, 255);
    const SelectionBounds before = s.Bounds();
    s.SetIntensity(77);
    EXPECT_EQ(s.At({15, 15}), 77);
    EXPECT_EQ(s.At({0, 0}), 0); // unselected pixels stay unselected
    EXPECT_EQ(s.Bounds(), before);
    s.SetIntensity(0);
    EXPECT_FALSE(s.IsEmpty()) << "intensity 0 keeps the box";
    EXPECT_EQ(s.Bounds(), before);
    EXPECT_EQ(s.At({15, 15}), 0) << "and selects no pixel";
    s.Feather(4);
    EXPECT_EQ(s.Bounds(), before) << "nothing to soften";
}

TEST(Selection, ShapesAtIntensityZeroKeepTheirBoxAndSelectNoPixel)
{
    Selection s;
    const std::vector<Point> square{{2, 2}, {8, 2}, {8, 6}, {2, 6}};
    std::vector<std::uint8_t> marks(100, 0);
    marks[3 * 10 + 4] = marks[5 * 10 + 6] = 1;
    struct Case {
        const char* shape;
        std::function<void()> select;
        SelectionBounds box;
    };
    const Case cases[] = {
        {"rectangle",
         [&] {
             s.SelectRect({10, 10}, {1, 2, 5, 7}, 0);
         },
         {1, 2, 4, 6}},
        {"ellipse",
         [&] {
             s.SelectEllipse({10, 10}, {0, 0, 6, 6}, 0);
         },
         {0, 0, 5, 5}},
        {"polygon",
         [&] {
             s.SelectPolygon({10, 10}, square, 0);
         },
         {2, 2, 7, 5}},
        {"marks",
         [&] {
             s.SelectMarks({10, 10}, marks, 0);
         },
         {4, 3, 6, 5}},
    };
    for (const Case& c : cases) {
        c.select();
        EXPECT_EQ(s.Bounds(), c.box) << c.shape;
        EXPECT_EQ(CountSelected(s), 0) << c.shape;
    }
    s.SelectRect({10, 10}, {20, 20, 30, 30}, 0);
    EXPECT_TRUE(s.IsEmpty()) << "a shape outside the picture still selects nothing at all";
}

TEST(Selection, FeatheringSoftensTheEdge)
{
    Selection s;
    s.SelectRect({60, 60}, {20, 20, 40, 40}, 255);
    s.Feather(6);
    EXPECT_EQ(s.At({30, 30}), 255); // the middle stays fully selected
    const int atEdge = s.At({20, 30});
    EXPECT_GT(atEdge, 60);
    EXPECT_LT(atEdge, 200);       // the old edge is half selected
    EXPECT_GT(s.At({18, 30}), 0); // softness reaches outside
    EXPECT_LT(s.At({18, 30}), atEdge);
    EXPECT_LT(s.At({22, 30}), 255); // and inside
    EXPECT_EQ(s.At({5, 30}), 0);    // but not far
    EXPECT_LT(s.Bounds().x1, 20);
    // Values fall monotonically across the edge.
    for (int x = 14; x < 30; ++x) EXPECT_LE(s.At({x, 30}), s.At({x + 1, 30})) << x;
}

// The box after feathering is found in bands of rows: it must be the box of every value
// that is not 0, whatever the thread count, for shapes inside and at the picture's edges.
TEST(Selection, FeatheredBoxHoldsExactlyTheSelectedValues)
{
    const Size size{90, 140};
    struct Case {
        const char* shape;
        std::function<void(Selection&)> select;
    };
    const std::vector<Case> cases = {
        {"rectangle inside",
         [&](Selection& s) {
             s.SelectRect(size, {30, 40, 50, 90}, 255);
         }},
        {"ellipse over the bottom right",
         [&](Selection& s) {
             s.SelectEllipse(size, {60, 100, 120, 170}, 200);
         }},
        {"thin polygon at the top",
         [&](Selection& s) {
             const std::vector<Point> corners{{5, 0}, {80, 2}, {10, 4}};
             s.SelectPolygon(size, corners, 255);
         }},
        {"one pixel",
         [&](Selection& s) {
             s.SelectRect(size, {44, 70, 45, 71}, 255);
         }},
    };
    for (const Case& c : cases) {
        Rect single;
        for (const int threads : {1, 2, 7}) {
            SCOPED_TRACE(testing::Message() << c.shape << ", " << threads << " threads");
            const ScopedParallelSettings settings(threads, 0);
            Selection s;
            c.select(s);
            s.Feather(7);
            ASSERT_FALSE(s.IsEmpty());
            Rect values{size.width, size.height, 0, 0};
            for (int y = 0; y < size.height; ++y)
                for (int x = 0; x < size.width; ++x)
                    if (s.Row(y)[x] != 0)
                        values = {std::min(values.left, x), std::min(values.top, y), std::max(values.right, x + 1),
                                  std::max(values.bottom, y + 1)};
            EXPECT_EQ(s.Box(), values);
            if (threads == 1) single = s.Box();
            EXPECT_EQ(s.Box(), single);
        }
    }
}

// Feathering runs in bands of rows, each working out its margins again: the mask is the
// same bytes whatever the thread count, for a shape across the bands' borders and one
// past the picture's edges, and for a radius wider than a band can be (one band).
TEST(Selection, FeatherSameMaskForEveryThreadCount)
{
    const Size size{120, 300};
    for (const double radius : {3.0, 10.0, 41.0}) {
        for (const Rect ellipse : {Rect{10, 20, 110, 280}, Rect{60, 200, 150, 330}}) {
            std::vector<std::uint8_t> single;
            for (const int threads : {1, 2, 7}) {
                SCOPED_TRACE(testing::Message() << "radius " << radius << ", ellipse at " << ellipse.left << ","
                                                << ellipse.top << ", " << threads << " threads");
                const ScopedParallelSettings settings(threads, 0);
                Selection s;
                s.SelectEllipse(size, ellipse, 230);
                s.Feather(radius);
                std::vector<std::uint8_t> mask;
                for (int y = 0; y < size.height; ++y) mask.insert(mask.end(), s.Row(y), s.Row(y) + size.width);
                if (threads == 1)
                    single = mask;
                else
                    EXPECT_TRUE(mask == single);
            }
        }
    }
}

// A selection so faint that feathering rounds every value to 0 selects nothing after it:
// no box is left around values that are gone, whatever the thread count.
TEST(Selection, FeatherThatLeavesNoValueEmptiesTheSelection)
{
    for (const int threads : {1, 2, 7}) {
        const ScopedParallelSettings settings(threads, 0);
        Selection s;
        s.SelectRect({80, 120}, {30, 50, 33, 52}, 1);
        ASSERT_FALSE(s.IsEmpty());
        const auto version = s.Version();
        s.Feather(10);
        EXPECT_TRUE(s.IsEmpty()) << threads << " threads";
        EXPECT_EQ(CountSelected(s), 0) << threads << " threads";
        EXPECT_NE(s.Version(), version) << threads << " threads";
    }
}

TEST(Selection, FeatherWithoutSelectionOrRadiusChangesNothing)
{
    Selection s;
    s.Feather(5);
    EXPECT_TRUE(s.IsEmpty());
    s.SelectRect({10, 10}, {2, 2, 8, 8}, 255);
    const auto version = s.Version();
    s.Feather(0);
    s.Feather(-3);
    EXPECT_EQ(s.Version(), version);
    s.Feather(1e12); // absurd radii stay bounded by the picture
    EXPECT_FALSE(s.IsEmpty());
}

TEST(Selection, MarksAndPictureReplacement)
{
    Selection s;
    std::vector<std::uint8_t> marks(16, 0);
    marks[5] = 1;
    marks[10] = 1;
    s.SelectMarks({4, 4}, marks, 128);
    EXPECT_EQ(s.Bounds(), (SelectionBounds{1, 1, 2, 2}));
    EXPECT_EQ(s.At({1, 1}), 128);
    s.MatchPicture({4, 4});
    EXPECT_FALSE(s.IsEmpty());
    s.MatchPicture({5, 4});
    EXPECT_TRUE(s.IsEmpty());
    s.SelectMarks({4, 4}, std::vector<std::uint8_t>(3, 1), 255); // wrong count
    EXPECT_TRUE(s.IsEmpty());
}
