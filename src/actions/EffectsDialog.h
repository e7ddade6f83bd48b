// EffectsDialog: the effects window of a canvas — a modal, resizable dialog with the
// fourteen effect pages of EffectPages, a live preview, and the effect applied to the
// current layer's picture, inside the selection when there is one, when it is confirmed.
//
// The form (class "TEffectsForm", 536 × 421 at 96 pixels per inch, scaled to the
// screen's resolution, centred on the screen): the page list "EffectList" at the top;
// on the left the page's fields (the panel "Page1" … "Page14" of the chosen page is the
// one shown); on the right the selected part of the picture ("OriginalImage") and the
// effect on it ("PreviewImage"); at the bottom "LockPreview" (ticked at start: the
// preview follows every change of the fields; unticked, "PreviewButton" updates it),
// "OkButton" and "CancelButton". Resizing gives the extra room to the preview.
#pragma once

#include "gfx/view/ImageView.h"

#include <span>

namespace ix::actions {

// Shows the dialog; true when an effect was applied.
bool RunEffectsDialog(gfx::ImageView& view);

// Applies page `page` (an index of EffectPages) with these values to the current layer's
// picture, inside the selection, as a confirmed dialog does; another index applies nothing.
void ApplyEffect(gfx::ImageView& view, int page, std::span<const int> values);

} // namespace ix::actions
