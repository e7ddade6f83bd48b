// CheckBox: a box with a caption that a click ticks or clears. onChange runs whenever
// the tick changes, by a click or by code.
#pragma once

#include "ui/Control.h"

#include <functional>

namespace ix::ui {

class CheckBox : public Control {
public:
    explicit CheckBox(std::string name = {});
    const char* TypeName() const override { return "CheckBox"; }

    bool Checked() const { return checked_; }
    void SetChecked(bool on);

    std::function<void(Control&)> onChange;

    void HandleClick() override;
    void Paint(PaintContext& ctx) override;

private:
    bool checked_ = false;
};

} // namespace ix::ui
