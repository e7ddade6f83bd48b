/*
 * Alpha operations on a Picture: opacity copied from the red component, and opacity merged onto a
 * background colour.
 */
#include "gfx/ops/AlphaChannel.h"

#include "gfx/ops/SelectedArea.h"

namespace ix::gfx {

void AlphaFromRed(Picture& picture)
{
    if (picture.IsEmpty()) return;
    // A black-and-white picture is converted to 24-bit first, so that BgrRow is valid.
    EnsureColourPicture(picture);
    picture.EnsureAlpha(255);
    for (int y = 0; y < picture.Height(); ++y) {
        const Bgr* row = picture.BgrRow(y);
        std::uint8_t* alpha = picture.AlphaRow(y);
        for (int x = 0; x < picture.Width(); ++x) alpha[x] = row[x].r;
    }
}

void FlattenAlpha(Picture& picture, Color background)
{
    // Without an alpha plane there is nothing to merge, and the picture is left untouched.
    if (!picture.HasAlpha() || picture.IsEmpty()) return;
    const Bgr back = background.ToBgr();
    for (int y = 0; y < picture.Height(); ++y) {
        Bgr* row = picture.BgrRow(y);
        const std::uint8_t* alpha = picture.AlphaRow(y);
        for (int x = 0; x < picture.Width(); ++x) row[x] = MixBgr(back, row[x], alpha[x]);
    }
    // The alpha plane is dropped only after every row has been mixed with it.
    picture.RemoveAlpha();
}

} // namespace ix::gfx
