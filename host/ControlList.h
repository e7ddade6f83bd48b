// ControlList: the controls of an open dialog as the window system has them, the same
// shape on both targets, so one script checks what the user sees on either.
//
// Windows reads the real window tree (each native control window of the dialog: its
// class, text, rectangle, visibility, enabled state, value and list rows); headless reads
// the window system's own tree of controls. Only controls that are windows of their own
// on Windows are listed (edits, spin edits, lists, buttons, labels and the buttons we draw
// ourselves); what is painted into the dialog's background is part of the picture only.
//
// The listing (one control a line, tab-separated, UTF-8) is what the form step
// `controls FILE` writes and what the demo's picture comparison reads to know where text
// is drawn; `shown` and `see` are the expectations on it.
#pragma once

#include "host/DialogAnswers.h"
#include "host/Stage.h"

#include <optional>
#include <string>
#include <vector>

namespace ix::host {

// The kind of a listed control, named alike on both targets.
enum class ControlKind { Edit, Spin, Combo, Button, Label, Drawn };

struct ListedControl {
    std::string name; // the component name (Windows-1251); empty for an unnamed one
    ControlKind kind = ControlKind::Label;
    Bounds place;         // in the dialog's client area: a spin edit's field and arrows together
    bool visible = false; // shown on screen: itself and every window it lies in
    bool enabled = false;
    std::string text;               // what it shows (a list: the chosen row), Windows-1251
    std::string value;              // a spin edit's value, a list's chosen row number; empty otherwise
    std::vector<std::string> items; // a list's rows
};

using ControlList = std::vector<ListedControl>;

const char* KindName(ControlKind kind);
std::optional<ControlKind> KindByName(std::string_view name);

// The listing: a header line, then per control name, kind, left,top,width,height,
// shown|hidden, enabled|disabled, text, value and the rows joined by '|'. Tabs and line
// breaks inside texts are written as blanks.
std::string ListingText(const ControlList& list);
// `shown NAME…`: the named controls that are visible are exactly these. The failure text,
// or nothing when it holds.
std::optional<std::string> CheckShown(const ControlList& list, const std::vector<std::string>& names);
// `see NAME KIND L,T,W,H [TEXT]`: the control is visible, of that kind, at that place,
// and shows that text when one is given. The failure text, or nothing when it holds.
// Throws ScriptError for a kind or place that does not read.
std::optional<std::string> CheckSee(const ControlList& list, const std::vector<std::string>& args, int line);

// Plays a `controls`, `shown` or `see` step against the list; a failed expectation or a
// file that cannot be written is added to `failures` as "line N: text".
void PlayListStep(const FormStep& step, const ControlList& list, std::vector<std::string>& failures);
// True for the steps PlayListStep plays.
bool IsListStep(const FormStep& step);

// "left,top,width,height", as ReadPlace reads it.
std::string PlaceText(const Bounds& b);

} // namespace ix::host
