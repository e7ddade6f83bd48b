#include "ui/win32/controls/Adapters.h"

namespace ix::ui::win32 {
namespace {

// The first row that takes a control makes its adapter. Order matters where model types
// overlap: a link is a label, and shows as a drawn button, not as a STATIC.
constexpr AdapterMaker kAdapters[] = {
    DrawnAdapterFor, EditAdapterFor, SpinAdapterFor, ComboAdapterFor, ButtonAdapterFor, StaticAdapterFor,
};

} // namespace

std::unique_ptr<NativeControl> NativeControlFor(Control& control, int id)
{
    for (AdapterMaker make : kAdapters)
        if (auto adapter = make(control, id)) return adapter;
    return nullptr;
}

} // namespace ix::ui::win32
