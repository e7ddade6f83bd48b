/*
 * Turns a dialog's control list into the tab-separated listing and checks the `shown` and `see`
 * expectations against it. PlayListStep picks the work by step kind: Controls writes ListingText
 * to a file, Shown runs CheckShown and See runs CheckSee, and each check returns a failure text or
 * nothing. Names and texts stay in Windows-1251 for every comparison and are converted to UTF-8
 * only when written into the listing or a failure text. A ScriptError raised while playing a step
 * is caught and recorded as that step's failure instead of leaving PlayListStep.
 */
#include "host/ControlList.h"

#include "host/OutputFile.h"
#include "host/ScriptError.h"
#include "host/Text.h"
#include "host/Words.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

namespace ix::host {
namespace {

struct KindRow {
    ControlKind kind;
    const char* name;
};
// KindName and KindByName both scan this table, so a kind needs a row here to be written out or
// accepted by name.
constexpr KindRow kKinds[] = {
    {ControlKind::Edit, "edit"},     {ControlKind::Spin, "spin"},   {ControlKind::Combo, "combo"},
    {ControlKind::Button, "button"}, {ControlKind::Label, "label"}, {ControlKind::Drawn, "drawn"},
};

// A field of the listing: one line, no tabs.
std::string Field(std::string_view text)
{
    // Each tab, CR or LF is replaced by one blank after conversion, so "a\r\nb" becomes "a  b"
    // with two blanks and the listing keeps one control per line.
    std::string out = ToUtf8(text);
    std::replace_if(
        out.begin(), out.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    return out;
}

// A linear scan that compares names byte for byte; with duplicate names the first control in list
// order is the one found.
const ListedControl* Find(const ControlList& list, const std::string& name)
{
    for (const ListedControl& c : list)
        if (c.name == name) return &c;
    return nullptr;
}

// Texts are put together by appending: `"literal" + std::string` (an insert at the front)
// trips GCC 12's -Wrestrict at -O3 on the 32-bit target.
std::string Join(std::initializer_list<std::string_view> parts)
{
    std::string out;
    for (std::string_view p : parts) out += p;
    return out;
}

std::string Quoted(std::string_view cp1251) { return Join({"\"", ToUtf8(cp1251), "\""}); }

} // namespace

const char* KindName(ControlKind kind)
{
    for (const KindRow& row : kKinds)
        if (row.kind == kind) return row.name;
    // A value missing from the table is written as "label", the same as ListedControl's default
    // kind.
    return "label";
}

std::optional<ControlKind> KindByName(std::string_view name)
{
    for (const KindRow& row : kKinds)
        if (SameName(row.name, name)) return row.kind;
    return std::nullopt;
}

std::string PlaceText(const Bounds& b)
{
    // For example, left 10, top 20, width 100 and height 24 give "10,20,100,24".
    return std::to_string(b.left) + "," + std::to_string(b.top) + "," + std::to_string(b.width) + "," +
           std::to_string(b.height);
}

std::string ListingText(const ControlList& list)
{
    // The header starts with '#' and names the columns in the order each row is joined below.
    std::string out = "# name\tkind\tplace\tshown\tenabled\ttext\tvalue\titems\n";
    for (const ListedControl& c : list) {
        std::string items;
        for (const std::string& item : c.items) {
            // The separator goes only between rows, so one row gives no '|' and an empty list
            // gives an empty field.
            if (!items.empty()) items += '|';
            items += Field(item);
        }
        out += Join({Field(c.name), "\t", KindName(c.kind), "\t", PlaceText(c.place), "\t",
                     c.visible ? "shown" : "hidden", "\t", c.enabled ? "enabled" : "disabled", "\t", Field(c.text),
                     "\t", Field(c.value), "\t", items, "\n"});
    }
    return out;
}

std::optional<std::string> CheckShown(const ControlList& list, const std::vector<std::string>& names)
{
    std::vector<std::string> missing, extra;
    for (const std::string& name : names) {
        const ListedControl* c = Find(list, name);
        // A named control that is absent and one that is hidden are both reported as not shown.
        if (!c || !c->visible) missing.push_back(name);
    }
    // Unnamed visible controls are never counted as extra, since a script has no way to name them.
    for (const ListedControl& c : list)
        if (c.visible && !c.name.empty() && std::find(names.begin(), names.end(), c.name) == names.end())
            extra.push_back(c.name);
    if (missing.empty() && extra.empty()) return std::nullopt;
    std::string text;
    // Each non-empty group is appended after "; " when text already holds one; missing {A} and
    // extra {B, C} give "not shown: A; shown besides: B C".
    auto add = [&](const char* what, const std::vector<std::string>& names) {
        if (names.empty()) return;
        text += text.empty() ? "" : "; ";
        text += what;
        for (const std::string& n : names) {
            text += ' ';
            text += ToUtf8(n);
        }
    };
    add("not shown:", missing);
    add("shown besides:", extra);
    return text;
}

std::optional<std::string> CheckSee(const ControlList& list, const std::vector<std::string>& args, int line)
{
    // Kind and place are read before the control is looked up, so a misspelled kind or place is
    // reported as a script error even when the control does not exist.
    const std::optional<ControlKind> kind = KindByName(args.at(1));
    if (!kind)
        throw ScriptError(
            line, Join({"`", ToUtf8(args[1]), "` is no kind of control (edit, spin, combo, button, label, drawn)"}));
    const Bounds place = ReadPlace(args.at(2), line);
    const ListedControl* c = Find(list, args[0]);
    const std::string who = ToUtf8(args[0]);
    // The checks run in order (exists, visible, kind, place, text), and only the first mismatch is
    // reported.
    if (!c) return Join({"the dialog has no control ", who});
    if (!c->visible) return Join({who, " is not shown"});
    if (c->kind != *kind) return Join({who, " is a ", KindName(c->kind), ", expected a ", KindName(*kind)});
    if (c->place.left != place.left || c->place.top != place.top || c->place.width != place.width ||
        c->place.height != place.height)
        return Join({who, " is at ", PlaceText(c->place), ", expected ", PlaceText(place)});
    // The text is compared only when a fourth argument is given, byte for byte in Windows-1251.
    if (args.size() > 3 && c->text != args[3])
        return Join({who, " shows ", Quoted(c->text), ", expected ", Quoted(args[3])});
    return std::nullopt;
}

bool IsListStep(const FormStep& step)
{
    return step.kind == FormStep::Kind::Controls || step.kind == FormStep::Kind::Shown ||
           step.kind == FormStep::Kind::See;
}

void PlayListStep(const FormStep& step, const ControlList& list, std::vector<std::string>& failures)
{
    std::optional<std::string> failure;
    try {
        switch (step.kind) {
        case FormStep::Kind::Controls: WriteOutputFile(step.args.at(0), ListingText(list), step.line); break;
        case FormStep::Kind::Shown: failure = CheckShown(list, step.args); break;
        case FormStep::Kind::See: failure = CheckSee(list, step.args, step.line); break;
        default: break;
        }
    } catch (const ScriptError& e) {
        // The script error becomes this step's failure text, so later steps still run.
        failure = e.what();
    }
    if (failure) failures.push_back(Join({"line ", std::to_string(step.line), ": ", *failure}));
}

} // namespace ix::host
