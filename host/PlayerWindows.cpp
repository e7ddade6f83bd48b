// The statements that work on the page's windows: mouse gestures, the canvas control
// message and pictures.
#include "host/Player.h"

#include "host/PngFile.h"
#include "host/ScriptError.h"
#include "host/Words.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace ix::host {
namespace {

// DoHostControl sends this as the message id, with the script's code as lParam.
constexpr std::uint32_t kHostControlMessage = 1274; // the canvas's control message

} // namespace

// Undelivered input only produces a note, so a script can click a disabled window and carry on.
void Player::Delivered(bool delivered, int line)
{
    // A disabled or hidden window takes no input, as on a real screen: no error.
    if (!delivered) Note(line, "the mouse input reached no window");
}

void Player::DoPress(const Statement& s, const Args& a)
{
    Object& o = FindObject(a[0], s.line);
    Point p = ReadPoint(a[1], s.line);
    // The button word is optional and defaults to the left button.
    MouseButton b = a.size() > 2 ? ReadButton(a[2], s.line) : MouseButton::Left;
    Delivered(stage_.MouseDown(InputWindow(o), b, p.x, p.y), s.line);
}

void Player::DoMove(const Statement& s, const Args& a)
{
    Object& o = FindObject(a[0], s.line);
    Point p = ReadPoint(a[1], s.line);
    Delivered(stage_.MouseMove(InputWindow(o), p.x, p.y), s.line);
}

// wheel OBJECT x,y DELTA [shift|ctrl]: a turn of the wheel, 120 a notch, positive away
// from the user.
void Player::DoWheel(const Statement& s, const Args& a)
{
    Object& o = FindObject(a[0], s.line);
    Point p = ReadPoint(a[1], s.line);
    // The delta is limited to the signed 16-bit range; 240 is two notches away from the user.
    const int delta = ReadInt(a[2], s.line, -32768, 32767);
    std::string key = a.size() > 3 ? a[3] : "";
    // Lower-cased so that "Shift" or "CTRL" are accepted; a missing fourth word leaves the key
    // empty, meaning no key is held.
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (!key.empty() && key != "shift" && key != "ctrl") throw ScriptError(s.line, "the wheel's key is shift or ctrl");
    Delivered(stage_.MouseWheel(InputWindow(o), p.x, p.y, delta, key == "shift", key == "ctrl"), s.line);
}

void Player::DoRelease(const Statement& s, const Args& a)
{
    Object& o = FindObject(a[0], s.line);
    Point p = ReadPoint(a[1], s.line);
    MouseButton b = a.size() > 2 ? ReadButton(a[2], s.line) : MouseButton::Left;
    Delivered(stage_.MouseUp(InputWindow(o), b, p.x, p.y), s.line);
}

void Player::DoClick(const Statement& s, const Args& a)
{
    Object& o = FindObject(a[0], s.line);
    Point p = ReadPoint(a[1], s.line);
    MouseButton b = a.size() > 2 ? ReadButton(a[2], s.line) : MouseButton::Left;
    // The window is looked up again for the release: the press may have replaced it.
    Delivered(stage_.MouseDown(InputWindow(o), b, p.x, p.y), s.line);
    // When heldError_ is set after the press, the release is not sent.
    if (!heldError_) Delivered(stage_.MouseUp(InputWindow(o), b, p.x, p.y), s.line);
}

void Player::DoDrag(const Statement& s, const Args& a)
{
    Object& o = FindObject(a[0], s.line);
    std::size_t first = 1;
    MouseButton b = MouseButton::Left;
    // An optional button word may come before the points; IsButtonWord tells it from a point.
    if (IsButtonWord(a[1])) {
        b = ReadButton(a[1], s.line);
        first = 2;
    }
    if (a.size() - first < 2) throw ScriptError(s.line, "a drag needs at least two points");
    std::vector<Point> points;
    // All points are parsed before any input is sent, so a bad point throws without leaving a
    // button pressed; `drag box 10,10 50,50` then sends a press at 10,10, a move to 50,50 and a
    // release at 50,50.
    for (std::size_t i = first; i < a.size(); ++i) points.push_back(ReadPoint(a[i], s.line));
    Delivered(stage_.MouseDown(InputWindow(o), b, points.front().x, points.front().y), s.line);
    // Stops sending moves once heldError_ is set, and the release is skipped in that case too.
    for (std::size_t i = 1; !heldError_ && i < points.size(); ++i)
        Delivered(stage_.MouseMove(InputWindow(o), points[i].x, points[i].y), s.line);
    if (!heldError_) Delivered(stage_.MouseUp(InputWindow(o), b, points.back().x, points.back().y), s.line);
}

