// The drawing tool actions, ids 21 to 40. None of them draws: each selects the canvas's
// tool (the Tools setting), stores the tool's settings and sets the pen and brush of the
// drawing surface; the tool engine draws when the user works with the mouse.
//
// Colour parameters follow one rule: the setting starts black, and a parameter that is
// not empty and reads as a colour replaces it; an unreadable colour keeps black and the
// action still succeeds.
#include "actions/DrawingActions.h"

#include "actions/ActionFrame.h"
#include "canvas/ArtBrush.h"
#include "canvas/ToolCode.h"
#include "gfx/Gradient.h"
#include "gfx/Painter.h"

#include <algorithm>
#include <string>

namespace ix::actions {

namespace {

using canvas::State;
using canvas::ToolCode;
using canvas::ToolName;
using canvas::TPicture;

gfx::Color ColourParam(std::string_view text)
{
    return text.empty() ? gfx::colors::Black : ColorOr(text, gfx::colors::Black);
}

// The tool is stored as its name text in the Tools setting. Every action here that selects a tool
// goes through this function.
void SetTool(TPicture& c, ToolCode code) { c.SetSetting(State::Tools, std::string(ToolName(code))); }

// The pen styles a line may take: the rectangle's five without "DashDotDot".
gfx::PenStyle LineStyle(std::string_view text)
{
    // Clearing a DashDotDot match passes no style on, so a line given that name falls back to
    // Solid, as it does for an unknown name.
    auto style = gfx::PenStyleByName(text);
    if (style == gfx::PenStyle::DashDotDot) style.reset();
    return Keyword(style, text).value_or(gfx::PenStyle::Solid);
}

gfx::PenStyle FigureStyle(std::string_view text)
{
    return Keyword(gfx::PenStyleByName(text), text).value_or(gfx::PenStyle::Solid);
}

gfx::BrushStyle FillStyle(std::string_view text)
{
    return Keyword(gfx::BrushStyleByName(text), text).value_or(gfx::BrushStyle::Solid);
}

// The artistic brushes (ids 30 to 36): size and pressure stored as digit strings.
bool ArtBrush(const ActionParams& p, ToolCode code, const char* defaultSize, bool hasPressure)
{
    // The defaults are written first, so a rejected parameter still leaves this brush's default
    // size (and a pressure of 1) instead of whatever the previous brush stored.
    return RunOnCanvas(p, [&](TPicture& c) {
        c.SetSetting(State::BrushBlurSize, defaultSize);
        if (hasPressure) c.SetSetting(State::BrushBlurPress, "1");
        // Only all-digit text replaces the default; a sign, a space or a decimal point keeps it.
        if (!base::HasNonDigit(Param(p, 1))) c.SetSetting(State::BrushBlurSize, std::string(Param(p, 1)));
        if (hasPressure && !base::HasNonDigit(Param(p, 2)))
            c.SetSetting(State::BrushBlurPress, std::string(Param(p, 2)));
        SetTool(c, code);
    });
}

// Shared by the rectangle and the ellipse. Parameter 1 is the outline width (1 when unreadable), 2
// the outline colour, 3 the pen style, 4 the fill style and 5 the fill colour, so the fill lists
// its style before its colour, the reverse of the pen.
void Figure(TPicture& c, const ActionParams& p, ToolCode code)
{
    SetTool(c, code);
    gfx::Pen& pen = c.Surface().pen;
    gfx::Brush& brush = c.Surface().brush;
    pen.width = base::ReadIntegerOr(Param(p, 1), 1);
    pen.color = ColourParam(Param(p, 2));
    pen.style = FigureStyle(Param(p, 3));
    brush.color = ColourParam(Param(p, 5));
    brush.style = FillStyle(Param(p, 4));
}

// The hidden gradient component is rendered at once when it changes size; a side is
// kept within what a stroke can ever use on a picture a host can hold.
constexpr std::int64_t kMaxGradientSide = 2048;

} // namespace

bool ExecCanvasPen(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        SetTool(c, ToolCode::Pen);
        // The pen is replaced as a whole: whatever width, style or mode the previous tool left
        // becomes width 1, solid, copy mode.
        c.Surface().pen = {ColourParam(Param(p, 1)), 1, gfx::PenStyle::Solid, gfx::PenMode::Copy};
    });
}

bool ExecCanvasBrush(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        SetTool(c, ToolCode::Brush);
        // Parameter 2 is the width, 2 when unreadable.
        c.Surface().pen = {ColourParam(Param(p, 1)), base::ReadIntegerOr(Param(p, 2), 2), gfx::PenStyle::Solid,
                           gfx::PenMode::Copy};
    });
}

bool ExecCanvasPixel(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        SetTool(c, ToolCode::Pixel);
        gfx::Pen& pen = c.Surface().pen;
        pen.style = gfx::PenStyle::Solid;
        pen.width = 1;
        pen.mode = gfx::PenMode::Copy;
        // The colour is stored as the given text and not parsed here; an empty parameter becomes
        // the text "0,0,0".
        c.SetSetting(State::PixelSetColor, Param(p, 1).empty() ? std::string("0,0,0") : std::string(Param(p, 1)));
        NoteToolColour(Param(p, 1));
    });
}

bool ExecCanvasPipette(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        SetTool(c, ToolCode::GetColorPixel);
        // Both settings take their parameters verbatim, empty ones included.
        c.SetSetting(State::PixelGetColor, std::string(Param(p, 1)));
        c.SetSetting(State::SubPipette, std::string(Param(p, 2)));
    });
}

