// A drop-down list as a COMBOBOX (CBS_DROPDOWNLIST): its items and selection follow the
// model; a pick goes into the model at once (running the list's change handler) and the
// dialog shows what the handler changed. The open list is eight rows of the box's height.
// The closed box is as tall as the model says: the system sizes it from its font (20
// pixels for a box designed 22 high), so the selection field's height makes up the
// difference.
#include "ui/ComboBox.h"
#include "ui/win32/WideText.h"
#include "ui/win32/controls/Adapters.h"

namespace ix::ui::win32 {
namespace {

constexpr int kDropDownRows = 8;

class ComboAdapter final : public AdapterOf<ComboBox> {
public:
    using AdapterOf::AdapterOf;

    void ReadBack() override
    {
        if (!Live() || !hwnd_) return;
        const auto index = static_cast<int>(SendMessageW(hwnd_, CB_GETCURSEL, 0, 0));
        index_ = index;
        if (index != model_.ItemIndex()) model_.SetItemIndex(index); // runs onChange
    }

    FollowUp Notify(int code) override
    {
        if (code != CBN_SELCHANGE && code != CBN_SELENDOK) return FollowUp::Nothing;
        ReadBack();
        return FollowUp::Update;
    }

protected:
    const wchar_t* WindowClass() const override { return L"COMBOBOX"; }
    DWORD Style() const override { return WS_CHILD | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST; }
    int WindowHeight(int height) const override { return height * (kDropDownRows + 1); }

    void SyncKind() override
    {
        if (fresh_ || model_.Items() != items_) {
            SendMessageW(hwnd_, CB_RESETCONTENT, 0, 0);
            for (const std::string& item : model_.Items())
                SendMessageW(hwnd_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideFromCp1251(item).c_str()));
            items_ = model_.Items();
            fresh_ = true; // the selection went with the items
        }
        if (fresh_ || model_.ItemIndex() != index_) {
            SendMessageW(hwnd_, CB_SETCURSEL, static_cast<WPARAM>(model_.ItemIndex()), 0);
            index_ = model_.ItemIndex();
        }
        FitClosedHeight();
    }

    // The box shows the selected item; it has no text of its own.
    std::optional<std::string> ShownText() const override { return std::nullopt; }

private:
    // After every sync: a new font or place sets the field's height afresh. The field's
    // height as read and as set need not count the same borders (under wine a field set
    // to h reads back as h + 2), so each step corrects the height it set by what the box
    // then measures, a few steps at most.
    void FitClosedHeight()
    {
        const int wanted = model_.Height();
        RECT r{};
        if (wanted <= 0 || !GetWindowRect(hwnd_, &r)) return; // a combo box's rectangle is its closed box
        if (r.bottom - r.top == wanted) return;
        const LRESULT field = SendMessageW(hwnd_, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
        if (field == CB_ERR) return;
        auto set = static_cast<int>(field) + wanted - (r.bottom - r.top);
        for (int step = 0; step < 3 && set >= 1; ++step) {
            SendMessageW(hwnd_, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), set);
            if (!GetWindowRect(hwnd_, &r) || r.bottom - r.top == wanted) return;
            set += wanted - (r.bottom - r.top);
        }
    }

    std::vector<std::string> items_; // what the list holds now
    int index_ = -1;
};

} // namespace

std::unique_ptr<NativeControl> ComboAdapterFor(Control& control, int id)
{
    return AdapterIf<ComboAdapter, ComboBox>(control, id);
}

} // namespace ix::ui::win32
