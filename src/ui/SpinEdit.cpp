/*
 * Holds the field's value only as text and reads it back through ParseInteger and Clamp on every
 * Value() call. Apart from the text, the only state is the range and the length limit. Every text
 * change goes through Replace, which ignores identical text, invalidates and then fires onChange.
 * SetValue, SetText, Commit and the arrow clicks all reach Replace.
 */
#include "ui/SpinEdit.h"

#include "ui/SurfacePainter.h"

#include <algorithm>
#include <limits>

namespace ix::ui {

SpinEdit::SpinEdit(std::string name) : Control(std::move(name))
{
    SetColor(gfx::colors::White);
    SetSize({121, 22});
}

std::optional<int> SpinEdit::ParseInteger(const std::string& text)
{
    std::size_t i = 0;
    bool negative = false;
    // One leading '+' or '-' is accepted; a sign with no digits after it is rejected on the next
    // line.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i == text.size()) return std::nullopt;
    long long v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        v = v * 10 + (text[i] - '0');
        // The check after each digit keeps v from overflowing. One above INT_MAX is let through so
        // that -2147483648 still parses; the range test below rejects it when it is positive.
        if (v > 1LL + std::numeric_limits<int>::max()) return std::nullopt;
    }
    if (negative) v = -v;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(v);
}

int SpinEdit::Clamp(long long v) const
{
    // When max_ is below min_, hi becomes min_, so every value clamps to min_ and std::clamp still
    // gets lo <= hi.
    const long long hi = std::max(min_, max_);
    return static_cast<int>(std::clamp<long long>(v, min_, hi));
}

void SpinEdit::SetMinValue(int v)
{
    min_ = v;
    Invalidate();
}

void SpinEdit::SetMaxValue(int v)
{
    max_ = v;
    Invalidate();
}

void SpinEdit::SetRange(int min, int max)
{
    min_ = min;
    max_ = max;
    Invalidate();
}

int SpinEdit::Value() const
{
    const auto v = ParseInteger(text_);
    return v ? Clamp(*v) : min_;
}

void SpinEdit::SetValue(int v) { Replace(std::to_string(Clamp(v))); }

void SpinEdit::Replace(std::string text)
{
    if (text == text_) return;
    text_ = std::move(text);
    Invalidate();
    if (onChange) onChange(*this);
}

void SpinEdit::Commit()
{
    // Only integers outside the range are rewritten; text that does not parse is left as typed.
    if (const auto v = ParseInteger(text_); v && Clamp(*v) != *v) SetValue(*v);
}

void SpinEdit::SetText(std::string text)
{
    if (maxLength_ > 0 && text.size() > static_cast<std::size_t>(maxLength_)) text.resize(maxLength_);
    Replace(std::move(text));
}

void SpinEdit::HandleMouseDown(const MouseEvent& e)
{
    const int arrows = std::min(16, Width());
    // The hit test covers the right-hand arrow column, at most 16 pixels wide. Above Height() / 2
    // it steps up by one, below it steps down.
    if (e.button == MouseButton::Left && e.x >= Width() - arrows && e.x < Width() && e.y >= 0 && e.y < Height())
        SetValue(Clamp(static_cast<long long>(Value()) + (e.y < Height() / 2 ? 1 : -1)));
    Control::HandleMouseDown(e);
}

void SpinEdit::Paint(PaintContext& ctx)
{
    SurfacePainter p(ctx);
    const gfx::Color edge = gfx::Color::FromRgb(160, 160, 160);
    p.Fill(ClientRect(), Color());
    p.Frame(ClientRect(), edge);
    const int arrows = std::min(16, Width());
    const gfx::Rect box{Width() - arrows, 0, Width(), Height()};
    p.Fill(box, kButtonFace);
    p.Frame(box, edge);
    p.HLine(box.left, box.right, Height() / 2, edge);
    const int cx = box.left + arrows / 2;
    // Draws two three-row triangles: the up arrow widens downward from Height() / 4 - 1, and the
    // down arrow widens upward from Height() * 3 / 4 + 1.
    for (int i = 0; i < 3; ++i) {
        p.HLine(cx - i, cx + i + 1, Height() / 4 - 1 + i, gfx::colors::Black);
        p.HLine(cx - i, cx + i + 1, Height() * 3 / 4 + 1 - i, gfx::colors::Black);
    }
    const TextMetrics m = p.Measure(Font(), text_);
    // The text starts 3 pixels in and is centred vertically by its measured line height.
    p.Text({3, (Height() - m.height) / 2}, Font(), text_);
}

} // namespace ix::ui
