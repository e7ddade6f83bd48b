// The clipboard actions on a live canvas and the in-memory system clipboard: the formats
// a copy leaves, what a paste takes, selections, an unavailable clipboard and hostile
// clipboard contents.
#include "CanvasFixture.h"
#include "support/ActionIds.h"

#include "actions/ClipboardPictures.h"
#include "gfx/codecs/BmpCodec.h"
#include "gfx/codecs/RawPictureCodec.h"

using namespace ix;
using gfx::Color;
using ix::actions::test::CanvasFixture;
using ix::actions::test::Exec;
using namespace ix::test::action;

namespace {

constexpr Color kRed = gfx::colors::Red;
constexpr Color kGreen = Color::FromRgb(0, 200, 0);
constexpr Color kBlue = Color::FromRgb(0, 0, 255);
constexpr Color kWhite = gfx::colors::White;

// Fixture over the canvas fixture, whose Clip() is the in-memory clipboard and whose Main() and
// Current() are the view and its picture; the helpers below are shared by the tests that follow.
class ClipboardActions : public CanvasFixture {
protected:
    // Looks up the id of the raw picture format by name; the test at the end of the first case
    // relies on a repeat registration giving the id that the copy action stored under.
    unsigned Raw() { return Clip().RegisterFormat(actions::kRawPictureFormat); }
    // Switching the selection base to Bitmap makes the rectangle count in picture pixels. The
    // ASSERT leaves only this helper on failure, not the calling test.
    void SelectPicturePixels(const gfx::Rect& r)
    {
        Main().SetSelectionBase(gfx::SelectionBase::Bitmap);
        Main().Select(r);
        ASSERT_TRUE(Main().HasSelection());
    }
    std::string TestAnswer()
    {
        // The recorder is emptied first, so Last("Answer") can only return what this run of the
        // test action wrote.
        host.Clear();
        EXPECT_TRUE(Exec(kCanvasClipboardTest, {"Pic", "Answer"}));
        return host.Last("Answer");
    }
};

TEST_F(ClipboardActions, CopyLeavesDibAndRawAndTheTestSaysTrue)
{
    // Any DIB counts, even three bytes that would not decode: the test action looks at which
    // formats are present, not at their contents.
    Clip().Put(ui::Clipboard::kDib, {1, 2, 3});
    Clip().Put(Clip().RegisterFormat("CF_TEXT"), {'a', 0});
    EXPECT_EQ(TestAnswer(), "True");
    Clip().Clear();
    EXPECT_EQ(TestAnswer(), "False");

    // After the copy, exactly two formats remain, a DIB and the raw format, even though a DIB and
    // a text format were put in beforehand.
    SetPicture({6, 4}, kRed);
    ASSERT_TRUE(Exec(kCopyToClipboard, {"Pic"}));
    const auto formats = Clip().StoredFormats();
    ASSERT_EQ(formats.size(), 2u); // emptied first: nothing else stays
    ASSERT_NE(Clip().Peek(ui::Clipboard::kDib), nullptr);
    const gfx::Picture fromDib = gfx::codecs::DecodeDib(*Clip().Peek(ui::Clipboard::kDib), {}, false);
    EXPECT_EQ(fromDib.Dimensions(), (gfx::Size{6, 4}));
    // (5, 3) is the bottom-right pixel of the 6 × 4 picture, so the decoded DIB must cover the
    // full size.
    EXPECT_EQ(fromDib.Pixel({5, 3}), kRed);
    ASSERT_NE(Clip().Peek(Raw()), nullptr);
    EXPECT_EQ(TestAnswer(), "True");
}

TEST_F(ClipboardActions, TestWithAnEmptyVariableWritesNothingAndAnyPasteFormatCounts)
{
    Clip().Put(ui::Clipboard::kDib, {1});
    // An empty variable name still makes the action succeed, but nothing is recorded.
    EXPECT_TRUE(Exec(kCanvasClipboardTest, {"Pic", ""}));
    EXPECT_TRUE(host.vars.empty());
    // Each format is put alone in a cleared clipboard, so any one of them makes the answer True on
    // its own.
    for (const char* name : {"PNG", "CF_ENHMETAFILE", actions::kRawPictureFormat}) {
        Clip().Clear();
        Clip().Put(Clip().RegisterFormat(name), {1});
        EXPECT_EQ(TestAnswer(), "True") << name;
    }
    // The raw format is still stored, but an unavailable clipboard answers False.
    Clip().SetAvailable(false);
    EXPECT_EQ(TestAnswer(), "False");
}

TEST_F(ClipboardActions, PasteReplacesThePictureKeepingAlphaAndResolution)
{
    SetPicture({5, 3}, kGreen);
    // A resolution and one pixel's alpha are set before the copy, and the canvas is then
    // overwritten, so the checks after the paste can only pass if the clipboard carried them.
    Current().SetDpi(300, 300);
    Current().SetAlpha({1, 1}, 40);
    ASSERT_TRUE(Exec(kCopyToClipboard, {"Pic"}));
    SetPicture({50, 50}, kWhite);

    ASSERT_TRUE(Exec(kPasteFromClipboard, {"Pic"}));
    EXPECT_EQ(Current().Dimensions(), (gfx::Size{5, 3}));
    EXPECT_EQ(Current().Pixel({4, 2}), kGreen);
    EXPECT_EQ(Current().Alpha({1, 1}), 40);
    // Alpha 255 at (0, 0) next to 40 at (1, 1) shows that alpha comes back per pixel rather than
    // as one value for the whole picture.
    EXPECT_EQ(Current().Alpha({0, 0}), 255);
    EXPECT_EQ(Current().DpiX(), 300);
}

TEST_F(ClipboardActions, PastedPictureShowsAtItsOwnSizeOnAResizedLayer)
{
    ASSERT_TRUE(actions::CopyPictureToClipboard(Clip(), gfx::Picture({100, 80}, kBlue)));
    for (const int id : {73, 76}) { // 76 without a selection pastes as 73 does
        SetPicture({50, 40}, kWhite);
        // As after a resize of the layer with the mouse.
        Main().CurrentLayer().displayWidth = 50;
        Main().CurrentLayer().displayHeight = 40;
        ASSERT_TRUE(Exec(id, {"Pic"}));
        ASSERT_EQ(Current().Dimensions(), (gfx::Size{100, 80})) << id;
        EXPECT_EQ(Main().CurrentLayer().ShownWidth(), 100) << id;
        EXPECT_EQ(Main().CurrentLayer().ShownHeight(), 80) << id;
    }
}

TEST_F(ClipboardActions, PasteTakesADibWhenNothingBetterIsThere)
{
    // Only a DIB is on the clipboard, so the paste has to decode it.
    Clip().Put(ui::Clipboard::kDib, gfx::codecs::EncodeDib(gfx::Picture({3, 7}, kBlue), false));
    SetPicture({20, 20}, kWhite);
    ASSERT_TRUE(Exec(kPasteFromClipboard, {"Pic"}));
    EXPECT_EQ(Current().Dimensions(), (gfx::Size{3, 7}));
    EXPECT_EQ(Current().Pixel({2, 6}), kBlue);
}

TEST_F(ClipboardActions, NothingUsableOrNoClipboardChangesNothingAndSucceeds)
{
    SetPicture({8, 8}, kWhite);
    const gfx::Picture before = Current();
    Clip().Put(Clip().RegisterFormat("CF_TEXT"), {'x', 0});
    // Only text formats are present, so neither paste has a picture to take; both still report
    // success and leave the picture as it was.
    Clip().Put(Clip().RegisterFormat("CF_OEMTEXT"), {'y', 0}); // metafiles: MetafilePasteTest
    for (int id : {73, 76}) EXPECT_TRUE(Exec(id, {"Pic"})) << id;
    EXPECT_EQ(Current(), before);

    Clip().Put(ui::Clipboard::kDib, gfx::codecs::EncodeDib(gfx::Picture({3, 3}, kRed), false));
    // A decodable DIB is present, but with the clipboard unavailable, every listed action must
    // succeed without touching the picture or the stored formats.
    Clip().SetAvailable(false);
    for (int id : {71, 73, 74, 76}) EXPECT_TRUE(Exec(id, {"Pic"})) << id;
    EXPECT_EQ(Current(), before);
    Clip().SetAvailable(true);
    // The three formats are the two text formats and the DIB put in above.
    EXPECT_EQ(Clip().StoredFormats().size(), 3u); // the copies left it alone
}

// Builds the 21-byte raw header used by the hostile cases: the magic, then width, height and two
// fixed values of 96 as 32-bit little-endian fields, then the alpha byte. For example, w = 10 is
// pushed as 0A 00 00 00.
std::vector<std::uint8_t> RawHeader(std::uint32_t w, std::uint32_t h, std::uint8_t alpha)
{
    std::vector<std::uint8_t> d = {'I', 'X', 'R', 'P'};
    for (std::uint32_t v : {w, h, 96u, 96u})
        for (int i = 0; i < 4; ++i) d.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    d.push_back(alpha);
    return d;
}

TEST_F(ClipboardActions, HostileContentsGiveFalseAndLeaveThePicture)
{
    std::vector<std::uint8_t> dib = gfx::codecs::EncodeDib(gfx::Picture({40, 40}, kRed), false);
    // The cast to long gives the iterator offset a signed type; the copy keeps the first half of
    // the 40 × 40 DIB.
    std::vector<std::uint8_t> truncatedDib(dib.begin(), dib.begin() + static_cast<long>(dib.size() / 2));
    std::vector<std::uint8_t> hugeDib = dib;
    hugeDib[4] = hugeDib[5] = hugeDib[6] = 0xFF; // width 16 million
    hugeDib[7] = 0x00;
    // Ten bytes end inside the header.
    std::vector<std::uint8_t> headerOnlyDib(dib.begin(), dib.begin() + 10);

    std::vector<std::uint8_t> shortRaw = RawHeader(10, 10, 0);
    // 299 bytes follow the header, which the test expects to be too few for 10 × 10 pixels.
    shortRaw.resize(shortRaw.size() + 299);
    // Both sides are 0xFFFFFFFF, so the pixel count is close to 2^64.
    std::vector<std::uint8_t> hugeRaw = RawHeader(0xFFFFFFFFu, 0xFFFFFFFFu, 1);
    std::vector<std::uint8_t> zeroRaw = RawHeader(0, 5, 0);
    // The four bytes after the header cover one pixel, which isolates the alpha byte 7 as the only
    // thing that can be refused.
    std::vector<std::uint8_t> badFlagRaw = RawHeader(1, 1, 7);
    badFlagRaw.resize(badFlagRaw.size() + 4);

    struct Case {
        const char* what;
        const char* format;
        std::vector<std::uint8_t> data;
    };
    const Case cases[] = {
        {"truncated DIB", "CF_DIB", truncatedDib},
        {"absurd DIB width", "CF_DIB", hugeDib},
        {"DIB header cut", "CF_DIB", headerOnlyDib},
        {"empty DIB", "CF_DIB", {}},
        {"short raw", actions::kRawPictureFormat, shortRaw},
        {"absurd raw size", actions::kRawPictureFormat, hugeRaw},
        {"zero raw width", actions::kRawPictureFormat, zeroRaw},
        {"bad raw alpha flag", actions::kRawPictureFormat, badFlagRaw},
        {"raw magic only", actions::kRawPictureFormat, {'I', 'X', 'R', 'P'}},
        {"PNG that is none", "PNG", {0x89, 'P', 'N', 'G', 1, 2, 3}},
    };
    SetPicture({8, 8}, kWhite);
    const gfx::Picture before = Current();
    for (const Case& c : cases) {
        // Each case sits alone in a cleared clipboard, so the paste cannot fall back to another
        // format.
        Clip().Clear();
        Clip().Put(Clip().RegisterFormat(c.format), c.data);
        EXPECT_FALSE(Exec(kPasteFromClipboard, {"Pic"})) << c.what;
        if (c.format != std::string("PNG")) {
            EXPECT_FALSE(Exec(kSelPasteClipStretch, {"Pic"})) << c.what;
        }
        // The picture is compared after every case, so a paste that fails partway must not have
        // written anything.
        EXPECT_EQ(Current(), before) << c.what;
    }
}

TEST_F(ClipboardActions, SelectionCopyTakesTheBoxAndCutClearsIt)
{
    SetPicture({30, 30}, kRed);
    Main().SetBackgroundColor(kBlue);
    // The rectangle's right and bottom edges are exclusive: 15 − 5 = 10 and 10 − 6 = 4 give the 10
    // × 4 copy.
    SelectPicturePixels({5, 6, 15, 10});
    ASSERT_TRUE(Exec(kSelCopyToClip, {"Pic"}));
    auto pasted = actions::PasteFromClipboard(Clip());
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->Dimensions(), (gfx::Size{10, 4}));
    EXPECT_EQ(Current().Pixel({5, 6}), kRed); // a copy leaves the picture