void Player::DoStroke(const Statement& s, const Args& a)
{
    // As a hand moves a mouse: a move every few pixels along each segment.
    constexpr int kStep = 3;
    // Builds a new argument list for DoDrag: the object word, the button word if given, the first
    // point, then the interpolated points as "x,y" text that DoDrag parses again.
    Args path(a.begin(), a.begin() + 1);
    std::size_t first = IsButtonWord(a[1]) ? 2 : 1;
    path.insert(path.end(), a.begin() + 1, a.begin() + static_cast<std::ptrdiff_t>(first));
    if (a.size() - first < 2) throw ScriptError(s.line, "a stroke needs at least two points");
    Point from = ReadPoint(a[first], s.line);
    path.push_back(a[first]);
    for (std::size_t i = first + 1; i < a.size(); ++i) {
        Point to = ReadPoint(a[i], s.line);
        // One step per 3 pixels of the longer axis, at least 1: from 0,0 to 10,4 gives 10/3 = 3
        // steps, sending 3,1, then 6,2, then 10,4; the last step always lands exactly on the end
        // point.
        int steps = std::max(1, std::max(std::abs(to.x - from.x), std::abs(to.y - from.y)) / kStep);
        for (int k = 1; k <= steps; ++k) {
            // The product is taken in long long because a coordinate of up to 2^20 times the step
            // count can exceed int.
            int x = from.x + static_cast<int>(static_cast<long long>(to.x - from.x) * k / steps);
            int y = from.y + static_cast<int>(static_cast<long long>(to.y - from.y) * k / steps);
            path.push_back(std::to_string(x) + "," + std::to_string(y));
        }
        from = to;
    }
    DoDrag(s, path);
}

void Player::DoHostControl(const Statement& s, const Args& a)
{
    Object& o = FindObject(a[0], s.line);
    std::int64_t code = ReadInt(a[1], s.line, INT32_MIN, INT32_MAX);
    // wParam is 0 when the third word is absent, otherwise 0..INT32_MAX; the code may be any
    // 32-bit signed value.
    std::uint64_t wParam = a.size() > 2 ? static_cast<std::uint64_t>(ReadInt(a[2], s.line, 0, INT32_MAX)) : 0;
    // The answer is kept in lastAnswer_ for `expect answer`; an empty result means the window was
    // unknown.
    lastAnswer_ = stage_.Send(InputWindow(o), kHostControlMessage, wParam, code);
    if (!lastAnswer_) throw ScriptError(s.line, "cannot send to " + ToUtf8(a[0]));
}

void Player::DoPaint(const Statement& s, const Args& a)
{
    Object& o = FindObject(a[0], s.line);
    std::optional<RgbaImage> image =
        stage_.PaintIntoDeviceContext(InputWindow(o), std::max(1, o.bounds.width), std::max(1, o.bounds.height));
    // An error held while painting is raised before the image check, so it wins over the "cannot
    // paint" message.
    RethrowHeldError();
    if (!image) throw ScriptError(s.line, "cannot paint " + ToUtf8(a[0]) + " into a device context");
    WriteSnapshot(a[1], *image, s.line);
}

RgbaImage Player::CaptureObject(const Object& object, int line)
{
    // Settle first so that pending window work (painting on Windows) shows up in the capture.
    stage_.Settle();
    std::optional<RgbaImage> image = stage_.Capture(InputWindow(object));
    if (!image) throw ScriptError(line, "cannot capture " + ToUtf8(object.name));
    return std::move(*image);
}

void Player::DoSnapshot(const Statement& s, const Args& a)
{
    WriteSnapshot(a[1], CaptureObject(FindObject(a[0], s.line), s.line), s.line);
}

void Player::WriteSnapshot(const std::string& path, const RgbaImage& image, int line)
{
    WritePng(path, image, line);
    // Verbose output reports each written file with the script name and line.
    if (options_.verbose) std::printf("%s:%d: wrote %s\n", options_.scriptName.c_str(), line, ToUtf8(path).c_str());
}

} // namespace ix::host
