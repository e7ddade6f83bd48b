// The keyboard of a form without a native dialog manager (Keys.h).
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/Form.h"
#include "ui/LabeledEdit.h"
#include "ui/SpinEdit.h"

#include <algorithm>
#include <vector>

namespace ix::ui {

// Only edits, combo boxes, spin edits and buttons can take the focus, and only while showing and
// effectively enabled. Panels, labels and other controls are left out of the Tab ring.
bool TakesFocus(const Control& c)
{
    const bool kind = dynamic_cast<const LabeledEdit*>(&c) || dynamic_cast<const ComboBox*>(&c) ||
                      dynamic_cast<const SpinEdit*>(&c) || dynamic_cast<const Button*>(&c);
    return kind && c.Showing() && c.EffectivelyEnabled();
}

Control* Form::FocusedControl() const
{
    // The stored pointer counts only while its life token lives and the control can still take the
    // focus. A destroyed, hidden or disabled control therefore reads as no focus.
    if (focused_ == nullptr || focusedLife_.expired() || !TakesFocus(*focused_)) return nullptr;
    return focused_;
}

void Form::SetFocusedControl(Control* c)
{
    // A spin edit brings its text into its range when it loses the focus.
    if (auto* spin = dynamic_cast<SpinEdit*>(FocusedControl()); spin && spin != c) spin->Commit();
    // The commit above must come first, because FocusedControl reads the old focus.
    focused_ = c;
    focusedLife_ = c ? c->LifeToken() : std::weak_ptr<const int>{};
}

bool Form::HandleKey(Key key)
{
    Control* focused = FocusedControl();
    switch (key) {
    case Key::Tab:
    case Key::BackTab: {
        // The ring is rebuilt from the subtree in tree order on every press, so it includes
        // controls added, hidden or enabled since the last press.
        std::vector<Control*> ring;
        for (Control* c : Subtree())
            if (c != this && TakesFocus(*c)) ring.push_back(c);
        if (ring.empty()) return false;
        const auto at = std::find(ring.begin(), ring.end(), focused);
        const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(ring.size());
        std::ptrdiff_t next = 0;
        // With four controls and the focus at index 3, Tab gives (3 + 1) % 4 = 0 and wraps to the
        // first. BackTab at index 0 gives (0 + 3) % 4 = 3. Adding n - 1 instead of subtracting 1
        // keeps the operand non-negative. With no focus in the ring, Tab picks the first control
        // and BackTab the last.
        if (at != ring.end())
            next = (at - ring.begin() + (key == Key::Tab ? 1 : n - 1)) % n;
        else if (key == Key::BackTab)
            next = n - 1;
        SetFocusedControl(ring[static_cast<std::size_t>(next)]);
        return true;
    }
    case Key::Enter:
        if (auto* button = dynamic_cast<Button*>(focused)) {
            button->HandleClick();
            return true;
        }
        // The spin edit is brought into range before the default button acts on its value.
        if (auto* spin = dynamic_cast<SpinEdit*>(focused)) spin->Commit();
        return PressDefaultButton();
    case Key::Escape:
        if (PressCancelButton()) return true;
        Close(); // Esc without a cancel button still closes the dialog
        return true;
    case Key::Up:
    case Key::Down: {
        auto* spin = dynamic_cast<SpinEdit*>(focused);
        if (spin == nullptr) return false;
        spin->Commit();
        const int step = key == Key::Up ? 1 : -1;
        // At the bound the value stays as it is: Up at MaxValue changes nothing but still reports
        // the key as handled.
        if ((step > 0 && spin->Value() < spin->MaxValue()) || (step < 0 && spin->Value() > spin->MinValue()))
            spin->SetValue(spin->Value() + step);
        return true;
    }
    }
    return false;
}

} // namespace ix::ui
