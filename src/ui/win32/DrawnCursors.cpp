#include "ui/win32/DrawnCursors.h"

#include "gfx/Picture.h"
#include "ui/Cursors.h"
#include "ui/win32/Module.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace ix::ui::win32 {
namespace {

constexpr int kSide = 32;

// One row of text a pixel row, top first: 'X' black, 'o' white, anything else (and
// everything beyond a row's end) leaves the screen as it is.

// The arrow, its tip at the top left.
constexpr std::string_view kArrow[] = {
    "X...........", "XX..........", "XoX.........", "XooX........", "XoooX.......", "XooooX......", "XoooooX.....",
    "XooooooX....", "XoooooooX...", "XooooooooX..", "XoooooooooX.", "XooooooXXXXX", "XoooXooX....", "XooXXooX....",
    "XoX..XooX...", "XX...XooX...", "X.....XooX..", "......XooX..", ".......XX...",
};

// A stack of three pages, dragged by the arrow (MultiDrag).
constexpr std::string_view kPages[] = {
    "XXXXXXXXXX",     "XooooooooX",     "XooooooooXXX",   "XoXXXXXXoXoX",   "XooooooooXoXXX", "XoXXXXXXoXoXoX",
    "XooooooooXoXoX", "XoXXXXXXoXoXoX", "XooooooooXoXoX", "XoXXXXXXoXoXoX", "XooooooooXoXoX", "XXXXXXXXXXoXoX",
    "..XooooooooXoX", "..XXXXXXXXXXoX", "....XooooooooX", "....XXXXXXXXXX",
};

// A no-entry sign: nothing can be dropped here (NoDrop).
constexpr std::string_view kNoEntry[] = {
    ".....XXXXXX",      "...XXXXXXXXXX",    "..XXXXXXXXXXXX",   ".XXXXooooooXXXX",
    ".XXXoooooooXXXX",  "XXXoooooooXXXXXX", "XXXooooooXXXoXXX", "XXXooooXXXXooXXX",
    "XXXooooXXXoooXXX", "XXXoooXXXooooXXX", "XXXooXXXoooooXXX", ".XXXXXXoooooXXX",
    ".XXXXXoooooXXXX",  "..XXXXXXXXXXXX",   "...XXXXXXXXXX",    ".....XXXXXX",
};

// A splitter bar moved left or right (HSplit).
constexpr std::string_view kHSplit[] = {
    "",
    "",
    "",
    "",
    "",
    "............ooooooo",
    "............oXXoXXo",
    "............oXXoXXo",
    "............oXXoXXo",
    "............oXXoXXo",
    "........X...oXXoXXo...X",
    ".......XX...oXXoXXo...XX",
    "......XXX...oXXoXXo...XXX",
    ".....XXXX...oXXoXXo...XXXX",
    "....XXXXXXXXoXXoXXoXXXXXXXX",
    "...XXXXXXXXXoXXoXXoXXXXXXXXX",
    "....XXXXXXXXoXXoXXoXXXXXXXX",
    ".....XXXX...oXXoXXo...XXXX",
    "......XXX...oXXoXXo...XXX",
    ".......XX...oXXoXXo...XX",
    "........X...oXXoXXo...X",
    "............oXXoXXo",
    "............oXXoXXo",
    "............oXXoXXo",
    "............oXXoXXo",
    "............oXXoXXo",
    "............ooooooo",
};

// A splitter bar moved up or down (VSplit).
constexpr std::string_view kVSplit[] = {
    "",
    "",
    "",
    "...............X",
    "..............XXX",
    ".............XXXXX",
    "............XXXXXXX",
    "...........XXXXXXXXX",
    "..........XXXXXXXXXXX",
    "..............XXX",
    "..............XXX",
    "..............XXX",
    ".....oooooooooooooooooooooo",
    ".....oXXXXXXXXXXXXXXXXXXXXo",
    ".....oXXXXXXXXXXXXXXXXXXXXo",
    ".....oooooooooooooooooooooo",
    ".....oXXXXXXXXXXXXXXXXXXXXo",
    ".....oXXXXXXXXXXXXXXXXXXXXo",
    ".....oooooooooooooooooooooo",
    "..............XXX",
    "..............XXX",
    "..............XXX",
    "..........XXXXXXXXXXX",
    "...........XXXXXXXXX",
    "............XXXXXXX",
    ".............XXXXX",
    "..............XXX",
    "...............X",
};

// The hourglass over the letters SQL: a query is running (SQLWait).
constexpr std::string_view kSqlWait[] = {
    "..........XXXXXXXXXXX",
    "..........XoooooooooX",
    "...........XoooooooX",
    "...........XoXXXXXoX",
    "............XoXXXoX",
    ".............XoXoX",
    "..............XoX",
    "..............XoX",
    ".............XoooX",
    "............XoooooX",
    "...........XoooXoooX",
    "...........XooXXXooX",
    "..........XoXXXXXXXoX",
    "..........XXXXXXXXXXX",
    "",
    "",
    ".........XXX..XXX..X",
    ".........X....X.X..X",
    ".........XXX..X.X..X",
    "...........X..XXX..X",
    ".........XXX....XX.XXX",
};

// A drawing placed with its top left corner at x, y of the cursor.
struct Part {
    std::span<const std::string_view> rows;
    int x = 0, y = 0;
};

constexpr Part kMultiDragParts[] = {{kArrow}, {kPages, 12, 15}};
constexpr Part kNoDropParts[] = {{kArrow}, {kNoEntry, 13, 13}};
constexpr Part kHSplitParts[] = {{kHSplit}};
constexpr Part kVSplitParts[] = {{kVSplit}};
constexpr Part kSqlWaitParts[] = {{kSqlWait}};

struct Drawing {
    int id;
    std::span<const Part> parts; // later parts lie over earlier ones
    int hotX, hotY;
};

constexpr Drawing kDrawings[] = {
    {cursors::MultiDrag, kMultiDragParts, 0, 0}, {cursors::NoDrop, kNoDropParts, 0, 0},
    {cursors::HSplit, kHSplitParts, 15, 15},     {cursors::VSplit, kVSplitParts, 15, 15},
    {cursors::SQLWait, kSqlWaitParts, 15, 7},
};

} // namespace

HCURSOR MakeDrawnCursor(int id)
{
    for (const Drawing& d : kDrawings) {
        if (d.id != id) continue;
        // Monochrome masks, one bit a pixel, most significant bit first, 4 bytes a row:
        // AND 1 + XOR 0 leaves the screen, AND 0 + XOR 0 is black, AND 0 + XOR 1 white.
        std::array<std::uint8_t, kSide * kSide / 8> andMask{}, xorMask{};
        andMask.fill(0xFF);
        for (const Part& part : d.parts)
            for (std::size_t row = 0; row < part.rows.size(); ++row) {
                const int y = part.y + static_cast<int>(row);
                const std::string_view pixels = part.rows[row];
                for (std::size_t column = 0; column < pixels.size(); ++column) {
                    const int x = part.x + static_cast<int>(column);
                    const char c = pixels[column];
                    if ((c != 'X' && c != 'o') || x >= kSide || y >= kSide) continue;
                    gfx::SetBit(andMask.data() + y * kSide / 8, x, false);
                    gfx::SetBit(xorMask.data() + y * kSide / 8, x, c == 'o');
                }
            }
        return CreateCursor(ThisModule(), d.hotX, d.hotY, kSide, kSide, andMask.data(), xorMask.data());
    }
    return nullptr;
}

} // namespace ix::ui::win32
