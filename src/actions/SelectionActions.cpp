// The selection actions, ids 41 to 63. Selecting with the mouse is the view's own
// business: these actions switch its mouse interaction to a selection mode and store a
// tool code under which the canvas's tool engine leaves the mouse alone. The region
// operations work on the current layer's picture, inside the selection when there is one.
// What a crop or a cut leaves behind is the view's background colour, the same colour the
// view shows around the picture.
#include "actions/SelectionActions.h"

#include "actions/ActionFrame.h"
#include "actions/ClipboardPictures.h"
#include "actions/EffectsDialog.h"
#include "boundary/HostSlots.h"
#include "canvas/ToolCode.h"
#include "gfx/GfxError.h"
#include "gfx/Resample.h"
#include "gfx/codecs/FileSystem.h"
#include "gfx/codecs/PictureFile.h"
#include "gfx/ops/Blur.h"
#include "gfx/ops/CropSel.h"
#include "gfx/ops/KeyedDraw.h"
#include "gfx/ops/MakeTile.h"
#include "gfx/ops/MaskedCopy.h"
#include "gfx/ops/Negative.h"
#include "gfx/ops/RemoveRedEyes.h"
#include "gfx/view/ViewProcessor.h"
#include "ui/MessageBox.h"
#include "ui/Platform.h"

#include <cstdint>
#include <cstdlib>

namespace ix::actions {

namespace {

using canvas::State;
using canvas::ToolCode;
using canvas::ToolName;
using canvas::TPicture;

// Shown by the trimming action when nothing is selected; in that case the trim changes nothing.
constexpr const char* kCropHint = "Please do select an area to crop with your mouse first!";

// Shared body of the four shape tools. It stores the tool's name text as the tool setting, then
// sets the view's mouse mode for that shape. The action itself selects nothing.
bool SelectTool(const ActionParams& p, ToolCode tool, gfx::MouseInteract interact)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        c.SetSetting(State::Tools, std::string(ToolName(tool)));
        c.MainView().SetMouseInteract(interact);
    });
}

// The picture file of parameter 2, loaded; a missing file, or one that holds no picture,
// fails the action.
gfx::Picture LoadParameterPicture(std::string_view file)
{
    // An empty name is refused before the file system is asked. Both this failure and an
    // unreadable file throw GfxError carrying the file name.
    if (file.empty() || !gfx::codecs::FileExists(file)) throw gfx::GfxError("no such file", file);
    std::optional<gfx::Picture> picture = gfx::codecs::LoadPictureFile(file);
    if (!picture || picture->IsEmpty()) throw gfx::GfxError("not a picture this build can read", file);
    // Converted to 24-bit BGR, so the callers that tile, resample or draw the picture always get
    // one pixel layout, whatever the file held.
    if (picture->Format() != gfx::PixelFormat::Bgr24) picture->ConvertTo(gfx::PixelFormat::Bgr24);
    return std::move(*picture);
}

// Where the layer-0 pixel `p` lies in the current layer's picture.
gfx::Point InCurrentLayer(const gfx::ImageView& view, gfx::Point p)
{
    // Layers are offset from layer 0 by posX and posY, and subtracting that offset gives the
    // layer's local coordinate. Example: with the layer at (30, 10), the point (100, 50) becomes
    // (70, 40).
    const gfx::Layer& layer = view.Layers().Current();
    return {p.x - layer.posX, p.y - layer.posY};
}

// The selected area (the whole picture when nothing is selected) to the clipboard, with
// its alpha, then filled with the background colour. Nothing is erased unless it is safely
// on the clipboard: a clipboard that cannot be opened fails the cut.
void SelCutToClip(gfx::ImageView& view, ui::Clipboard& clipboard)
{
    const gfx::Color background = view.BackgroundColor();
    // The copy is taken before FillImage, since the fill overwrites the same pixels.
    const gfx::Picture cut = gfx::CropSel(view.CurrentLayer().picture, gfx::CurrentLayerArea(view), background);
    if (!CopyPictureToClipboard(clipboard, cut)) throw gfx::GfxError("the clipboard cannot be opened");
    gfx::FillImage(view, background);
}

} // namespace

