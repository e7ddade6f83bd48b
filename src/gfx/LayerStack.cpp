/*
 * Keeps a view's layers in a vector, where index 0 is drawn lowest, together with a current index
 * and a byte limit. Every growing operation (Add, Replace) sums the bytes of the layers' pictures
 * against the limit before it changes anything. Merge and MergeAll build their result picture
 * first and only then alter the stack, so a throw leaves the stack as it was.
 */
#include "gfx/LayerStack.h"

#include "gfx/Compose.h"
#include "gfx/GfxError.h"
#include "gfx/LayerTurn.h"
#include "gfx/WorkingMemory.h"

#include <algorithm>
#include <utility>

namespace ix::gfx {

LayerStack::LayerStack(std::uint64_t maxTotalBytes) : maxTotalBytes_(maxTotalBytes) { layers_.emplace_back(); }

std::uint64_t LayerStack::PictureBytes(const Picture& picture)
{
    // Stride times height for the pixel rows, plus a one-byte-per-pixel alpha plane when the
    // picture has one; for example, stride 300 and height 100 give 30000 bytes plus the alpha.
    const std::uint64_t alpha = picture.HasAlpha() ? BufferBytes(picture.Width(), picture.Height(), 1) : 0;
    return std::uint64_t{picture.Stride()} * static_cast<std::uint64_t>(picture.Height()) + alpha;
}

std::uint64_t LayerStack::HeldBytes() const
{
    std::uint64_t total = 0;
    for (const Layer& layer : layers_) total += PictureBytes(layer.picture);
    return total;
}

void LayerStack::CheckRoomFor(std::uint64_t bytes) const
{
    const std::uint64_t held = HeldBytes();
    // Testing held > max first keeps max - held from wrapping, and comparing bytes with max - held
    // avoids overflowing held + bytes.
    if (held > maxTotalBytes_ || bytes > maxTotalBytes_ - held)
        throw GfxError("layers: the view's layers would hold more memory than they may");
}

void LayerStack::SetCurrentIndex(int index)
{
    // At is called only for its range check, so an out-of-range index throws before current_
    // changes.
    At(index);
    current_ = index;
}

Layer& LayerStack::At(int index)
{
    if (index < 0 || index >= Count()) throw GfxError("layer index out of range");
    return layers_[static_cast<std::size_t>(index)];
}

const Layer& LayerStack::At(int index) const
{
    if (index < 0 || index >= Count()) throw GfxError("layer index out of range");
    return layers_[static_cast<std::size_t>(index)];
}

int LayerStack::Add()
{
    const Picture& model = Current().picture;
    // The new picture's size is checked before it is allocated; Add(layer) then checks the room
    // again with the finished picture.
    CheckRoomFor(Picture::CheckedByteCount(model.Dimensions(), model.Format()));
    Layer layer;
    layer.picture = Picture(model.Dimensions(), colors::White, model.Format());
    return Add(std::move(layer));
}

int LayerStack::Add(Layer layer)
{
    CheckRoomFor(PictureBytes(layer.picture));
    layers_.push_back(std::move(layer));
    current_ = Count() - 1;
    return current_;
}

void LayerStack::Remove(int index)
{
    At(index);
    if (Count() <= 1) return;
    auto first = layers_.begin() + index;
    auto last = first + 1;
    // A mask directly above goes too, unless that would empty the stack: with layers [0, mask],
    // removing 0 leaves the mask.
    if (last != layers_.end() && last->isMask && Count() > 2) ++last;
    layers_.erase(first, last);
    // With 3 layers, removing index 2 leaves 2 layers, and current becomes 1.
    current_ = index < Count() ? index : Count() - 1;
}

void LayerStack::MoveCurrentUp()
{
    if (current_ + 1 >= Count()) return;
    std::swap(layers_[static_cast<std::size_t>(current_)], layers_[static_cast<std::size_t>(current_ + 1)]);
    ++current_;
}

void LayerStack::MoveCurrentDown()
{
    if (current_ <= 0) return;
    std::swap(layers_[static_cast<std::size_t>(current_)], layers_[static_cast<std::size_t>(current_ - 1)]);
    --current_;
}

void LayerStack::Reset(Picture background)
{
    layers_.clear();
    Layer layer;
    layer.picture = std::move(background);
    layers_.push_back(std::move(layer));
    current_ = 0;
}

void LayerStack::Replace(std::vector<Layer> layers, int current)
{
    if (layers.empty()) throw GfxError("no layers to replace with");
    std::uint64_t total = 0;
    for (const Layer& layer : layers) total += PictureBytes(layer.picture);
    // Only the incoming layers are counted, since they replace every held one.
    if (total > maxTotalBytes_) throw GfxError("layers: the view's layers would hold more memory than they may");
    layers_ = std::move(layers);
    current_ = current >= 0 && current < Count() ? current : Count() - 1;
}

void LayerStack::Merge(int first, int second, ResampleFilter filter)
{
    At(first);
    At(second);
    // The checks above come first, so even a self-merge rejects a bad index.
    if (first == second) return;
    const int lo = std::min(first, second);
    const int hi = std::max(first, second);
    const Layer& lower = At(lo);
    const Layer& upper = At(hi);
    // Turned layers are merged as they are shown: the result is upright and covers both.
    const Rect lowerRect = TurnedRegion(lower);
    // An invisible upper layer does not enlarge the merged area.
    const Rect area = upper.visible ? lowerRect.United(TurnedRegion(upper)) : lowerRect;

    Picture merged;
    // When the lower layer already covers the area, upright and unscaled, its picture is copied as
    // it is.
    if (area == lowerRect && lower.rotation == 0.0 && lower.picture.Dimensions() == lowerRect.Dimensions()) {
        merged = lower.picture;
    } else {
        merged = Picture(area.Dimensions(), colors::White);
        // The canvas gets an alpha of 0, so any area the layers do not cover stays transparent.
        merged.EnsureAlpha(0);
        merged.SetDpi(lower.picture.DpiX(), lower.picture.DpiY());
        if (lower.rotation == 0.0) {
            DrawPicture(merged, lowerRect.Translated(Point{} - area.TopLeft()), lower.picture,
                        {filter, 255, BlendOp::Normal});
        } else {
            // Transparency and blend stay layer settings on the merged layer, so the turned pixels
            // are drawn without applying them.
            Layer base = lower; // its own pixels, turned, opaque and Normal
            base.transparency = 255;
            base.blend = BlendOp::Normal;
            DrawLayer(merged, base, area.TopLeft(), filter);
        }
    }
    if (upper.visible) DrawLayer(merged, upper, area.TopLeft(), filter);

    // Nothing above has changed the stack; from here on nothing throws.
    Layer& target = layers_[static_cast<std::size_t>(lo)];
    target.picture = std::move(merged);
    target.posX = area.left;
    target.posY = area.top;
    // Display size and rotation are cleared, since the merged pixels already hold both layers as
    // shown.
    target.displayWidth = 0;
    target.displayHeight = 0;
    target.rotation = 0.0;
    // Because lo < hi, erasing hi leaves the merged layer at lo.
    layers_.erase(layers_.begin() + hi);
    current_ = lo;
}

void LayerStack::MergeAll(Color background, ResampleFilter filter)
{
    // The composition is built first, so if it throws, the stack is untouched.
    Picture composition = ComposeAll(*this, background, filter);
    Reset(std::move(composition));
}

} // namespace ix::gfx
