/*
 * Builds, runs and applies the modal effects dialog over the main view's current layer. The Dialog
 * constructor lays out the whole form from EffectPages. Each page gets its own panel of spin edits
 * or lists, all stacked in the left field panel, and only the chosen page's panel is shown. A
 * thumbnail of the area the effect works on is taken once while building. Each preview copies that
 * thumbnail and runs the page's apply on the copy, so the layer is not touched. On OK, Run reads
 * the chosen page's values and passes them to ApplyEffect, which runs the same apply on the real
 * picture inside the current layer area.
 */
#include "actions/EffectsDialog.h"

#include "actions/EffectPages.h"
#include "gfx/Resample.h"
#include "gfx/ops/ThroughSelection.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/Form.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/Platform.h"
#include "ui/SpinEdit.h"

#include <algorithm>
#include <string>
#include <vector>

namespace ix::actions {

namespace {

// Sizes are given in 96-pixels-per-inch units and scaled to the screen by S; the dialog's 536 ×
// 421 becomes 670 × 526 at 120 pixels per inch.
constexpr gfx::Size kDesignSize{536, 421}; // at 96 pixels per inch
constexpr gfx::Size kThumbnail{280, 140};  // the preview pictures' largest size, likewise

// Splits a '|'-separated list into its items. "A|B" gives {"A","B"}, "A||B" gives {"A","","B"},
// and a trailing bar adds nothing: "A|" gives {"A"}, because the loop ends once the text is empty.
std::vector<std::string> Choices(std::string_view text)
{
    std::vector<std::string> items;
    while (!text.empty()) {
        const auto bar = text.find('|');
        items.emplace_back(text.substr(0, bar));
        // With no bar left, find gives npos, so substr takes the rest as the last item and the
        // text is cleared to end the loop.
        text = bar == std::string_view::npos ? std::string_view() : text.substr(bar + 1);
    }
    return items;
}

// The part of the current layer the effect works on, scaled down to fit `bound`.
gfx::Picture Thumbnail(gfx::ImageView& view, gfx::Size bound)
{
    const gfx::Picture& picture = view.CurrentLayer().picture;
    const gfx::Rect box = gfx::CurrentLayerArea(view).Box(picture.Dimensions());
    gfx::Picture part = gfx::CroppedRect(picture, box);
    // An empty crop is returned before scaling, since the scale below divides by its width and
    // height.
    if (part.IsEmpty()) return part;
    gfx::EnsureColourPicture(part);
    // The 1.0 keeps a small part from being enlarged. For example, a 560 × 140 part in a 280 × 140
    // bound gives min(1, 0.5, 1.0) = 0.5, so the thumbnail is 280 × 70.
    const double scale = std::min(
        {1.0, static_cast<double>(bound.width) / part.Width(), static_cast<double>(bound.height) / part.Height()});
    // The max keeps a thin part at least one pixel wide and high: 1000 × 1 at scale 0.28 would
    // give 280 × 0 and becomes 280 × 1.
    const gfx::Size size{std::max(1, static_cast<int>(part.Width() * scale)),
                         std::max(1, static_cast<int>(part.Height() * scale))};
    return gfx::Resampled(part, size, gfx::ResampleFilter::rfTriangle);
}

class Dialog {
public:
    // Build runs in the body, after every member (dpi_ included) is initialised, because each
    // control's size goes through S, which reads dpi_.
    explicit Dialog(gfx::ImageView& view) : view_(view), dpi_(ui::ThePlatform().ScreenPixelsPerInch()) { Build(); }

    bool Run()
    {
        // Any result other than Ok, such as Cancel or closing the window, applies nothing. The
        // page is checked again because the list may have no item chosen (-1).
        if (form_.ShowModal() != ui::ModalResult::Ok) return false;
        const int page = list_->ItemIndex();
        if (page < 0 || page >= static_cast<int>(EffectPages().size())) return false;
        ApplyEffect(view_, page, Values(page));
        return true;
    }

private:
    // Scales a 96-ppi length to the screen, rounding to the nearest pixel. At 120 ppi, 75 gives
    // (9000 + 48) / 96 = 94. The long long keeps the product from overflowing.
    int S(int v) const { return static_cast<int>((static_cast<long long>(v) * dpi_ + 48) / 96); }

    // Every control goes through here, so its bounds and its font height both scale with the
    // screen's resolution.
    template <class T>
    T& Add(ui::Control& parent, std::string name, int left, int top, int width, int height)
    {
        T& c = parent.Add<T>(std::move(name));
        c.SetBounds(S(left), S(top), S(width), S(height));
        ui::Font font = c.Font();
        font.height = S(font.height);
        c.SetFont(font);
        return c;
    }

