#include "gfx/ops/SelectedArea.h"

#include "gfx/view/ImageView.h"

#include <algorithm>

namespace ix::gfx {

Rect SelectedArea::Box(Size size) const
{
    const Rect whole = Rect::FromSize(size);
    if (mask_ == nullptr) return whole;
    return mask_->Box().Translated({-offset_.x, -offset_.y}).Intersected(whole);
}

SelectedArea CurrentLayerArea(const ImageView& view)
{
    const Layer& layer = view.Layers().Current();
    return SelectedArea(view.SelectionMask(), {layer.posX, layer.posY});
}

void EnsureColourPicture(Picture& picture)
{
    if (picture.Format() != PixelFormat::Bgr24) picture.ConvertTo(PixelFormat::Bgr24);
}

const Picture& AsColour(const Picture& picture, Picture& scratch)
{
    if (picture.Format() == PixelFormat::Bgr24) return picture;
    scratch = picture;
    scratch.ConvertTo(PixelFormat::Bgr24);
    return scratch;
}

void ChannelTableRun(Bgr* pixels, int n, const ChannelTable& table)
{
    // A pixel read whole and written whole: a loop over single bytes through a byte
    // pointer (which may alias anything) keeps the 32-bit build reloading its counters,
    // two and a half times slower there.
    const ChannelTable t = table;
    for (int i = 0; i < n; ++i) {
        const Bgr p = pixels[i];
        pixels[i] = Bgr{t[p.b], t[p.g], t[p.r]};
    }
}

void ApplyChannelTable(Picture& picture, const ChannelTable& t, const SelectedArea& area)
{
    MapSelectedRuns(
        picture, area, [&t](Bgr* pixels, int n) { ChannelTableRun(pixels, n, t); },
        [&t](Bgr p, std::uint8_t m) {
            return MixBgr(p, Bgr{t[p.b], t[p.g], t[p.r]}, m);
        });
}

} // namespace ix::gfx
