// Adapters: the makers of the native control adapters, one per kind, each in its own
// file (see NativeControl.h). A maker answers null for a control that is not its kind.
#pragma once

#include "ui/win32/controls/NativeControl.h"

#include <memory>

namespace ix::ui::win32 {

using AdapterMaker = std::unique_ptr<NativeControl> (*)(Control& control, int id);

std::unique_ptr<NativeControl> EditAdapterFor(Control& control, int id);
std::unique_ptr<NativeControl> SpinAdapterFor(Control& control, int id);
std::unique_ptr<NativeControl> ComboAdapterFor(Control& control, int id);
std::unique_ptr<NativeControl> ButtonAdapterFor(Control& control, int id);
std::unique_ptr<NativeControl> StaticAdapterFor(Control& control, int id);
std::unique_ptr<NativeControl> DrawnAdapterFor(Control& control, int id);

// The adapter of type Adapter when `control` is a Model, else null.
template <class Adapter, class Model>
std::unique_ptr<NativeControl> AdapterIf(Control& control, int id)
{
    auto* model = dynamic_cast<Model*>(&control);
    return model ? std::make_unique<Adapter>(*model, id) : nullptr;
}

} // namespace ix::ui::win32