bool ExecSelectIntensity(const ActionParams& p)
{
    // Only stores the intensity, 255 when parameter 1 cannot be read. Unlike most actions here, it
    // is followed by no refresh.
    return RunOnCanvas(p,
                       [&](TPicture& c) { c.MainView().SetSelectionIntensity(base::ReadIntegerOr(Param(p, 1), 255)); });
}

bool ExecSelectMagicWand(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        gfx::ImageView& view = c.MainView();
        // Does the same two steps as SelectTool, and then also sets the wand mode.
        c.SetSetting(State::Tools, std::string(ToolName(ToolCode::MagicWand)));
        view.SetMouseInteract(gfx::miSelectMagicWand);
        const std::string_view mode = Param(p, 1);
        // Any text other than Inclusive or Exclusive leaves the mode at Global. Only a text that
        // is not exactly "Global" is noted as unknown, and the action still goes on with Global.
        // The comparisons are exact, so "global" is noted too.
        gfx::MagicWandMode wand = gfx::MagicWandMode::Global;
        if (mode == "Inclusive") wand = gfx::MagicWandMode::Inclusive;
        if (mode == "Exclusive") wand = gfx::MagicWandMode::Exclusive;
        if (wand == gfx::MagicWandMode::Global && mode != "Global") NoteUnknownKeyword(mode);
        view.SetMagicWandMode(wand);
    });
}

bool ExecMagicWandTolerance(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        // Falls back to the view's default tolerance when parameter 1 cannot be read.
        c.MainView().SetMagicWandTolerance(base::ReadIntegerOr(Param(p, 1), gfx::kDefaultMagicWandTolerance));
        c.RefreshView();
    });
}

// Each of these pairs a tool code with the mouse mode that draws that shape. The ellipse action
// uses the circle code and the circle mode.
bool ExecSelectRectangle(const ActionParams& p) { return SelectTool(p, ToolCode::SelectRectangle, gfx::miSelect); }
bool ExecSelectLasso(const ActionParams& p) { return SelectTool(p, ToolCode::SelectLasso, gfx::miSelectLasso); }
bool ExecSelectEllips(const ActionParams& p) { return SelectTool(p, ToolCode::SelectCircle, gfx::miSelectCircle); }
bool ExecSelectPolygon(const ActionParams& p) { return SelectTool(p, ToolCode::SelectPolygon, gfx::miSelectPolygon); }

bool ExecCoordinateSelect(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        // The bounds are read once, and their corners go out in the order x1, y1, x2, y2 to
        // parameters 1 to 4.
        const gfx::SelectionBounds b = c.MainView().SelectedBounds();
        const int values[] = {b.x1, b.y1, b.x2, b.y2};
        for (std::size_t i = 0; i < 4; ++i) {
            const std::string_view variable = Param(p, i + 1);
            // An empty parameter skips that corner, so a caller can ask for only some of the four
            // values.
            if (!variable.empty()) boundary::SetHostVariable(variable, base::IntegerText(values[i]));
        }
    });
}

bool ExecSelectFloodFill(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        // Fills with black when parameter 1 gives no colour.
        gfx::FillImage(c.MainView(), ColorOr(Param(p, 1), gfx::colors::Black));
        c.RefreshView();
    });
}

bool ExecSelectFillPicture(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        // The file is loaded first, so a bad file fails the action before anything is touched.
        const gfx::Picture tile = LoadParameterPicture(Param(p, 1));
        gfx::ImageView& view = c.MainView();
        gfx::Picture& picture = view.CurrentLayer().picture;
        // Enough copies to cover the picture from its top-left corner.
        const int down = picture.Height() / tile.Height();
        // Example: a picture 250 pixels wide and a tile 100 wide give across = 2, so three tiles
        // (300 pixels) are made. The +1 covers the remainder, and adds one spare tile when the
        // width divides evenly.
        const int across = picture.Width() / tile.Width();
        const gfx::Picture tiling = gfx::MakeTile(tile, across + 1, down + 1);
        // Only a selection receives the tiling; with no selection, the picture is left as it was.
        if (view.HasSelection()) gfx::MaskedCopy(picture, tiling, gfx::CurrentLayerArea(view));
        c.RefreshView();
    });
}