    // A borderless panel aligned in its parent.
    ui::Panel& Strip(ui::Control& parent, std::string name, int width, int height, ui::Align align)
    {
        auto& panel = Add<ui::Panel>(parent, std::move(name), 0, 0, width, height);
        panel.SetBevelOuter(ui::Bevel::None);
        panel.SetAlign(align);
        return panel;
    }

    // A picture under its caption: the label "<what>Label" and the image "<what>Image".
    ui::Image& CaptionedImage(ui::Control& parent, const std::string& what, ui::Align align)
    {
        auto& label = Add<ui::Label>(parent, what + "Label", 0, 0, 296, 18);
        // As designed, 18 pixels whatever the font measures (set before the caption, which
        // would size it): the picture under it stands at the same place on every system.
        label.SetAutoSize(false);
        label.SetCaption(what);
        label.SetAlign(ui::Align::Top);
        auto& image = Add<ui::Image>(parent, what + "Image", 0, 0, 296, kThumbnail.height + 4);
        image.SetAlign(align);
        image.SetCenter(true);
        return image;
    }

    void Build()
    {
        form_.SetCaption("Effects");
        form_.SetBorder(ui::BorderStyle::Sizeable);
        form_.SetPlacement(ui::FormPosition::ScreenCenter);
        form_.SetClientSize({S(kDesignSize.width), S(kDesignSize.height)});

        // The strips are aligned top, bottom, left and client. The client-aligned preview panel
        // takes the room the others leave, so a larger window grows the preview.
        auto& top = Strip(form_, "TopPanel", kDesignSize.width, 40, ui::Align::Top);
        Add<ui::Label>(top, "EffectLabel", 8, 12, 50, 16).SetCaption("Effect");
        list_ = &Add<ui::ComboBox>(top, "EffectList", 60, 8, 200, 22);
        // The items follow EffectPages order, so the list's item index is the page index used by
        // pages_, fields_ and ApplyEffect.
        for (const EffectPage& page : EffectPages()) list_->AddItem(std::string(page.name));

        auto& bottom = Strip(form_, "BottomPanel", kDesignSize.width, 44, ui::Align::Bottom);
        lock_ = &Add<ui::CheckBox>(bottom, "LockPreview", 8, 14, 110, 17);
        lock_->SetCaption("Lock Preview");
        lock_->SetChecked(true);
        auto& preview = Add<ui::Button>(bottom, "PreviewButton", 124, 10, 75, 25);
        preview.SetCaption("Preview");
        preview.onClick = [this](ui::Control&) { UpdatePreview(); };
        auto& buttons = Strip(bottom, "ButtonPanel", 172, 44, ui::Align::Right);
        auto& ok = Add<ui::Button>(buttons, "OkButton", 8, 10, 75, 25);
        ok.SetCaption("OK");
        ok.SetDefault(true);
        // OK and Cancel end the modal loop through their modal results; Run applies the effect
        // only for Ok.
        ok.SetModalResultValue(ui::ModalResult::Ok);
        auto& cancel = Add<ui::Button>(buttons, "CancelButton", 89, 10, 75, 25);
        cancel.SetCaption("Cancel");
        cancel.SetCancel(true);
        cancel.SetModalResultValue(ui::ModalResult::Cancel);

        auto& fields = Strip(form_, "FieldPanel", 240, 300, ui::Align::Left);
        // BuildPage appends to pages_ and fields_ in index order, so entry i of each belongs to
        // EffectPages()[i].
        for (std::size_t i = 0; i < EffectPages().size(); ++i) BuildPage(fields, i);

        auto& right = Strip(form_, "PreviewPanel", 296, 300, ui::Align::Client);
        original_ = &CaptionedImage(right, "Original", ui::Align::Top);
        preview_ = &CaptionedImage(right, "Preview", ui::Align::Client);

        // The thumbnail is taken once, so previews show the layer as it was when the dialog
        // opened. Its bound is scaled like every other size.
        thumbnail_ = Thumbnail(view_, {S(kThumbnail.width), S(kThumbnail.height)});
        original_->SetPicture(thumbnail_);
        // The handlers are set only after the pages and images exist, because ShowPage and
        // UpdatePreview read them.
        list_->onChange = [this](ui::Control&) { ShowPage(); };
        lock_->onChange = [this](ui::Control&) { Changed(); };
        list_->SetItemIndex(0);
    }