    Clip().Clear();
    ASSERT_TRUE(Exec(kSelCutToClip, {"Pic"}));
    pasted = actions::PasteFromClipboard(Clip());
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->Dimensions(), (gfx::Size{10, 4}));
    EXPECT_EQ(pasted->Pixel({9, 3}), kRed);
    // The cut fills with the background colour. (5, 6) and (14, 9) are the first and last pixels
    // inside the selection, while (15, 9) and (4, 6) lie just outside it and stay red.
    EXPECT_EQ(Current().Pixel({5, 6}), kBlue);
    EXPECT_EQ(Current().Pixel({14, 9}), kBlue);
    EXPECT_EQ(Current().Pixel({15, 9}), kRed);
    EXPECT_EQ(Current().Pixel({4, 6}), kRed);
}

TEST_F(ClipboardActions, WithoutSelectionCopyTakesAllAndCutDoesNothing)
{
    SetPicture({12, 9}, kGreen);
    ASSERT_TRUE(Exec(kSelCopyToClip, {"Pic"}));
    auto pasted = actions::PasteFromClipboard(Clip());
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->Dimensions(), (gfx::Size{12, 9}));

    Clip().Clear();
    // A marker DIB shows below that a cut without a selection leaves the clipboard untouched as
    // well as the picture.
    Clip().Put(ui::Clipboard::kDib, {9, 9});
    const gfx::Picture before = Current();
    ASSERT_TRUE(Exec(kSelCutToClip, {"Pic"}));
    EXPECT_EQ(Current(), before);
    ASSERT_EQ(Clip().StoredFormats().size(), 1u);
    EXPECT_EQ(*Clip().Peek(ui::Clipboard::kDib), (std::vector<std::uint8_t>{9, 9}));
}