bool ExecSelectSetPicture(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        gfx::ImageView& view = c.MainView();
        const gfx::SelectionBounds b = view.SelectedBounds();
        // The sizes are taken in 64 bits with llabs, so corners in either order, or the far-out
        // bounds of "nothing selected", cannot overflow an int during the subtraction.
        const std::int64_t w = std::llabs(std::int64_t{b.x2} - b.x1);
        const std::int64_t h = std::llabs(std::int64_t{b.y2} - b.y1);
        // Loaded before the selection check, so a missing file is reported even when nothing is
        // selected.
        const gfx::Picture loaded = LoadParameterPicture(Param(p, 1));
        // Without a selection the box is the "nothing selected" one, far too wide to draw.
        if (b == gfx::SelectionBounds{} || w > gfx::Picture::kMaxSide || h > gfx::Picture::kMaxSide)
            throw gfx::GfxError("no selection to place the picture in");
        // A selection of zero width or zero height places nothing, and this is not treated as a
        // failure.
        if (w == 0 || h == 0) return;
        // The triangle filter stretches the loaded picture to exactly the box's size.
        const gfx::Picture stretched =
            gfx::Resampled(loaded, {static_cast<int>(w), static_cast<int>(h)}, gfx::ResampleFilter::rfTriangle);
        // Drawn at the box's x1, y1 corner, translated into the current layer's coordinates. The
        // key colour for KeyedDraw is whatever AutoTransparentColor picks from the stretched
        // picture.
        gfx::KeyedDraw(view.CurrentLayer().picture, InCurrentLayer(view, {b.x1, b.y1}), stretched,
                       gfx::AutoTransparentColor(stretched));
        c.RefreshView();
    });
}

bool ExecSelectTransparent(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        // The order matters. 255 is stored first and is replaced only by a parameter that
        // HasNonDigit does not reject, so any other text leaves 255.
        c.SetSetting(State::Tools, std::string(ToolName(ToolCode::Transparent)));
        c.MainView().SetMouseInteract(gfx::miNone);
        c.SetSetting(State::TransparentNumber, "255");
        if (!base::HasNonDigit(Param(p, 1))) c.SetSetting(State::TransparentNumber, std::string(Param(p, 1)));
    });
}

bool ExecSelectGradTparent(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        const gfx::Color lower = ColorOr(Param(p, 2), gfx::colors::Black);
        const gfx::Color upper = ColorOr(Param(p, 3), gfx::colors::Black);
        // Only the low byte of the alpha is passed, so 256 becomes 0 and 300 becomes 44. Both
        // colours default to black.
        const std::int32_t alpha = base::ReadIntegerOr(Param(p, 1), 255);
        gfx::SetTransparentColors(c.MainView(), lower, upper, alpha & 0xFF);
        c.RefreshView();
    });
}

bool ExecSelectFeather(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        // The feather amount defaults to 1 when parameter 1 cannot be read.
        c.MainView().FeatherSelection(base::ReadIntegerOr(Param(p, 1), 1));
        c.RefreshView();
    });
}

bool ExecEffectsWindow(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        // The dialog works on the view directly, and the refresh afterwards shows whatever the
        // dialog changed.
        RunEffectsDialog(c.MainView());
        c.RefreshView();
    });
}

