#include "actions/ProcessingActions.h"

#include "actions/ActionFrame.h"
#include "boundary/HostSlots.h"
#include "gfx/GfxError.h"
#include "gfx/Resample.h"
#include "gfx/codecs/FileSystem.h"
#include "gfx/codecs/PictureFile.h"
#include "gfx/ops/AlphaChannel.h"
#include "gfx/ops/ColorReduce.h"
#include "gfx/ops/CropSel.h"
#include "gfx/ops/EdgeDetect.h"
#include "gfx/ops/Flip.h"
#include "gfx/ops/HiddenText.h"
#include "gfx/ops/IsolatedPixels.h"
#include "gfx/ops/Negative.h"
#include "gfx/ops/PictureCipher.h"
#include "gfx/ops/RemoveNoise.h"
#include "gfx/ops/Rotate.h"
#include "gfx/ops/SelectedReflection.h"
#include "gfx/ops/SkewDetect.h"
#include "gfx/ops/Sobel.h"
#include "gfx/ops/SoftShadow.h"
#include "gfx/ops/ThroughSelection.h"
#include "gfx/ops/colors/ColorCount.h"

#include <algorithm>
#include <optional>
#include <string>

namespace ix::actions {

using canvas::TPicture;

namespace {

gfx::Picture& Current(TPicture& c) { return c.SurfacePicture(); }

// The part of the current layer's picture a selection-aware operation works on: the
// selection as it lies over that layer, or the whole picture.
gfx::SelectedArea Area(TPicture& c) { return gfx::CurrentLayerArea(c.MainView()); }

// A tenth of a side, rounded to the nearest integer with halves going to the even one.
int TenthRoundedEven(int side)
{
    const int q = side / 10, r = side % 10;
    return q + (r > 5 || (r == 5 && q % 2 != 0) ? 1 : 0);
}

} // namespace

bool ExecProcRemovePixel(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        const int groupSize = base::ReadInteger(Param(p, 2));
        const int colour = base::ReadInteger(Param(p, 1));
        if (groupSize <= 0) return; // no group that small: not even the conversion
        gfx::ThroughSelection(Current(c), Area(c), [&](gfx::Picture& picture, const gfx::Rect& rect) {
            gfx::RemoveIsolatedPixels(picture, colour, groupSize, rect);
        });
        c.RefreshView();
    });
}

bool ExecProcRemoveNoise(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        const std::optional<bool> all = BooleanKeyword(Param(p, 1));
        if (!all) return;
        const int passes = base::ReadIntegerOr(Param(p, 2), 1);
        gfx::ThroughSelection(Current(c), Area(c), [&](gfx::Picture& picture, const gfx::Rect& rect) {
            gfx::RemoveNoise(picture, passes, *all, rect);
        });
        c.RefreshView();
    });
}

bool ExecProcEncrypt(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        if (Param(p, 1).empty()) return;
        gfx::Encrypt(Current(c), Param(p, 1));
        c.RefreshView();
    });
}

bool ExecProcDecrypt(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        if (Param(p, 1).empty()) return;
        gfx::Decrypt(Current(c), Param(p, 1));
        c.RefreshView();
    });
}

bool ExecProcFlip(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        const std::string_view direction = Param(p, 1);
        if (direction == "Horizontal")
            gfx::Flip(Current(c), gfx::FlipDirection::Horizontal);
        else if (direction == "Vertical")
            gfx::Flip(Current(c), gfx::FlipDirection::Vertical);
        else
            return NoteUnknownKeyword(direction);
        c.RefreshView();
    });
}

bool ExecProcReflection(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        const std::string_view text = Param(p, 1);
        if (text.empty() || base::ReadIntegerOr(text, 0) < 0 || base::ReadIntegerOr(text, 200) > 200) return;
        gfx::SelectedReflection(Current(c), Area(c), base::ReadInteger(text), 200);
        c.MainView().Update();
        c.RefreshView();
    });
}

bool ExecProcAddShadow(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        double radius = 0;
        gfx::Color colour;
        // The parameter being read, so that a skipped shadow's note names it.
        std::string_view reading = Param(p, 1);
        try {
            const std::vector<std::string> items = base::SplitDelimited(Param(p, 5));
            radius = base::ReadFloat(reading);
            if (!(radius >= 0.0 && radius <= gfx::kMaxShadowRadius)) throw base::ReadingError("radius out of range");
            reading = Param(p, 5);
            if (items.size() < 3) throw base::ReadingError("colour needs three items");
            colour = gfx::Color::FromRgb(base::ReadInteger(items[0]), base::ReadInteger(items[1]),
                                         base::ReadInteger(items[2]));
        } catch (const base::ReadingError& e) {
            // A bad radius or colour skips the shadow and is no failure.
            return RecordNote(base::FindingKind::SkippedStep, reading, e.what());
        }
        const int intensity = base::ReadIntegerOr(Param(p, 4), 100);
        const int dx = base::ReadIntegerOr(Param(p, 2), 0);
        const int dy = base::ReadIntegerOr(Param(p, 3), 0);
        gfx::AddSoftShadow(Current(c), radius, dx, dy, colour, intensity);
        c.RefreshView();
    });
}

