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
    // The same table for blue, green and red: the run is worked on as plain bytes. A copy
    // of the table that no store can change lets four look-ups go ahead of their stores.
    const ChannelTable t = table;
    auto* bytes = reinterpret_cast<std::uint8_t*>(pixels);
    const std::size_t count = 3 * static_cast<std::size_t>(std::max(n, 0));
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const std::uint8_t a = t[bytes[i]], b = t[bytes[i + 1]], c = t[bytes[i + 2]], d = t[bytes[i + 3]];
        bytes[i] = a;
        bytes[i + 1] = b;
        bytes[i + 2] = c;
        bytes[i + 3] = d;
    }
    for (; i < count; ++i) bytes[i] = t[bytes[i]];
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
