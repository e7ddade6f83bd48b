// What a user of a modal form sees and does on Windows: every native control fills the
// place the form gives it (drop-down lists whatever their font, spin edits with their
// arrows, check boxes we draw ourselves), and real keyboard and mouse input (SendInput,
// as a user types and clicks) moves through and changes the controls as the dialog
// manager does.

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/Form.h"
#include "ui/SpinEdit.h"
#include "ui/win32/ModalDialog.h"
#include "win32/Harness.h"
#include "win32/RealInput.h"
#include "win32/ToolkitDriver.h"

namespace {

using namespace ix;
using ixwin::PressKey;
using ixwin::TypeText;

struct PlacesForm {
    ui::Form form{"FormPlaces", "TFormOne"};
    std::vector<ui::ComboBox*> combos;
    ui::SpinEdit* spin = nullptr;
    ui::CheckBox* check = nullptr;

    PlacesForm()
    {
        form.SetBorder(ui::BorderStyle::Dialog);
        form.SetPlacement(ui::FormPosition::ScreenCenter);
        form.SetClientSize({320, 220});
        // Lists designed at heights around the system's own (20 for this font).
        const int heights[] = {18, 21, 22, 25};
        int left = 10;
        for (int h : heights) {
            auto& combo = form.Add<ui::ComboBox>("Combo" + std::to_string(h));
            combo.SetBounds(left, 10, 70, h);
            combo.SetItems({"one", "two", "three"});
            combo.SetItemIndex(0);
            combos.push_back(&combo);
            left += 75;
        }
        spin = &form.Add<ui::SpinEdit>("Spin1");
        spin->SetBounds(10, 60, 100, 22);
        spin->SetRange(0, 99);
        spin->SetValue(5);
        check = &form.Add<ui::CheckBox>("LockPreview");
        check->SetBounds(10, 100, 110, 17);
        check->SetCaption("Lock Preview");
        auto& ok = form.Add<ui::Button>("OkButton");
        ok.SetCaption("OK");
        ok.SetBounds(150, 180, 75, 25);
        ok.SetDefault(true);
        ok.SetModalResultValue(ui::ModalResult::Ok);
        auto& cancel = form.Add<ui::Button>("CancelButton");
        cancel.SetCaption("Cancel");
        cancel.SetBounds(235, 180, 75, 25);
        cancel.SetCancel(true);
        cancel.SetModalResultValue(ui::ModalResult::Cancel);
    }
};

RECT ModelRect(const ui::Control& c)
{
    const gfx::Point at = c.RootOffset();
    return {at.x, at.y, at.x + c.Width(), at.y + c.Height()};
}

bool SameRect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

} // namespace

IX_CASE(ToolkitModalFormNativeControlsFillTheirPlaces)
{
    ixwin::HostPage page(50, 50);
    PlacesForm f;
    std::vector<RECT> comboRects;
    RECT spinRect{}, checkRect{};
    bool checkIsDrawnButton = false, checkTicked = false;
    ixwin::TimerDriver driver([&] {
        HWND dialog = ixwin::FindThreadWindow(ui::win32::ModalDialogClassName());
        if (!dialog) return false;
        for (ui::ComboBox* c : f.combos) {
            const std::string name = c->Name();
            comboRects.push_back(ixwin::ChildRect(ixwin::NamedChild(dialog, std::wstring(name.begin(), name.end()))));
        }
        // The field and its arrows together.
        HWND field = ixwin::NamedChild(dialog, L"Spin1");
        spinRect = ixwin::ChildRect(field);
        for (HWND arrows : ixwin::ChildrenOfClass(dialog, UPDOWN_CLASSW)) {
            const RECT a = ixwin::ChildRect(arrows);
            UnionRect(&spinRect, &spinRect, &a);
        }
        HWND check = ixwin::NamedChild(dialog, L"LockPreview");
        checkIsDrawnButton =
            check && (GetWindowLongW(check, GWL_STYLE) & BS_TYPEMASK) == BS_OWNERDRAW && IsWindowVisible(check);
        if (check) {
            checkRect = ixwin::ChildRect(check);
            SendMessageW(check, BM_CLICK, 0, 0);
            checkTicked = f.check->Checked();
        }
        PostMessageW(dialog, WM_CLOSE, 0, 0);
        return true;
    });
    IX_CHECK(f.form.ShowModal() == ui::ModalResult::Cancel);
    IX_CHECK_EQ(comboRects.size(), f.combos.size());
    for (std::size_t i = 0; i < comboRects.size() && i < f.combos.size(); ++i) {
        IX_CHECK(SameRect(comboRects[i], ModelRect(*f.combos[i])));
        IX_CHECK_EQ(comboRects[i].bottom - comboRects[i].top, f.combos[i]->Height());
    }
    IX_CHECK(SameRect(spinRect, ModelRect(*f.spin)));
    IX_CHECK(checkIsDrawnButton);
    IX_CHECK(SameRect(checkRect, ModelRect(*f.check)));
    IX_CHECK(checkTicked);
}