bool ExecProcTextRotate(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        gfx::ImageView& view = c.MainView();
        view.Fit();
        gfx::Picture& picture = Current(c);
        const int w = picture.Width(), h = picture.Height();
        const int mx = TenthRoundedEven(w), my = TenthRoundedEven(h);
        // The skew is measured on the middle of the page: scanner borders, punched holes
        // and page edges near the rim would mislead it.
        view.SetSelectionBase(gfx::SelectionBase::Bitmap);
        view.Select(gfx::Rect{mx, my, w - mx, h - my});
        const gfx::Picture kept = picture;
        const gfx::Picture middle = gfx::CropSel(kept, gfx::CurrentLayerArea(view), view.BackgroundColor());
        // The selection served the measurement only; left behind, it would keep later
        // selection-aware actions to the middle of the page.
        view.Deselect();
        const double angle = gfx::SkewAngle(middle, 20.0, 0.1);
        picture = kept;
        gfx::RotateAndCrop(picture, angle, true);
        view.Update();
        view.Fit();
        c.RefreshView();
        boundary::SetHostVariable(Param(p, 1), base::FloatText(angle));
    });
}

bool ExecCanvasEdgeDetect(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        gfx::EdgeDetect(Current(c), 0.9, 0.99, 7, 0.0, true);
        c.RefreshView();
    });
}

bool ExecCanvasEdgePen(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        gfx::Sobel(Current(c));
        gfx::Negative(Current(c), Area(c));
        c.RefreshView();
    });
}

bool ExecCanvasGetNumColor(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        // With a selection its bounding rectangle is counted, whatever its shape.
        const gfx::Picture& picture = Current(c);
        const int count = gfx::CountColors(picture, Area(c).Box(picture.Dimensions()));
        boundary::SetHostVariable(Param(p, 1), base::IntegerText(count));
    });
}

bool ExecCanvasConvertTo(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        gfx::ReduceColors(Current(c), base::ReadIntegerOr(Param(p, 1), 0));
        c.RefreshView();
    });
}

bool ExecCanvasWriteHiddenText(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        gfx::WriteHiddenText(Current(c), Param(p, 1));
        c.RefreshView();
    });
}

bool ExecCanvasReadHiddenText(const ActionParams& p)
{
    return RunOnCanvas(p,
                       [&](TPicture& c) { boundary::SetHostVariable(Param(p, 1), gfx::ReadHiddenText(Current(c))); });
}

bool ExecCanvasSetMask(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        const std::string_view file = Param(p, 3);
        if (file.empty() || !gfx::codecs::FileExists(file)) throw gfx::GfxError("no such file", file);
        gfx::ImageView& view = c.MainView();
        const gfx::Size size = Current(c).Dimensions();
        if (size.IsEmpty()) throw gfx::GfxError("no picture to lay a mask over");
        // The mask is prepared in a view of its own that is never shown; it goes when the
        // action ends, whichever way it ends.
        gfx::ImageView temporary;
        std::optional<gfx::Picture> loaded = gfx::codecs::LoadPictureFile(file);
        if (!loaded || loaded->IsEmpty()) throw gfx::GfxError("not a picture");
        gfx::Picture& mask = temporary.CurrentLayer().picture;
        mask = std::move(*loaded);
        // Every later step reads three colour bytes per pixel.
        mask.ConvertTo(gfx::PixelFormat::Bgr24);
        const int angle = base::ReadIntegerOr(Param(p, 1), 0);
        if (angle > 0) gfx::Rotate(mask, angle, false, temporary.BackgroundColor());
        gfx::Resample(mask, size, gfx::ResampleFilter::rfFastLinear);
        if (mask.Pixel({0, 0}) == gfx::colors::Black) gfx::Negative(mask); // light corners
        // The author's negative comes after the corner rule, which would otherwise undo
        // it for every mask with a pure black or white corner.
        if (BooleanKeyword(Param(p, 2)).value_or(false)) gfx::Negative(mask);
        mask.RemoveAlpha();

        gfx::LayerStack& layers = view.Layers();
        layers.Add();
        layers.Current().picture = std::move(mask);
        c.RefreshView();
        gfx::AlphaFromRed(layers.Current().picture);
        layers.Merge(layers.Count() - 2, layers.Count() - 1);
        gfx::FlattenAlpha(layers.Current().picture, view.BackgroundColor());
        view.Update();
        c.RefreshView();
    });
}

bool ExecCanvasResample(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        const auto it = std::find(gfx::kResampleFilterNames.begin(), gfx::kResampleFilterNames.end(), Param(p, 1));
        if (it == gfx::kResampleFilterNames.end()) return NoteUnknownKeyword(Param(p, 1));
        const auto filter = static_cast<gfx::ResampleFilter>(it - gfx::kResampleFilterNames.begin());
        const gfx::Size size{base::ReadIntegerOr(Param(p, 2), 100), base::ReadIntegerOr(Param(p, 3), 100)};
        if (size.width <= 0) throw gfx::GfxError("the size must be positive", Param(p, 2));
        if (size.height <= 0) throw gfx::GfxError("the size must be positive", Param(p, 3));
        gfx::Resample(Current(c), size, filter);
        c.RefreshView();
    });
}

} // namespace ix::actions
