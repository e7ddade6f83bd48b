// Stage: the one part of the action fuzzer that differs between the two targets — the
// plug-in's entry points, the host's windows, mouse input, the clipboard, the answers to
// modal windows and the process's memory.
//
// Linux: libixcanvas.so linked in, its headless window system, modal windows answered by
// its drivers. Windows: ixCanvas.qlp loaded as a host loads it and called through the
// host's register convention, real windows under a page window, the system clipboard,
// modal windows (the plug-in's forms, message boxes, the colour and file dialogs) answered
// from a thread timer that ticks inside their modal loops.
#pragma once

#include "host/EntryPoints.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ixfuzz {

class FuzzHost;

using Window = std::int64_t; // 0 is no window

struct MemoryReading {
    std::int64_t resident = 0; // bytes
    std::int64_t peak = 0;     // bytes; 0 where the system does not say
    // Window-system objects the process holds (Windows: GDI plus USER objects, kernel
    // handles); -1 where the system does not count them.
    std::int64_t guiObjects = -1;
    std::int64_t handles = -1;
    // The windows of the plug-in's thread, top-level and child (Windows; -1 headless).
    std::int64_t windows = -1;
};

class Stage {
public:
    virtual ~Stage() = default;

    virtual const ix::host::EntryPoints& Plugin() const = 0;
    // The window handed to the plug-in's initialisation as the host's main window (0: none).
    virtual Window HostWindow() const = 0;

    // A host rectangle's window (a child of the page), shown.
    virtual Window CreateRectangle(int width, int height) = 0;
    virtual bool Exists(Window w) const = 0;
    virtual void Destroy(Window w) = 0;
    virtual void SetSize(Window w, int width, int height) = 0;
    // The handle as the decimal text a host answers for an object's window.
    virtual std::string HandleText(Window w) const = 0;
    virtual std::vector<Window> Children(Window w) const = 0;

    // Mouse input at client coordinates; button 0 left, 1 right, 2 middle.
    virtual void MouseDown(Window w, int button, int x, int y) = 0;
    virtual void MouseMove(Window w, int x, int y) = 0;
    virtual void MouseUp(Window w, int button, int x, int y) = 0;
    virtual void Click(Window w, int button, int x, int y) = 0;
    virtual void DoubleClick(Window w, int x, int y) = 0;
    virtual void Wheel(Window w, int x, int y, int delta, bool shift, bool ctrl) = 0;

    // The canvas control message (1274) with `code`; for code 5 a fresh device context of
    // the given size is passed when both sides are positive, none otherwise.
    virtual void HostControl(Window w, int code, int dcWidth, int dcHeight) = 0;
    // Paints the window as the screen shows it.
    virtual void Paint(Window w) = 0;

    // Puts `bytes` on the clipboard under a format (a standard name such as "CF_DIB", or a
    // registered one); makes the clipboard unavailable to the plug-in, or available again.
    virtual void SetClipboard(const std::string& format, const std::vector<unsigned char>& bytes) = 0;
    virtual void ClearClipboard() = 0;
    virtual void SetClipboardAvailable(bool available) = 0;

    // From now on the plug-in's modal windows are answered at random by `host`.
    virtual void InstallDrivers(FuzzHost& host) = 0;
    // Lets pending window work happen (Windows: posted messages, painting).
    virtual void Settle() {}

    virtual MemoryReading Memory() const = 0;
};

// The target's stage; `pluginPath` names the plug-in file where it is loaded at run time.
// Throws std::runtime_error when it cannot be set up.
std::unique_ptr<Stage> CreateStage(const std::string& pluginPath);

// Host strings of the allocator the plug-in shares with its host.
char* NewHostString(const std::string& text);
void FreeHostString(char* block);

// Crashes inside the plug-in become findings that name the step (`describe`) and exit
// with code 5; a no-op where the sanitizers report them.
void ReportCrashesOf(std::string (*describe)());
// The step running now, as `describe` tells it (empty before ReportCrashesOf).
std::string CurrentStep();
// For a hang report: the top-level windows of the thread that called ReportCrashesOf, one
// a line with class, caption and state (Windows; empty headless). Callable from any thread.
std::string OpenWindows();
// Ends the process at once with `code`, from any thread, running none of the plug-in's
// clean-up (the thread that hangs may hold its state).
[[noreturn]] void EndProcess(int code);

} // namespace ixfuzz
