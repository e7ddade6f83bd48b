// The canvas and view actions, ids 1 to 20: creating and deleting canvases, blank
// pictures, and how a canvas looks and reports.
#include "actions/CanvasActions.h"

#include "actions/ActionFrame.h"
#include "actions/CursorNames.h"
#include "boundary/HostSlots.h"
#include "gfx/codecs/FileSystem.h"
#include "gfx/codecs/PictureFile.h"
#include "gfx/view/ViewProcessor.h"
#include "ui/Platform.h"

#include <algorithm>

namespace ix::actions {

namespace {

using canvas::State;
using canvas::TPicture;

// One step below white in each channel, so a picture filled with it is not pure white;
// ExecCanvasCreateFile makes exactly this colour transparent and leaves white drawn later opaque.
constexpr gfx::Color kNearWhite = gfx::Color::FromRgb(254, 254, 254);

void SetRulerColor(ui::Ruler& ruler, ui::Panel* corner, std::string_view text)
{
    // The ruler falls back to black whenever the action runs: an empty text gives black, and an
    // unreadable one also gives black through ColorOr, which leaves a note.
    gfx::Color colour = gfx::colors::Black;
    if (!text.empty()) colour = ColorOr(text, colour);
    ruler.SetColor(colour);
    // The corner panel, when one is given (only for the horizontal ruler), takes the same colour
    // as the ruler.
    if (corner != nullptr) corner->SetColor(colour);
}

void SetRulerFont(ui::Ruler& ruler, std::string_view colourText, std::string_view inverted)
{
    // An empty colour text leaves the font as it was; an unreadable one also leaves it, with a
    // note from ReadColorOrKeep.
    if (!colourText.empty()) {
        if (const auto colour = ReadColorOrKeep(colourText)) {
            // The font is copied, only its colour is changed and it is set back, so face and size
            // stay.
            ui::Font font = ruler.Font();
            font.color = *colour;
            ruler.SetFont(font);
        }
    }
    // Inversion changes only for True or False; any other text is noted and leaves it as it was.
    if (const auto on = BooleanKeyword(inverted)) ruler.SetInverted(*on);
}

// The drawing area's new width or height for ixCanvasSetSize: at most the size recorded
// at creation, at least 100.
int BoundedSize(std::string_view requested, std::string_view recorded)
{
    // Both texts fall back to 100 when they cannot be read. The limit is checked before the floor:
    // requesting 900 with 800 recorded gives 800, 50 gives 100, and 300 stays 300.
    const std::int32_t n = base::ReadIntegerOr(requested, 100);
    const std::int32_t limit = base::ReadIntegerOr(recorded, 100);
    if (n >= limit) return limit;
    if (n <= 100) return 100;
    return n;
}

void RepaintView(TPicture& c)
{
    // Both the image view and the control that hosts it are invalidated, so both repaint after a
    // change of content or layout.
    c.MainView().Invalidate();
    c.ImageEnView1().Invalidate();
}

} // namespace

bool ExecCanvasCreate(const ActionParams& p) { return canvas::CreateCanvas(Param(p, 0)); }

bool ExecCanvasDelete(const ActionParams& p) { return canvas::DeleteCanvas(Param(p, 0)); }

// Parameters are the canvas, width, height and an optional alpha; a width or height that cannot be
// read becomes 1.
bool ExecCanvasCreateFile(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        gfx::ImageView& view = c.MainView();
        view.SetMinLayerSize(1);
        // A new blank picture replaces the old one whole: a selection of the old picture
        // goes with it, so the fill below reaches every pixel.
        view.Deselect();
        gfx::Picture& picture = view.CurrentLayer().picture;
        // Resized in two steps: the width first, keeping the old height, then the height, keeping
        // the new width.
        picture.Resize({base::ReadIntegerOr(Param(p, 1), 1), picture.Height()});
        picture.Resize({picture.Width(), base::ReadIntegerOr(Param(p, 2), 1)});
        view.Update();
        // An empty parameter 4 makes an opaque white picture; any other text makes a colour
        // picture whose near-white background gets the alpha read from that text, or 0 when it
        // cannot be read.
        if (Param(p, 3).empty()) {
            gfx::FillImage(view, gfx::colors::White);
            // A blank picture is opaque: what an earlier transparent picture or the eraser
            // left in the alpha plane goes with the old content.
            if (view.CurrentLayer().picture.HasAlpha())
                gfx::SetTransparentColors(view, gfx::colors::White, gfx::colors::White, 255);
        } else {
            // The near-white marks the background, so that white drawn later stays opaque;
            // a black-and-white picture could not hold it.
            gfx::ToColourPicture(view);
            gfx::FillImage(view, kNearWhite);
            gfx::SetTransparentColors(view, kNearWhite, kNearWhite, base::ReadIntegerOr(Param(p, 3), 0));
        }
        RepaintView(c);
    });
}