bool ExecSelectTrimming(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        gfx::ImageView& view = c.MainView();
        if (!view.HasSelection()) {
            ui::ShowMessage(kCropHint);
            return;
        }
        gfx::Layer& layer = view.CurrentLayer();
        const gfx::SelectedArea area = gfx::CurrentLayerArea(view);
        // The box is taken before the crop replaces the picture, because its left and top are
        // needed afterwards to shift the layer.
        const gfx::Rect box = area.Box(layer.picture.Dimensions());
        // Crops against the current layer's own area, so a selection made over layer 0 is first
        // moved into this layer's coordinates.
        gfx::Picture cropped = gfx::CropSel(layer.picture, area, view.BackgroundColor());
        if (cropped.IsEmpty()) return; // the selection misses this layer
        layer.picture = std::move(cropped);
        // The display sizes are cleared together with the picture change, since they described the
        // picture as it was before the crop.
        layer.displayWidth = 0;
        layer.displayHeight = 0;
        // Layer 0 sets the picture's coordinates and stays at the origin; other layers keep
        // the kept part where it was.
        if (&layer != &view.Layers().At(0)) {
            // Example: a layer at (40, 20) trimmed to a box at left 10, top 5 moves to (50, 25).
            // Its kept pixels therefore stay where they were over layer 0.
            layer.posX += box.left;
            layer.posY += box.top;
        }
        // The deselect comes after the crop. The old selection no longer matches the trimmed
        // picture's coordinates.
        view.Deselect();
        view.Update();
        c.RefreshView();
    });
}

bool ExecSelectCut(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        // Uses the system clipboard. When it cannot be opened, SelCutToClip throws and the refresh
        // is skipped.
        SelCutToClip(c.MainView(), ui::ThePlatform().SystemClipboard());
        c.RefreshView();
    });
}

bool ExecSelectNegative(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        gfx::ImageView& view = c.MainView();
        // Inverts inside the current layer's area, which is the whole picture when nothing is
        // selected.
        gfx::Negative(view.CurrentLayer().picture, gfx::CurrentLayerArea(view));
        c.RefreshView();
    });
}

bool ExecSelectBlur(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        const std::string_view radius = Param(p, 1);
        // A radius containing any non-digit is ignored without a note. A radius of zero is ignored
        // the same way below.
        if (base::HasNonDigit(radius)) return;
        const std::int32_t r = base::ReadInteger(radius);
        if (r <= 0) return;
        gfx::ImageView& view = c.MainView();
        gfx::Blur(view.CurrentLayer().picture, r, gfx::CurrentLayerArea(view));
        c.RefreshView();
    });
}

bool ExecSelectRedEyes(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        gfx::ImageView& view = c.MainView();
        gfx::RemoveRedEyes(view.CurrentLayer().picture, gfx::CurrentLayerArea(view));
        c.RefreshView();
    });
}

bool ExecCanvasSelectStyle(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        // Outline and fill default to black and white, and the size defaults to 5. The fill style
        // and the circle shape are fixed.
        gfx::GripStyle style;
        style.outline = ColorOr(Param(p, 2), gfx::colors::Black);
        style.fill = ColorOr(Param(p, 3), gfx::colors::White);
        style.fillStyle = gfx::GripFill::Solid;
        style.size = base::ReadIntegerOr(Param(p, 1), 5);
        style.shape = gfx::GripShape::Circle;
        // The style reaches the view only when BooleanKeyword gives a value for parameter 4.
        // Otherwise the colours and size read above are dropped, although the view is still
        // refreshed.
        if (const auto extended = BooleanKeyword(Param(p, 4))) {
            style.extended = *extended;
            c.MainView().SetGripStyle(style);
        }
        c.RefreshView();
    });
}

bool ExecSetRubberBandColor(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        // Both outline colours default to black.
        c.MainView().SetOutlineColors(ColorOr(Param(p, 1), gfx::colors::Black),
                                      ColorOr(Param(p, 2), gfx::colors::Black));
        c.RefreshView();
    });
}

bool ExecCanvasSelectCancel(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        gfx::ImageView& view = c.MainView();
        // Clears the mouse mode as well as the selection, so the view does no selecting until a
        // selection action is run again.
        view.SetMouseInteract(gfx::miNone);
        view.Deselect();
        // Calls the view's own Refresh, not the canvas's RefreshView that the other actions use.
        view.Refresh();
    });
}

} // namespace ix::actions
