/*
 * Implements a drop-down that keeps a list of strings and a selected index, where -1 means nothing
 * is selected. Text and SetText map between the index and its string with a linear search.
 * SetItemIndex turns any out-of-range index into -1 and fires onChange only when the selection
 * actually changes. SetItems and ClearItems reset the selection to -1 without firing onChange.
 */
#include "ui/ComboBox.h"

#include "ui/SurfacePainter.h"

namespace ix::ui {

ComboBox::ComboBox(std::string name) : Control(std::move(name))
{
    SetColor(gfx::colors::White);
    SetSize({145, 21});
}

void ComboBox::SetItems(std::vector<std::string> items)
{
    items_ = std::move(items);
    index_ = -1;
    Invalidate();
}

// AddItem neither repaints nor touches the selected index.
void ComboBox::AddItem(std::string item) { items_.push_back(std::move(item)); }

void ComboBox::ClearItems()
{
    items_.clear();
    index_ = -1;
    Invalidate();
}

void ComboBox::SetItemIndex(int index)
{
    // With 3 items, an index of 5 or -2 becomes -1. If nothing was selected already, the call
    // returns without firing onChange.
    const int next = index >= 0 && index < static_cast<int>(items_.size()) ? index : -1;
    if (next == index_) return;
    index_ = next;
    Invalidate();
    if (onChange) onChange(*this);
}

int ComboBox::IndexOf(const std::string& text) const
{
    // With duplicate strings the first one wins.
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i] == text) return static_cast<int>(i);
    return -1;
}

// An empty string means nothing is selected.
std::string ComboBox::Text() const { return index_ >= 0 ? items_[static_cast<std::size_t>(index_)] : std::string(); }

// Text that is not in the list clears the selection.
void ComboBox::SetText(std::string text) { SetItemIndex(IndexOf(text)); }

void ComboBox::Paint(PaintContext& ctx)
{
    SurfacePainter p(ctx);
    const gfx::Color edge = gfx::Color::FromRgb(160, 160, 160);
    p.Fill(ClientRect(), Color());
    p.Frame(ClientRect(), edge);
    // The button is square at height minus 2. At the default 145 × 21 it spans x 125 to 144 and y
    // 1 to 20.
    const int button = Height() > 2 ? Height() - 2 : 0;
    const gfx::Rect arrow{Width() - 1 - button, 1, Width() - 1, Height() - 1};
    p.Fill(arrow, kButtonFace);
    // A small downward triangle in the middle of the button.
    const int cx = arrow.left + arrow.Width() / 2, cy = Height() / 2 - 1;
    // The four rows narrow by one pixel on each side as they go down, which draws the triangle.
    for (int i = 0; i < 4; ++i) p.HLine(cx - 3 + i, cx + 4 - i, cy + i, gfx::colors::Black);
    const std::string text = Text();
    const TextMetrics m = p.Measure(Font(), text);
    p.Text({3, (Height() - m.height) / 2}, Font(), text);
}

} // namespace ix::ui