bool ExecCanvasCenter(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        // Centring is switched off first, so an empty or unknown keyword leaves the picture
        // uncentred rather than as it was.
        c.MainView().SetCentered(false);
        if (const auto on = BooleanKeyword(Param(p, 1))) c.MainView().SetCentered(*on);
    });
}

bool ExecCanvasBackground(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        gfx::ImageView& view = c.MainView();
        // Black and the chessboard style are applied before the parameters, so an empty or
        // unreadable colour and an unknown style name each fall back to them instead of keeping
        // earlier settings.
        view.SetBackgroundColor(gfx::colors::Black);
        if (!Param(p, 1).empty()) view.SetBackgroundColor(ColorOr(Param(p, 1), gfx::colors::Black));
        view.SetBackgroundStyle(gfx::BackgroundStyle::Chessboard);
        if (const auto style = Keyword(gfx::BackgroundStyleByName(Param(p, 2)), Param(p, 2)))
            view.SetBackgroundStyle(*style);
    });
}

bool ExecCanvasWallPaper(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        gfx::ImageView& view = c.MainView();
        const std::string_view file = Param(p, 1);
        // A missing file is only noted and the old wallpaper stays; the action still succeeds.
        if (!file.empty() && !gfx::codecs::FileExists(file)) RecordNote(base::FindingKind::MissingFile, file);
        if (!file.empty() && gfx::codecs::FileExists(file)) {
            auto picture = gfx::codecs::LoadPictureFile(file);
            // An existing file that does not decode throws, so RunOnCanvas answers False; the
            // wallpaper style below is then not reset.
            if (!picture) throw gfx::GfxError("not a picture this build can read", file);
            view.SetWallpaper(std::move(*picture));
        }
        view.SetWallpaperStyle(gfx::WallpaperStyle::Normal);
        if (const auto style = Keyword(gfx::WallpaperStyleByName(Param(p, 2)), Param(p, 2)))
            view.SetWallpaperStyle(*style);
    });
}

bool ExecCanvasHorizRuler(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        SetRulerColor(c.HorizRuler(), &c.pnl2(), Param(p, 1));
        // An optional Boolean: comparing it with true or false is false when it holds nothing, so
        // an unknown keyword leaves the ruler's visibility unchanged.
        const auto show = BooleanKeyword(Param(p, 2));
        ui::ImageViewHost& view = c.ImageEnView1();
        // The drawing area gives up exactly the strip the ruler's panel takes, so that
        // nothing of it (its scroll bar at the bottom) lies hidden under the canvas's edge.
        const int strip = c.pnl1().Height();
        // Checking the current visibility keeps a repeated show or hide from taking the strip from
        // the drawing area twice.
        if (show == true && !c.pnl1().Visible()) {
            c.pnl1().Show();
            view.SetHeight(view.Height() - strip);
            RepaintView(c);
        } else if (show == false && c.pnl1().Visible()) {
            c.pnl1().Hide();
            view.SetHeight(view.Height() + strip);
            RepaintView(c);
        }
        // Parameter 4 is stored even when empty, replacing any earlier name.
        c.SetSetting(State::SubHorizRuler, std::string(Param(p, 3)));
    });
}

bool ExecCanvasVertRuler(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        SetRulerColor(c.VertRuler(), nullptr, Param(p, 1));
        const auto show = BooleanKeyword(Param(p, 2));
        ui::ImageViewHost& view = c.ImageEnView1();
        // As for the horizontal ruler: the area gives up exactly the ruler's width.
        const int strip = c.VertRuler().Width();
        // Same pattern as the horizontal ruler, but the strip is the ruler's own width and the
        // drawing area's width changes.
        if (show == true && !c.VertRuler().Visible()) {
            c.VertRuler().Show();
            view.SetWidth(view.Width() - strip);
            RepaintView(c);
        } else if (show == false && c.VertRuler().Visible()) {
            c.VertRuler().Hide();
            view.SetWidth(view.Width() + strip);
            RepaintView(c);
        }
        c.SetSetting(State::SubVertRuler, std::string(Param(p, 3)));
    });
}