    // Each parameter takes a row 26 pixels below the previous one. The label sits 3 pixels lower
    // to line up with its 22-pixel field. The field is named after the parameter and its label
    // gets a "Label" suffix.
    void BuildPage(ui::Control& fields, std::size_t index)
    {
        const EffectPage& page = EffectPages()[index];
        auto& panel = Strip(fields, "Page" + std::to_string(index + 1), 240, 300, ui::Align::Client);
        std::vector<ui::Control*> controls;
        int top = 8;
        for (const EffectParam& param : page.params) {
            Add<ui::Label>(panel, std::string(param.name) + "Label", 8, top + 3, 110, 16)
                .SetCaption(std::string(param.caption));
            // Empty choices make a spin edit with the parameter's range and start value; otherwise
            // a list is made, starting at item `initial`.
            if (param.choices.empty()) {
                auto& spin = Add<ui::SpinEdit>(panel, std::string(param.name), 122, top, 100, 22);
                spin.SetRange(param.min, param.max);
                spin.SetValue(param.initial);
                spin.onChange = [this](ui::Control&) { Changed(); };
                controls.push_back(&spin);
            } else {
                auto& combo = Add<ui::ComboBox>(panel, std::string(param.name), 122, top, 110, 22);
                combo.SetItems(Choices(param.choices));
                combo.SetItemIndex(param.initial);
                combo.onChange = [this](ui::Control&) { Changed(); };
                controls.push_back(&combo);
            }
            top += 26;
        }
        pages_.push_back(&panel);
        fields_.push_back(std::move(controls));
    }

    // Gives one value per field, in parameter order: a spin edit's value or a list's item index. A
    // list with nothing chosen (-1) gives 0, its first item.
    std::vector<int> Values(int page) const
    {
        std::vector<int> values;
        for (ui::Control* c : fields_[static_cast<std::size_t>(page)]) {
            // Any field that is not a spin edit is read as a ComboBox, because BuildPage creates
            // only those two kinds.
            if (auto* spin = dynamic_cast<ui::SpinEdit*>(c))
                values.push_back(spin->Value());
            else
                values.push_back(std::max(0, static_cast<ui::ComboBox*>(c)->ItemIndex()));
        }
        return values;
    }

    // Shows only the panel whose index matches the list's item index; an index of -1 hides every
    // page.
    void ShowPage()
    {
        const int page = list_->ItemIndex();
        for (std::size_t i = 0; i < pages_.size(); ++i) pages_[i]->SetVisible(static_cast<int>(i) == page);
        Changed();
    }

    // While the box is unticked, field changes leave the preview alone and only the Preview button
    // refreshes it.
    void Changed()
    {
        if (lock_ != nullptr && lock_->Checked()) UpdatePreview();
    }

    // Runs the page on a copy of thumbnail_ with a default SelectedArea; an out-of-range page
    // leaves the preview as it was.
    void UpdatePreview()
    {
        const int page = list_->ItemIndex();
        if (page < 0 || page >= static_cast<int>(pages_.size()) || preview_ == nullptr) return;
        gfx::Picture shown = thumbnail_;
        try {
            EffectPages()[static_cast<std::size_t>(page)].apply(shown, gfx::SelectedArea(), Values(page),
                                                                view_.BackgroundColor());
        } catch (const std::exception&) {
            shown = thumbnail_; // an effect the picture cannot take previews as no change
        }
        preview_->SetPicture(std::move(shown));
    }

    gfx::ImageView& view_;
    int dpi_;
    ui::Form form_{"EffectsForm", "TEffectsForm"};
    ui::ComboBox* list_ = nullptr;
    ui::CheckBox* lock_ = nullptr;
    ui::Image* original_ = nullptr;
    ui::Image* preview_ = nullptr;
    std::vector<ui::Control*> pages_;
    std::vector<std::vector<ui::Control*>> fields_;
    gfx::Picture thumbnail_;
};

} // namespace

// Too few values apply nothing; a page index out of range also applies nothing.
void ApplyEffect(gfx::ImageView& view, int page, std::span<const int> values)
{
    if (page < 0 || page >= static_cast<int>(EffectPages().size())) return;
    const EffectPage& effect = EffectPages()[static_cast<std::size_t>(page)];
    if (values.size() < effect.params.size()) return;
    gfx::Picture& picture = view.CurrentLayer().picture;
    const gfx::Size before = picture.Dimensions();
    effect.apply(picture, gfx::CurrentLayerArea(view), values, view.BackgroundColor());
    // Only a change of size, as a turn can cause, calls Update. Every effect still invalidates the
    // layers so the change is redrawn.
    if (picture.Dimensions() != before) view.Update();
    view.InvalidateLayers();
}

bool RunEffectsDialog(gfx::ImageView& view)
{
    // The dialog and its form exist only for this call.
    Dialog dialog(view);
    return dialog.Run();
}

} // namespace ix::actions