// Keys as a user presses them, through the system's input queue: Tab moves from the first
// list to the next, the arrow key picks its next row, typed digits go into the spin edit,
// Enter presses the default button.
IX_CASE(ToolkitModalFormTakesRealKeyboardInput)
{
    ixwin::HostPage page(50, 50);
    PlacesForm f;
    int step = 0;
    HWND dialog = nullptr;
    ixwin::TimerDriver driver([&] {
        if (!dialog) {
            dialog = ixwin::FindThreadWindow(ui::win32::ModalDialogClassName());
            if (!dialog) return false;
            SetForegroundWindow(dialog);
            SetFocus(ixwin::NamedChild(dialog, L"Combo18"));
            return false;
        }
        switch (step++) {
        case 0: PressKey(VK_TAB); return false;  // to the second list
        case 1: PressKey(VK_DOWN); return false; // its next row
        case 2:
            SetFocus(ixwin::NamedChild(dialog, L"Spin1"));
            SendMessageW(ixwin::NamedChild(dialog, L"Spin1"), EM_SETSEL, 0, -1);
            return false;
        case 3: TypeText(L"42"); return false;
        case 4: PressKey(VK_RETURN); return false;
        default:
            // Enter closed it; should the keys have gone nowhere, the case ends all the same.
            if (IsWindow(dialog) && step < 40) return false;
            if (IsWindow(dialog)) PostMessageW(dialog, WM_CLOSE, 0, 0);
            return true;
        }
    });
    IX_CHECK(f.form.ShowModal() == ui::ModalResult::Ok);
    IX_CHECK_EQ(f.combos[0]->ItemIndex(), 0);
    IX_CHECK_EQ(f.combos[1]->ItemIndex(), 1);
    IX_CHECK_EQ(f.spin->Value(), 42);
}

// The mouse as a user clicks it in a modal form: a list dropped by a click on its box and
// a row clicked in the open list, the spin edit's arrows clicked up, up and down, the
// check box we draw ourselves ticked, and OK clicked. Each change reaches the model once, through its change handler.
IX_CASE(ToolkitModalFormTakesRealMouseClicks)
{
    ixwin::HostPage page(50, 50);
    PlacesForm f;
    int comboChanges = 0;
    std::vector<int> spinValues;
    f.combos[1]->onChange = [&](ui::Control&) { ++comboChanges; };
    f.spin->onChange = [&](ui::Control&) {
        if (spinValues.empty() || spinValues.back() != f.spin->Value()) spinValues.push_back(f.spin->Value());
    };
    int step = 0, waited = 0;
    bool listOpened = false;
    HWND dialog = nullptr;
    ixwin::TimerDriver driver([&] {
        if (!dialog) {
            dialog = ixwin::FindThreadWindow(ui::win32::ModalDialogClassName());
            if (dialog) SetForegroundWindow(dialog);
            return false;
        }
        if (!IsWindow(dialog)) return true;
        HWND combo = ixwin::NamedChild(dialog, L"Combo21");
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        const bool open = GetComboBoxInfo(combo, &info) && info.hwndList && IsWindowVisible(info.hwndList);
        const std::vector<HWND> arrows = ixwin::ChildrenOfClass(dialog, UPDOWN_CLASSW);
        RECT a{};
        if (!arrows.empty()) GetClientRect(arrows[0], &a);
        if (++waited > 60) { // the clicks went nowhere: end the case, its checks fail
            PostMessageW(dialog, WM_CLOSE, 0, 0);
            return true;
        }
        switch (step) {
        case 0: {
            RECT box{};
            GetClientRect(combo, &box);
            ixwin::QueueClickAt(combo, box.right - 8, box.bottom / 2);
            ++step;
            return false;
        }
        case 1: {
            if (!open) return false; // until the list shows
            listOpened = true;
            const auto row = static_cast<int>(SendMessageW(info.hwndList, LB_GETITEMHEIGHT, 0, 0));
            ixwin::QueueClickAt(info.hwndList, 10, 2 * row + row / 2);
            ++step;
            return false;
        }
        case 2:
            if (open || arrows.empty()) return false; // until the list has closed
            ixwin::QueueClickAt(arrows[0], a.right / 2, a.bottom / 4);
            ++step;
            return false;
        case 3:
            ixwin::QueueClickAt(arrows[0], a.right / 2, a.bottom / 4);
            ++step;
            return false;
        case 4:
            ixwin::QueueClickAt(arrows[0], a.right / 2, a.bottom * 3 / 4);
            ++step;
            return false;
        case 5: {
            HWND check = ixwin::NamedChild(dialog, L"LockPreview");
            ixwin::QueueClickAt(check, 5, 8);
            ++step;
            return false;
        }
        case 6: {
            HWND ok = ixwin::NamedChild(dialog, L"OkButton");
            RECT r{};
            GetClientRect(ok, &r);
            ixwin::QueueClickAt(ok, r.right / 2, r.bottom / 2);
            ++step;
            return false;
        }
        default: return false; // until OK has closed it
        }
    });
    IX_CHECK(f.form.ShowModal() == ui::ModalResult::Ok);
    IX_CHECK(listOpened);
    IX_CHECK_EQ(f.combos[1]->ItemIndex(), 2);
    IX_CHECK_EQ(comboChanges, 1);
    IX_CHECK_EQ(f.combos[0]->ItemIndex(), 0);
    IX_CHECK_EQ(f.spin->Value(), 6);
    IX_CHECK((spinValues == std::vector<int>{6, 7, 6}));
    IX_CHECK(f.check->Checked());
}
