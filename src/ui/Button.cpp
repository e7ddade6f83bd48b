/*
 * Paints and handles the two pressable controls. A Button's click first pushes its modal result to
 * the root control when that root is a Form, and only then runs the inherited onClick handler.
 * Both controls fill their rectangle and draw a centred caption; SpeedButton also centres its
 * glyph and draws the frame only when it is not flat.
 */
#include "ui/Button.h"

#include "ui/Form.h"
#include "ui/SurfacePainter.h"

namespace ix::ui {
namespace {

void CentredCaption(SurfacePainter& p, const Control& c)
{
    if (c.Caption().empty()) return;
    const TextMetrics m = p.Measure(c.Font(), c.Caption());
    // A 75 × 25 button with text measuring 40 × 13 draws the text at (17, 6).
    p.Text({(c.Width() - m.width) / 2, (c.Height() - m.height) / 2}, c.Font(), c.Caption());
}

} // namespace

Button::Button(std::string name) : Control(std::move(name)) { SetSize({75, 25}); }

void Button::HandleClick()
{
    // A button whose tree has no Form at the root, or whose result is None, only runs onClick.
    if (result_ != ModalResult::None)
        if (auto* form = dynamic_cast<Form*>(&Root())) form->SetModalResult(result_);
    Control::HandleClick();
}

void Button::Paint(PaintContext& ctx)
{
    SurfacePainter p(ctx);
    p.Fill(ClientRect(), Color());
    // The default button gets the darker frame.
    p.Frame(ClientRect(), default_ ? gfx::colors::Black : gfx::Color::FromRgb(173, 173, 173));
    CentredCaption(p, *this);
}

SpeedButton::SpeedButton(std::string name) : Control(std::move(name)) { SetSize({26, 24}); }

void SpeedButton::Paint(PaintContext& ctx)
{
    SurfacePainter p(ctx);
    p.Fill(ClientRect(), Color());
    if (!flat_) p.Frame(ClientRect(), gfx::Color::FromRgb(173, 173, 173));
    if (!glyph_.IsEmpty()) {
        const gfx::Point at{(Width() - glyph_.Width()) / 2, (Height() - glyph_.Height()) / 2};
        p.DrawPicture(glyph_, gfx::Rect::FromSize(at, glyph_.Dimensions()));
    }
    CentredCaption(p, *this);
}

} // namespace ix::ui