bool ExecCanvasVRulerFont(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) { SetRulerFont(c.VertRuler(), Param(p, 1), Param(p, 2)); });
}

bool ExecCanvasHRulerFont(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) { SetRulerFont(c.HorizRuler(), Param(p, 1), Param(p, 2)); });
}

bool ExecCanvasGetZoom(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        // The variable name is recorded under NumberZoom, and the current zoom is also written
        // into that variable now, as text.
        c.SetSetting(State::NumberZoom, std::string(Param(p, 1)));
        boundary::SetHostVariable(Param(p, 1), base::FloatText(c.MainView().Zoom()));
    });
}

bool ExecCanvasGrid(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        // The grid and the repaint change only for a recognised True or False.
        if (const auto on = BooleanKeyword(Param(p, 1))) {
            c.MainView().SetGridVisible(*on);
            RepaintView(c);
        }
    });
}

bool ExecCanvasSetZoom(const ActionParams& p)
{
    // A zoom that cannot be read becomes 100.
    return RunOnCanvas(p, [&](TPicture& c) { c.MainView().SetZoom(base::ReadIntegerOr(Param(p, 1), 100)); });
}

bool ExecCanvasSetCursor(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        // An unknown cursor name is noted and changes nothing; a known one goes to both views and
        // becomes the platform's current cursor.
        if (const auto cursor = Keyword(CursorByName(Param(p, 1)), Param(p, 1))) {
            c.MainView().SetCursor(*cursor);
            c.ImageEnView1().SetCursor(*cursor);
            ui::ThePlatform().SetCurrentCursor(*cursor);
        }
    });
}

bool ExecCanvasLoadCursor(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        // A file that cannot be loaded fails the action and leaves the slot and the
        // view's cursor as they were.
        if (!ui::ThePlatform().LoadCursorFile(1, std::string(Param(p, 1))))
            throw gfx::GfxError("the file gives no cursor", Param(p, 1));
        // The cursor loaded into slot 1 above becomes the cursor of both views.
        c.MainView().SetCursor(1);
        c.ImageEnView1().SetCursor(1);
    });
}

bool ExecCanvasCoordinates(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        // Only the two variable names are stored; nothing is written to them here.
        c.SetSetting(State::VariableX, std::string(Param(p, 1)));
        c.SetSetting(State::VariableY, std::string(Param(p, 2)));
    });
}

bool ExecCanvasFit(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        if (const auto on = BooleanKeyword(Param(p, 1))) c.MainView().SetAutoFit(*on);
    });
}

bool ExecCanvasSetSize(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        ui::ImageViewHost& view = c.ImageEnView1();
        const std::string_view keyword = Param(p, 1);
        // The keyword comparison is exact and case-sensitive, unlike the Boolean keywords.
        if (keyword == "Client") {
            view.SetAlign(ui::Align::Client);
            view.SetAlign(ui::Align::Custom);
        } else if (keyword == "Width") {
            view.SetWidth(BoundedSize(Param(p, 2), c.Setting(State::SizeWidth)));
        } else if (keyword == "Height") {
            view.SetHeight(BoundedSize(Param(p, 2), c.Setting(State::SizeHeight)));
        } else {
            // An unknown keyword is noted and ends the work without the repaint; the action still
            // answers True.
            return NoteUnknownKeyword(keyword);
        }
        RepaintView(c);
    });
}

bool ExecCanvasColorBack(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        // An empty text leaves the window colour as it was; an unreadable one is noted by
        // ReadColorOrKeep and also leaves it.
        if (Param(p, 1).empty()) return;
        if (const auto colour = ReadColorOrKeep(Param(p, 1))) c.SetWindowColor(*colour);
    });
}

bool ExecCanvasIsEmpty(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        const gfx::Picture& picture = c.MainView().CurrentLayer().picture;
        // Counts as empty only when both sides are under 2, that is a picture of at most 1 by 1
        // such as ExecCanvasCreateFile makes from unreadable sizes.
        const bool empty = picture.Width() < 2 && picture.Height() < 2;
        boundary::SetHostVariable(Param(p, 1), base::BooleanText(empty));
    });
}

} // namespace ix::actions
