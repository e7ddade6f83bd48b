// The file actions, ids 108 to 111. Loading goes into the main view's current layer (or,
// for a Photoshop file once layers are in use, replaces the layers); the view's own
// settings (centring, zoom, background) stay as they are. The merged save composes every
// visible layer over the view's background colour onto a temporary picture that covers
// all layers, and writes that.
#include "actions/FileActions.h"

#include "actions/ActionFrame.h"
#include "actions/LayerPicture.h"
#include "gfx/Compose.h"
#include "gfx/codecs/Codecs.h"
#include "gfx/codecs/FileSystem.h"
#include "gfx/codecs/PictureFile.h"
#include "gfx/codecs/psd/PsdCodec.h"

#include <utility>
#include <vector>

namespace ix::actions {

namespace {

using canvas::TPicture;

// The picture size or the layers changed: the view re-reads its size (dropping a
// selection made for another size) and shows the change.
void ShowNewContent(TPicture& c)
{
    c.MainView().InvalidateLayers();
    c.MainView().Update();
    c.RefreshView();
}

} // namespace

bool ExecCanvasLoadFile(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        const std::string_view file = Param(p, 1);
        if (!gfx::codecs::FileExists(file)) return RecordNote(base::FindingKind::MissingFile, file);
        const gfx::codecs::Bytes bytes = gfx::codecs::ReadWholeFile(file);
        const gfx::codecs::Codec* codec = gfx::codecs::CodecForContent(bytes);
        // not a picture we know: nothing changes
        if (codec == nullptr) return RecordNote(base::FindingKind::UnknownContent, file);
        if (c.LoadPsdLayers() && codec->Kind() == gfx::codecs::Format::Psd) {
            std::vector<gfx::Layer> layers = gfx::codecs::DecodePsdLayers(bytes, gfx::codecs::DecodeLimits{});
            if (layers.empty()) return;
            c.MainView().Layers().Replace(std::move(layers), -1);
        } else {
            auto picture = gfx::codecs::DecodePicture(bytes);
            if (!picture) return;
            ReplaceLayerPicture(c.MainView().CurrentLayer(), std::move(*picture));
        }
        ShowNewContent(c);
    });
}

bool ExecLayersLoadFile(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        const std::string_view file = Param(p, 1);
        if (!gfx::codecs::FileExists(file)) return RecordNote(base::FindingKind::MissingFile, file);
        auto document = gfx::codecs::LoadLayerFile(file);
        // no layer-file signature
        if (!document || document->layers.empty()) return RecordNote(base::FindingKind::UnknownContent, file);
        c.MainView().Layers().Replace(std::move(document->layers), document->currentIndex);
        ShowNewContent(c);
    });
}

bool ExecCanvasSaveFile(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        // Nothing written for a private format or an unknown extension is not a failure;
        // an offered format this build cannot write throws, and the action fails.
        if (!gfx::codecs::SaveByFileName(Param(p, 1), c.MainView().CurrentLayer().picture))
            RecordNote(base::FindingKind::NoFormatForName, Param(p, 1));
    });
}

bool ExecSaveFileMergeLayers(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        gfx::ImageView& view = c.MainView();
        // The composition lives only in this scope: released on every way out.
        const gfx::Picture merged = gfx::ComposeAll(view.Layers(), view.BackgroundColor());
        view.Refresh();
        if (!gfx::codecs::SaveByFileName(Param(p, 1), merged))
            RecordNote(base::FindingKind::NoFormatForName, Param(p, 1));
    });
}

} // namespace ix::actions
