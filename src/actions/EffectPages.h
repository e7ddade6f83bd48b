// EffectPages: the fourteen pages of the effects dialog — for each its name, the
// parameters a user sets (spin edits with a range and a starting value, or lists of
// choices) and the operation that applies it to a picture, inside a selected area.
//
// Component names are unique across the pages, so a driver reaches every field by name.
// Values arrive in parameter order: a spin edit's value, or a list's item index.
#pragma once

#include "gfx/Color.h"
#include "gfx/Picture.h"
#include "gfx/ops/SelectedArea.h"

#include <span>
#include <string_view>

namespace ix::actions {

struct EffectParam {
    std::string_view name;    // the component's name, e.g. "ContrastValue"
    std::string_view caption; // the label beside it
    int min = 0, max = 0, initial = 0;
    std::string_view choices = {}; // list items separated by '|'; empty for a spin edit
};

struct EffectPage {
    std::string_view name; // the page as the list shows it
    std::span<const EffectParam> params;
    // Applies the page's effect with these values; `background` fills what a turn uncovers.
    void (*apply)(gfx::Picture& picture, const gfx::SelectedArea& area, std::span<const int> values,
                  gfx::Color background);
};

std::span<const EffectPage> EffectPages();

} // namespace ix::actions