bool ExecCanvasLine(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        SetTool(c, ToolCode::Line);
        // The line's parameter order differs from the figures': colour 1, style 2, width 3 (1 when
        // unreadable).
        c.Surface().pen = {ColourParam(Param(p, 1)), base::ReadIntegerOr(Param(p, 3), 1), LineStyle(Param(p, 2)),
                           gfx::PenMode::Copy};
    });
}

bool ExecCanvasRectangle(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) { Figure(c, p, ToolCode::Rectangle); });
}

bool ExecCanvasEllipse(const ActionParams& p)
{
    // The ellipse selects the Circle tool and uses the rectangle's parameter layout.
    return RunOnCanvas(p, [&](TPicture& c) { Figure(c, p, ToolCode::Circle); });
}

bool ExecCanvasFloodFill(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        SetTool(c, ToolCode::Fill);
        // Only the brush is set; the pen stays as the previous tool left it.
        c.Surface().brush = {ColourParam(Param(p, 1)), FillStyle(Param(p, 2))};
    });
}

bool ExecCanvasAirbrush(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        SetTool(c, ToolCode::Aero);
        // Colour, diameter and intensity are stored as raw text and are not checked here.
        c.SetSetting(State::ColorSprey, std::string(Param(p, 1)));
        NoteToolColour(Param(p, 1));
        c.SetSetting(State::DiamSprey, std::string(Param(p, 2)));
        c.SetSetting(State::IntensiveSprey, std::string(Param(p, 3)));
    });
}

// Eye's default size is 5 and the others' is 2. Only Sleek has no pressure, so its BrushBlurPress
// keeps whatever an earlier brush stored.
bool ExecCanvasBrushSmear(const ActionParams& p) { return ArtBrush(p, ToolCode::BrushBlur, "2", true); }
bool ExecCanvasBrushFlow(const ActionParams& p) { return ArtBrush(p, ToolCode::BrushFlow, "2", true); }
bool ExecCanvasBrushSleek(const ActionParams& p) { return ArtBrush(p, ToolCode::BrushSleek, "2", false); }
bool ExecCanvasBrushEye(const ActionParams& p) { return ArtBrush(p, ToolCode::BrushEye, "5", true); }
bool ExecCanvasBrushGlow(const ActionParams& p) { return ArtBrush(p, ToolCode::BrushGlow, "2", true); }
bool ExecCanvasBrushDark(const ActionParams& p) { return ArtBrush(p, ToolCode::BrushDark, "2", true); }
bool ExecCanvasBrushSate(const ActionParams& p) { return ArtBrush(p, ToolCode::BrushSate, "2", true); }

bool ExecCanvasBrushGR(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        c.SetSetting(State::BrushBlurSize, "2");
        if (!base::HasNonDigit(Param(p, 1))) c.SetSetting(State::BrushBlurSize, std::string(Param(p, 1)));
        // A size below 2 is raised to 2, whether it came from the parameter (such as "0") or from
        // the default, so the gradient is never smaller than 4 by 4.
        if (base::ReadIntegerOr(c.Setting(State::BrushBlurSize), 2) < 2) c.SetSetting(State::BrushBlurSize, "2");
        const std::int64_t size = base::ReadIntegerOr(c.Setting(State::BrushBlurSize), 2);
        // The gradient square is twice the size, capped at kMaxGradientSide. For example, size 5
        // gives a 10 by 10 gradient, and size 5000 gives 2048 rather than 10000.
        const int side = static_cast<int>(std::min(2 * size, kMaxGradientSide));
        canvas::GradientComponent& gradient = c.Gradient1();
        gradient.SetSize({side, side});
        gradient.SetBeginColor(ColourParam(Param(p, 2)));
        gradient.SetEndColor(ColourParam(Param(p, 3)));
        gradient.SetStyle(
            Keyword(gfx::GradientStyleByName(Param(p, 4)), Param(p, 4)).value_or(gfx::GradientStyle::Custom));
        SetTool(c, ToolCode::BrushGradient);
    });
}

bool ExecCanvasBrushTParent(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        // All six transparent-brush settings are stored as given, without checks.
        c.SetSetting(State::BrushTransparentFormBrush, std::string(Param(p, 1)));
        c.SetSetting(State::BrushTransparentBrushSize, std::string(Param(p, 2)));
        c.SetSetting(State::BrushTransparentAntiAlias, std::string(Param(p, 3)));
        c.SetSetting(State::BrushTransparentTransParent, std::string(Param(p, 4)));
        c.SetSetting(State::BrushTransparentBrushStyle, std::string(Param(p, 5)));
        c.SetSetting(State::BrushTransparentBrushColor, std::string(Param(p, 6)));
        NoteToolColour(Param(p, 6));
        // This is the only tool action here that also changes the main view, setting its mouse
        // interaction to miNone before the tool is selected.
        c.MainView().SetMouseInteract(gfx::miNone);
        SetTool(c, ToolCode::BrushTransparent);
    });
}

bool ExecCanvasToolsCancel(const ActionParams& p)
{
    // Cancelling is itself a tool code, stored in Tools like any other tool.
    return RunOnCanvas(p, [&](TPicture& c) { SetTool(c, ToolCode::Cancel); });
}

bool ExecCanvasEraser(const ActionParams& p)
{
    return RunOnCanvas(p, [&](TPicture& c) {
        SetTool(c, ToolCode::Eraser);
        // Parameter 2 is stored as text. Parameter 1 is the eraser width, 5 when unreadable.
        c.SetSetting(State::TransparentNumber, std::string(Param(p, 2)));
        // The eraser draws in this colour, which the engine then makes transparent.
        c.Surface().pen = {gfx::Color::FromRgb(224, 224, 224), base::ReadIntegerOr(Param(p, 1), 5),
                           gfx::PenStyle::Solid, gfx::PenMode::Copy};
    });
}

} // namespace ix::actions