TEST_F(ClipboardActions, CutOnABusyClipboardKeepsTheSelectedPixels)
{
    SetPicture({20, 20}, kRed);
    SelectPicturePixels({2, 2, 8, 8});
    Clip().SetAvailable(false);
    // The action reports success, yet the pixels it could not store stay in the picture.
    EXPECT_TRUE(Exec(kSelCutToClip, {"Pic"}));
    EXPECT_EQ(Current().Pixel({4, 4}), kRed);
}

TEST_F(ClipboardActions, StretchPasteFillsTheSelectionAndAlphaNarrowsIt)
{
    gfx::Picture source({2, 2}, kGreen);
    // Source column 0 is fully transparent and column 1 opaque.
    source.SetAlpha({0, 0}, 0); // left column transparent
    source.SetAlpha({0, 1}, 0);
    ASSERT_TRUE(actions::CopyPictureToClipboard(Clip(), source));

    SetPicture({40, 40}, kWhite);
    SelectPicturePixels({10, 10, 30, 20});
    // The 2 × 2 source is stretched into the 20 × 10 selection, 10 times across and 5 times down:
    // x 10..19 take the transparent column, and x 20..29 the green one.
    ASSERT_TRUE(Exec(kSelPasteClipStretch, {"Pic"}));
    EXPECT_EQ(Current().Dimensions(), (gfx::Size{40, 40}));
    EXPECT_EQ(Current().Pixel({29, 19}), kGreen);
    EXPECT_EQ(Current().Pixel({21, 10}), kGreen);
    EXPECT_EQ(Current().Pixel({10, 10}), kWhite); // transparent part leaves the canvas
    EXPECT_EQ(Current().Pixel({30, 20}), kWhite); // outside the selection
    EXPECT_EQ(Current().Pixel({5, 5}), kWhite);
}

