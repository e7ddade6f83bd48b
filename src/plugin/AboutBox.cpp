/*
 * Builds the About dialog in code and shows it modally. BuildAboutBox creates a white form and
 * gives it a banner image drawn by Banner, a centred version label and a lowered panel. The panel
 * holds three text lines and the OK button. ShowAboutBox holds the form in a unique_ptr across
 * ShowModal, so the form and every control in it are destroyed when the modal run ends.
 */
#include "plugin/AboutBox.h"

#include "boundary/Maker.h"
#include "gfx/Picture.h"
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/LinkLabel.h"
#include "ui/Panel.h"

namespace ix::plugin {
namespace {

constexpr gfx::Size kClientSize{319, 157};
constexpr gfx::Color kBandColor = gfx::Color::FromRgb(251, 215, 140);

// The banner: a sky-to-white sweep with a warm stripe, drawn here rather than shipped as
// a file, so the box never depends on anything beside the library.
gfx::Picture Banner()
{
    constexpr int kWidth = 305;
    constexpr int kHeight = 60;
    gfx::Picture banner({kWidth, kHeight});
    for (int y = 0; y < kHeight; ++y) {
        gfx::Bgr* row = banner.BgrRow(y);
        for (int x = 0; x < kWidth; ++x) {
            // t runs from 0 to 255 across the width: x = 0 gives 0, x = 152 gives 127, x = 304
            // gives 255.
            const int t = x * 255 / (kWidth - 1);
            // With a height of 60 this picks rows 52 to 55, a four-row stripe that ends four rows
            // above the bottom.
            const bool stripe = y >= kHeight - 8 && y < kHeight - 4;
            // Outside the stripe the first channel stays 255 and the other two rise with t, from
            // 150 and 60 at the left edge to 255 at the right.
            row[x] = stripe ? gfx::Bgr{40, 120, 230}
                            : gfx::Bgr{255, static_cast<std::uint8_t>(150 + t * 105 / 255),
                                       static_cast<std::uint8_t>(60 + t * 195 / 255)};
        }
    }
    return banner;
}

std::unique_ptr<ui::Form> BuildAboutBox()
{
    auto form = std::make_unique<ui::Form>("AboutBoxForm", "TAboutBoxForm");
    form->SetCaption("About");
    form->SetBorder(ui::BorderStyle::Dialog);
    form->SetPlacement(ui::FormPosition::ScreenCenter);
    form->SetClientSize(kClientSize);
    form->SetColor(gfx::colors::White);

    auto& banner = form->Add<ui::Image>("Banner");
    // The bounds match the 305 × 60 picture that Banner produces.
    banner.SetBounds(7, 6, 305, 60);
    banner.SetStretch(true);
    banner.SetPicture(Banner());

    auto& version = form->Add<ui::Label>("Version");
    version.SetTransparent(true);
    version.SetAutoSize(false);
    version.SetBounds(7, 68, 305, 32);
    version.SetTextAlign(ui::TextAlign::Center);
    version.SetFont(ui::Font{"Monotype Corsiva", 28, gfx::colors::Red, ui::FontItalic});
    version.SetCaption("Version 2.0");

    auto& band = form->Add<ui::Panel>("Band");
    band.SetBounds(7, 102, 305, 48);
    band.SetBevelOuter(ui::Bevel::Lowered);
    band.SetColor(kBandColor);

    // The bounds of children are relative to their parent, because RootOffset adds up each
    // ancestor's top-left. This label therefore sits at (15, 106) in the form.
    auto& credit = band.Add<ui::Label>("Credit");
    credit.SetTransparent(true);
    credit.SetBounds(8, 4, 200, 13);
    credit.SetCaption(boundary::kMakerCredit);

    auto& mail = band.Add<ui::Label>("Mail");
    mail.SetTransparent(true);
    mail.SetBounds(8, 18, 200, 13);
    mail.SetCaption(boundary::kMakerMail);

    auto& web = band.Add<ui::LinkLabel>("WebLink");
    web.SetTransparent(true);
    web.SetBounds(8, 32, 200, 13);
    web.SetCaption(boundary::kMakerWeb);
    // The link's visible text and its target are the same constant.
    web.SetUrl(std::string(boundary::kMakerWeb));

    auto& ok = band.Add<ui::Button>("OK");
    ok.SetBounds(232, 12, 65, 25);
    ok.SetCaption("OK");
    ok.SetDefault(true);
    // Default and cancel on one button let both Enter and Esc press it. Its click sets Ok on the
    // form and ends the modal run.
    ok.SetCancel(true);
    ok.SetModalResultValue(ui::ModalResult::Ok);
    return form;
}

} // namespace

void ShowAboutBox()
{
    // The form lives only until this function returns, after ShowModal has come back.
    const std::unique_ptr<ui::Form> form = BuildAboutBox();
    form->ShowModal();
}

} // namespace ix::plugin
