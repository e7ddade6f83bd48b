/*
 * Breaks the caption into lines with BreakLines, passing the label's width when word-wrap is on
 * and 0 when it is off. Fit and Paint break the text the same way, so the auto-size matches what
 * is painted. Fit does nothing unless auto-size is on.
 */
#include "ui/Label.h"

#include "ui/Platform.h"
#include "ui/SurfacePainter.h"
#include "ui/text/TextLayout.h"

#include <algorithm>

namespace ix::ui {

Label::Label(std::string name) : Control(std::move(name))
{
    // Fit starts from a zero size. With word-wrap off at construction, it sets both dimensions
    // from the text.
    SetSize({0, 0});
    Fit();
}

void Label::SetWordWrap(bool v)
{
    wordWrap_ = v;
    Fit();
    Invalidate();
}

void Label::SetAutoSize(bool v)
{
    autoSize_ = v;
    Fit();
}

void Label::Fit()
{
    if (!autoSize_) return;
    TextRenderer& text = ThePlatform().Text();
    const auto lines = BreakLines(text, Font(), Caption(), wordWrap_ ? Width() : 0);
    // The height of every line is taken from measuring an empty string: three lines at 15 pixels
    // give h = 45.
    int w = 0, lineHeight = text.Measure(Font(), "").height;
    for (const auto& l : lines) w = std::max(w, text.Measure(Font(), l).width);
    const int h = lineHeight * static_cast<int>(lines.size());
    // With word-wrap on, the width is the wrap limit, so only the height may change.
    if (wordWrap_)
        SetHeight(h);
    else
        SetSize({w, h});
}

void Label::Paint(PaintContext& ctx)
{
    SurfacePainter p(ctx);
    if (!transparent_) p.Fill(ClientRect(), Color());
    const auto lines = BreakLines(ctx.text, Font(), Caption(), wordWrap_ ? Width() : 0);
    int y = 0;
    for (const auto& l : lines) {
        const TextMetrics m = ctx.text.Measure(Font(), l);
        int x = 0;
        if (textAlign_ == TextAlign::Center)
            x = (Width() - m.width) / 2;
        else if (textAlign_ == TextAlign::Right)
            x = Width() - m.width;
        p.Text({x, y}, Font(), l);
        y += m.height;
        // Painting stops once a line ends at or below the bottom, so lines beyond the height are
        // not drawn.
        if (y >= Height()) break;
    }
}

} // namespace ix::ui