TEST_F(ClipboardActions, StretchPasteWithoutSelectionReplacesThePicture)
{
    // With no selection, the stretch paste behaves like a plain paste and takes the clipboard
    // picture's size.
    ASSERT_TRUE(actions::CopyPictureToClipboard(Clip(), gfx::Picture({3, 4}, kBlue)));
    SetPicture({40, 40}, kWhite);
    ASSERT_TRUE(Exec(kSelPasteClipStretch, {"Pic"}));
    EXPECT_EQ(Current().Dimensions(), (gfx::Size{3, 4}));
    EXPECT_EQ(Current().Pixel({0, 0}), kBlue);
}

TEST(RawPicture, RoundTripsPixelsAlphaAndResolution)
{
    // One distinct pixel, one alpha value and unequal horizontal and vertical resolutions mean a
    // swapped or dropped field makes the equality fail.
    gfx::Picture p({3, 2}, Color::FromRgb(1, 2, 3));
    p.SetPixel({2, 1}, Color::FromRgb(250, 100, 7));
    p.SetAlpha({1, 0}, 9);
    p.SetDpi(72, 300);
    const gfx::Picture back = gfx::codecs::DecodeRawPicture(gfx::codecs::EncodeRawPicture(p));
    EXPECT_EQ(back, p);
}

} // namespace
