// The layer actions, ids 96 to 107. Layers are the view's: the actions change the view's
// layer stack and its mouse interaction and report counts and indexes to the host; the
// only layer state the canvas keeps itself is the LayersCurrent setting.
#include "actions/LayerActions.h"

#include "actions/ActionFrame.h"
#include "boundary/HostSlots.h"
#include "canvas/ToolCode.h"
#include "gfx/GfxError.h"
#include "gfx/view/ViewProcessor.h"

namespace ix::actions {

namespace {

using canvas::State;
using canvas::ToolCode;
using canvas::ToolName;
using canvas::TPicture;

// The mouse modes used for layers: moving with resizing (after Add and Priority) or moving with
// rotating (after Rotate).
constexpr gfx::MouseInteract kMoveAndResize = gfx::miMoveLayers | gfx::miResizeLayers;
constexpr gfx::MouseInteract kMoveAndRotate = gfx::miMoveLayers | gfx::miRotateLayers;

// Layers were added, removed or merged: the picture size may have changed too.
void LayersRearranged(TPicture& c)
{
    // Update comes before RefreshView because adding, removing or merging layers can change the
    // picture's size.
    c.MainView().Update();
    c.RefreshView();
}

} // namespace

bool ExecLayersAdd(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        gfx::ImageView& view = c.MainView();
        // Once layers are in use, a later canvas load of a Photoshop file replaces the layers
        // instead of the current layer's picture.
        c.SetLoadPsdLayers(true);
        view.Layers().Add();
        gfx::FillImage(view, gfx::colors::White);
        view.SetMouseInteract(kMoveAndResize);
        LayersRearranged(c);
    });
}

bool ExecLayersDelete(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        gfx::LayerStack& layers = c.MainView().Layers();
        // Removes whichever layer is current at the time of the call.
        layers.Remove(layers.CurrentIndex());
        LayersRearranged(c);
    });
}

bool ExecLayersPriority(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        // Sets the Tools setting to the Cancel tool's name, then lets the mouse move and resize
        // layers.
        c.SetSetting(State::Tools, std::string(ToolName(ToolCode::Cancel)));
        c.MainView().SetMouseInteract(kMoveAndResize);
    });
}

bool ExecLayersMove(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        const std::string_view direction = Param(p, 1);
        gfx::LayerStack& layers = c.MainView().Layers();
        // Only the exact words "Up" and "Down" move the layer; any other word is noted as unknown
        // and nothing moves.
        if (direction == "Up") {
            layers.MoveCurrentUp();
            c.RefreshView();
        } else if (direction == "Down") {
            layers.MoveCurrentDown();
            c.RefreshView();
        } else {
            NoteUnknownKeyword(direction);
        }
    });
}

bool ExecLayersRotate(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        c.SetSetting(State::Tools, std::string(ToolName(ToolCode::Cancel)));
        c.MainView().SetMouseInteract(kMoveAndRotate);
    });
}

bool ExecLayersVisible(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        // A word that does not read as true or false leaves the layer's visibility unchanged and
        // redraws nothing.
        if (const auto show = BooleanKeyword(Param(p, 1))) {
            c.MainView().CurrentLayer().visible = *show;
            c.RefreshView();
        }
    });
}

bool ExecLayersMergeAll(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        gfx::ImageView& view = c.MainView();
        // All layers merge into one over the view's background colour.
        view.Layers().MergeAll(view.BackgroundColor());
        LayersRearranged(c);
    });
}

bool ExecLayersGetCount(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        // Writes the layer count, as text, into the host variable named by the first parameter.
        boundary::SetHostVariable(Param(p, 1), base::IntegerText(c.MainView().Layers().Count()));
    });
}

bool ExecLayersCurrent(const ActionParams& p)
{
    // Only stores the text as a setting; the view's current layer is not changed here.
    return RunOnCanvas(p, [&](TPicture& c) { c.SetSetting(State::LayersCurrent, std::string(Param(p, 1))); });
}

bool ExecLayersMerge(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        // An empty index is not a failure and changes nothing. An index that does not read as a
        // number becomes 0, so "x" and "2" merge the first and third layers.
        if (Param(p, 1).empty() || Param(p, 2).empty()) return;
        // An index that names no layer fails, leaving the layers as they were.
        gfx::LayerStack& layers = c.MainView().Layers();
        const int first = base::ReadIntegerOr(Param(p, 1), 0);
        const int second = base::ReadIntegerOr(Param(p, 2), 0);
        if (first < 0 || first >= layers.Count()) throw gfx::GfxError("no layer has that number", Param(p, 1));
        if (second < 0 || second >= layers.Count()) throw gfx::GfxError("no layer has that number", Param(p, 2));
        layers.Merge(first, second);
        LayersRearranged(c);
    });
}

bool ExecLayersEffect(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        // A blend name BlendOpByName does not know sets Normal.
        c.MainView().CurrentLayer().blend =
            Keyword(gfx::BlendOpByName(Param(p, 1)), Param(p, 1)).value_or(gfx::BlendOp::Normal);
        c.RefreshView();
    });
}

bool ExecLayersTransparent(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        // A value that does not read as a number sets 255.
        c.MainView().CurrentLayer().transparency = base::ReadIntegerOr(Param(p, 1), 255);
        c.RefreshView();
    });
}

} // namespace ix::actions
