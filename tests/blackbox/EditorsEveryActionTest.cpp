// Every action's editor through qlEditAction, as a host calls it at design time: each id
// opens its dialog; Cancel (after every field was changed) leaves the host's strings as
// they were, OK replaces exactly the declared number of parameters. Then the edge cases
// of the editors, one table row each.
#include "blackbox/EditorDriving.h"
#include "blackbox/ScriptHost.h"
#include "plugin/ExpectedCatalogue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using ixtest::ScriptHost;

using ixtest::Driver;
using ixtest::Get;
using ixtest::NewHostString;
using ixtest::Params;
using ixtest::RunDriver;

// The dialog class each action's editor opens, written out from the editors' design.
const std::map<int, std::string>& ExpectedClasses()
{
    // Built once, on the first call, by turning the class-to-ids table inside out. If an id
    // appeared under two classes, the later entry would win, because `out[id] = name` overwrites.
    // An id listed under no class makes `.at()` in the every-action test throw
    // `std::out_of_range`, so every action id in the catalogue must appear here exactly once.
    static const std::map<int, std::string> classes = [] {
        // A vector of pairs, grouped by class so the table reads like the editors' design. The ids
        // inside each group need not be sorted.
        const std::vector<std::pair<std::string, std::vector<int>>> byClass = {
            {"TFormOne", {1,  2,  39, 44, 45, 46, 47, 55, 56, 57, 58, 60,  63, 71,
                          73, 74, 75, 76, 85, 86, 93, 95, 96, 97, 98, 100, 102}},
            {"TFormPlus", {7, 8}},
            {"TForm10", {5, 6, 9, 10, 22, 25, 28}},
            {"TDublForm",
             {11, 15, 19, 20, 21, 23, 49, 50, 51, 72, 79, 80, 84, 87, 89, 90, 103, 104, 108, 109, 110, 111}},
            {"TFormCombo", {4, 12, 13, 14, 17, 18, 42, 59, 64, 65, 67, 77, 78, 81, 99, 101, 106}},
            {"TFormFree", {16, 24, 62}},
            {"TFormNumber", {3, 30, 31, 32, 33, 34, 35, 36, 40, 41, 43, 52, 54, 82, 88, 105, 107}},
            {"TFormFiga", {26, 27}},
            {"TFormComboPlus", {29}},
            {"TFormNumbColor", {53}},
            {"TFormFo", {48}},
            {"TFormSeven", {94}},
            {"TFormDublColor", {37, 61}},
            {"TFormComboSpinPlus", {83, 91}},
            {"TFormComboSpin4", {66, 92}},
            {"TFormMini", {68, 69, 70}},
            {"TFormCombo3", {38}},
        };
        std::map<int, std::string> out;
        // Each id gets the name of the class it is listed under, e.g. 28 maps to `"TForm10"` and
        // 94 to `"TFormSeven"`.
        for (const auto& [name, ids] : byClass)
            for (int id : ids) out[id] = name;
        return out;
    }();
    return classes;
}

// The fixture for every test below. It holds the driver that the headless library calls while a
// dialog is open. The `Driver` is a member, not a local, because the library keeps only its
// address: the object must outlive each `qlEditAction` call that uses it.
class EditorsOfEveryAction : public ::testing::Test {
protected:
    // Clears the modal driver after each test, so the next test never calls back into this
    // fixture's `driver` member once it is gone. The colour and file drivers are not cleared here,
    // so the tests that set them clear them themselves.
    void TearDown() override { ixh_set_modal_driver(nullptr, nullptr); }
    // Installs `drive` as the modal driver and opens the editor of action `id` on the host array.
    // `RunDriver` casts the context back to the `Driver` and calls it with the open form. Returns
    // true when `qlEditAction` reports nonzero. In these tests that follows OK, and zero follows
    // Cancel. The driver stays registered after the call returns, until the next `EditWith` or
    // `TearDown`.
    bool EditWith(std::int32_t id, Params& params, Driver drive)
    {
        // Moving into the same member keeps the address passed to the library unchanged from one
        // edit to the next.
        driver = std::move(drive);
        ixh_set_modal_driver(&RunDriver, &driver);
        // The array handed over includes the sentinel behind the declared parameters. The editor
        // may replace elements. `Params`' destructor then calls `std::free` on whatever pointers
        // the array holds, so any replacement is released with `std::free`.
        return qlEditAction(id, params.strings.data()) != 0;
    }

    // Constructed before and destroyed after every test of this fixture and of the fixtures
    // derived from it. No test here uses it directly.
    ScriptHost host;
    Driver driver;
};

// Changes every visible field of the dialog as an author would.
void ChangeEveryField(ixh_form f)
{
    const int count = ixh_form_control_count(f);
    for (int i = 0; i < count; ++i) {
        // Zeroed so the name stays a terminated string even if the lookup writes nothing. Names
        // are limited to 127 characters.
        char name[128] = {};
        ixh_form_control_name(f, i, name, sizeof name);
        if (Get(f, name, "visible") != "1") continue;
        const std::string type = Get(f, name, "type");
        // Each new value differs from the `"p1"`… texts the tests pass in. As a result, OK has to
        // give every such field a fresh host string.
        if (type == "LabeledEdit") ixh_form_set(f, name, "text", "changed");
        // Index 1 selects the second item, whatever the combo lists.
        if (type == "ComboBox") ixh_form_set(f, name, "itemindex", "1");
        if (type == "SpinEdit") ixh_form_set(f, name, "value", "7");
    }
}

// Two edits per catalogue action: one cancelled after every field was changed, one confirmed after
// the same changes. Rows with id 0 are skipped and not counted.
TEST_F(EditorsOfEveryAction, CancelTouchesNothingAndOkReplacesExactlyTheDeclaredParameters)
{
    const std::vector<ixtest::ExpectedRow> rows = ixtest::ExpectedRows();
    int actions = 0;
    for (const ixtest::ExpectedRow& row : rows) {
        if (row.id == 0) continue;
        // Counts the rows actually edited, for the check that exactly 111 actions were seen.
        ++actions;
        // `n` is the number of declared parameters. The texts are `"p1"` to `"pn"`, e.g. n = 3
        // gives `"p1"`, `"p2"`, `"p3"`.
        const std::size_t n = row.types.size();
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < n; ++i) texts.push_back("p" + std::to_string(i + 1));

        Params cancelled(texts);
        std::string cls, caption, command, band;
        // The driver reads the form's class, caption, command label and band width before it
        // changes anything, then cancels. `EditWith` must therefore report false.
        EXPECT_FALSE(EditWith(row.id, cancelled, [&](ixh_form f) {
            // An empty control name addresses the form itself.
            cls = Get(f, "", "class");
            caption = Get(f, "", "caption");
            command = Get(f, "LabelCommand", "caption");
            band = Get(f, "GradientLabel", "width");
            ChangeEveryField(f);
            return IXH_MODAL_CANCEL;
        })) << row.id;
        // `.at()` throws for an id missing from `ExpectedClasses()`, which fails the test at this
        // row.
        EXPECT_EQ(cls, ExpectedClasses().at(row.id)) << row.id;
        EXPECT_EQ(caption, row.name) << row.id;
        EXPECT_EQ(command, row.name) << row.id;
        // The band is 10 pixels per byte of the action's name. For example, a 12-byte name gives
        // `"120"`. `size()` counts bytes, not characters.
        EXPECT_EQ(band, std::to_string(10 * row.name.size())) << row.id;
        // Compares pointers, not texts. Cancel must neither free nor replace any block, and that
        // includes the sentinel.
        EXPECT_EQ(cancelled.strings, cancelled.before) << row.id;
        // And the texts behind those unchanged pointers still read `"p1"`….
        for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(cancelled[i], texts[i]) << row.id;

        // A fresh array, so the blocks checked here have never been through the cancelled edit.
        Params confirmed(texts);
        EXPECT_TRUE(EditWith(row.id, confirmed, [](ixh_form f) {
            ChangeEveryField(f);
            return IXH_MODAL_OK;
        })) << row.id;
        // Every declared parameter must now point at a different block than the host made. This
        // compares addresses only; the new texts are not checked here.
        for (std::size_t i = 0; i < n; ++i) EXPECT_NE(confirmed.strings[i], confirmed.before[i]) << row.id << " " << i;
        // The element right behind the declared ones must keep both its block and its text. This
        // is how the test proves OK writes exactly `n` parameters.
        EXPECT_EQ(confirmed.strings[n], confirmed.before[n]) << row.id;
        EXPECT_EQ(confirmed[n], "sentinel") << row.id;
    }
    // Exactly 111 non-zero catalogue rows must have been edited.
    EXPECT_EQ(actions, 111);
}

// A null element reads as the empty text: Cancel leaves the nulls as they were, OK gives
// each a host string, the empty text for a field left alone and the field's value for one
// the author changed.
TEST_F(EditorsOfEveryAction, NullParameterStringsReadAsEmptyText)
{
    // Three edits per action, each on an array whose declared elements are null: Cancel, OK
    // untouched, and OK after changes.
    for (const ixtest::ExpectedRow& row : ixtest::ExpectedRows()) {
        if (row.id == 0) continue;
        const std::size_t n = row.types.size();
        // Frees the first `n` host blocks before nulling them, so nothing leaks. The sentinel
        // keeps its block. The destructor later calls `std::free` on the nulls, which does
        // nothing.
        const auto nulls = [n](Params& p) {
            for (std::size_t i = 0; i < n; ++i) {
                std::free(p.strings[i]);
                p.strings[i] = nullptr;
            }
        };
        // The `"x"` texts only serve to build `n` + 1 blocks; they are nulled at once.
        Params cancelled(std::vector<std::string>(n, "x"));
        nulls(cancelled);
        std::string first;
        EXPECT_FALSE(EditWith(row.id, cancelled, [&](ixh_form f) {
            first = Get(f, "LEdit1", "text");
            ChangeEveryField(f);
            return IXH_MODAL_CANCEL;
        })) << row.id;
        EXPECT_EQ(first, "") << row.id;
        // Cancel must leave every null element null.
        for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(cancelled.strings[i], nullptr) << row.id << " " << i;

        Params untouched(std::vector<std::string>(n, "x"));
        nulls(untouched);
        // OK without changes. `operator[]` shows a null as `"<null>"`, so the expected `""` proves
        // the editor wrote a real host string holding the empty text.
        EXPECT_TRUE(EditWith(row.id, untouched, [](ixh_form) { return IXH_MODAL_OK; })) << row.id;
        for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(untouched[i], "") << row.id << " " << i;

        Params changed(std::vector<std::string>(n, "x"));
        nulls(changed);
        EXPECT_TRUE(EditWith(row.id, changed, [](ixh_form f) {
            ChangeEveryField(f);
            return IXH_MODAL_OK;
        })) << row.id;
        // Only non-null is checked: the written texts depend on each field's kind.
        for (std::size_t i = 0; i < n; ++i) EXPECT_NE(changed.strings[i], nullptr) << row.id << " " << i;
        EXPECT_EQ(changed[n], "sentinel") << row.id;
    }
}

// One OK edit per action with distinct texts `"Name1"`, `"Name2"`…. An editor that swapped two
// fields would return `"Name2"` in the first place and fail.
TEST_F(EditorsOfEveryAction, EachParameterIsShownInItsOwnField)
{
    // A parameter's text typed into its field comes back in its own place: the fields are
    // bound to the parameters in catalogue order. Text fields keep any text; the other
    // kinds are checked by the edge cases below.
    for (const ixtest::ExpectedRow& row : ixtest::ExpectedRows()) {
        if (row.id == 0) continue;
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < row.types.size(); ++i) texts.push_back("Name" + std::to_string(i + 1));
        Params params(texts);
        EXPECT_TRUE(EditWith(row.id, params, [](ixh_form) { return IXH_MODAL_OK; })) << row.id;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const std::string back = params[i];
            // Accepts the text as given, or one made only of digits. Such a digit-only text is
            // what a field that cannot hold `"NameN"` is allowed to return. An empty text also
            // passes the digit check, since `find_first_not_of` then yields npos. A negative
            // number would fail, because `'-'` is not a digit.
            EXPECT_TRUE(back == texts[i] || back.empty() || back.find_first_not_of("0123456789") == std::string::npos)
                << row.id << " parameter " << i + 1 << " came back as " << back;
        }
    }
}

// ---- edge cases: what a dialog shows for given parameters, and what OK writes ----------

struct Shown {
    // One property of one control. In `shown` the value is the text expected; in `changes` it is
    // the text set.
    const char* control;
    const char* property;
    std::string value;
};

// One edge case: an action id, the host parameters, the reads expected while the dialog is open,
// and what the array must hold after OK.
struct EdgeCase {
    const char* what;
    int id;
    std::vector<std::string> params;
    std::vector<Shown> shown;
    // When non-empty, only as many parameters as listed here are compared.
    std::vector<std::string> written; // empty: written back unchanged
    // Applied in order, after all the `shown` reads. The `shown` values therefore describe the
    // dialog as it opened.
    std::vector<Shown> changes = {};  // what the author sets before OK
};

// Turns readable UTF-8 literals into the Windows-1251 bytes the dialogs show, so the expected
// labels can be written as text.
std::string Cp1251(std::string_view utf8) { return ixtest::ToCp1251(utf8); }

std::vector<EdgeCase> EdgeCases()
{
    // Each row is one OK edit. For example, in "zoom typed over an expression" action 13 gets
    // `{"R", "%Zoom% * 2"}`: the spin edit shows `100`, the author types `150`, and the array
    // comes back as `{"R", "150"}`. In "zoom typed out of range", typing `99999` comes back as
    // `"20000"`.
    return {
        {"flood fill OK without changes", 28, {"Rectangle1", "255,0,0", "Solid"}, {{"ComboBox1", "text", "Solid"}}, {}},
        // A field that cannot show its parameter and is left alone gives it back as it was.
        {"background style in lower case selects nothing",
         5,
         {"R", "1,2,3", "solid"},
         {{"ComboBox1", "itemindex", "-1"}},
         {}},
        {"background style chosen over one it cannot show",
         5,
         {"R", "1,2,3", "solid"},
         {{"ComboBox1", "itemindex", "-1"}},
         {"R", "1,2,3", "Cross"},
         {{"ComboBox1", "text", "Cross"}}},
        {"background style cleared",
         5,
         {"R", "1,2,3", "Solid"},
         {{"ComboBox1", "text", "Solid"}},
         {"R", "1,2,3", ""},
         {{"ComboBox1", "itemindex", "-1"}}},
        {"zoom with a variable reference", 13, {"R", "%Zoom%"}, {{"SpinEdit1", "value", "100"}}, {}},
        {"zoom with an expression", 13, {"R", "%Zoom% * 2"}, {{"SpinEdit1", "value", "100"}}, {}},
        {"zoom typed over an expression",
         13,
         {"R", "%Zoom% * 2"},
         {{"SpinEdit1", "value", "100"}},
         {"R", "150"},
         {{"SpinEdit1", "text", "150"}}},
        {"zoom typed out of range", 13, {"R", "50"}, {}, {"R", "20000"}, {{"SpinEdit1", "text", "99999"}}},
        {"create file with width 0", 3, {"R", "0", "20", "30"}, {{"SpinEdit1", "value", "1"}}, {}},
        {"rectangle line width 0",
         26,
         {"R", "0", "0,0,0", "Dash", "Clear", "1,1,1"},
         {{"SpinEdit1", "value", "1"}, {"ComboBox1", "text", "Dash"}, {"ComboBox2", "text", "Clear"}},
         {}},
        {"rectangle line width a letter", 26, {"R", "a", "", "", "", ""}, {{"SpinEdit1", "value", "1"}}, {}},
        {"ellipse takes its line width", 27, {"R", "7", "", "Dot", "Cross", ""}, {{"SpinEdit1", "value", "7"}}, {}},
        {"feather with an empty radius", 54, {"R", ""}, {{"SpinEdit1", "value", "1"}}, {}},
        {"fit True", 17, {"R", "True"}, {{"ComboBox1", "text", "True"}}, {}},
        {"fit False", 17, {"R", "False"}, {{"ComboBox1", "text", "False"}}, {}},
        {"set size Height 800",
         18,
         {"R", "Height", "800"},
         {{"ComboBox1", "text", "Height"},
          {"SpinEdit1", "value", "800"},
          {"Label2", "visible", "1"},
          {"Label2", "caption", Cp1251("Установить размер:")}},
         {}},
        {"select style with digits and lower-case true",
         61,
         {"R", "12", "0,0,0", "255,255,255", "true"},
         {{"SpinEdit1", "value", "12"},
          {"LEdit2", "label", Cp1251("Цвет точки границы захвата (бордюр)(default 0,0,0):")},
          {"ComboBox1", "text", "True"}},
         {}},
        {"select style lower-case true chosen again",
         61,
         {"R", "12", "0,0,0", "255,255,255", "true"},
         {{"ComboBox1", "text", "True"}},
         {"R", "12", "0,0,0", "255,255,255", "False"},
         {{"ComboBox1", "text", "False"}}},
        {"select style with lower-case false", 61, {"R", "", "", "", "false"}, {{"ComboBox1", "text", "False"}}, {}},
        {"airbrush radius 0 counts as none",
         29,
         {"R", "0,0,0", "0", "30"},
         {{"SpinEdit1", "value", "1"},
          {"SpinEdit2", "value", "30"},
          {"SpinEdit2", "left", "160"},
          {"Label3", "left", "160"},
          {"ComboBox1", "visible", "0"}},
         {}},
        {"gradient brush",
         37,
         {"R", "1", "1,2,3", "4,5,6", "ArrowD"},
         {{"SpinEdit1", "value", "2"}, {"ComboBox1", "count", "25"}, {"ComboBox1", "itemindex", "24"}},
         {}},
        {"transparent brush",
         38,
         {"R", "Circle", "40", "False", "300", "Luminosity", "9,9,9"},
         {{"ComboBox1", "text", "Circle"},
          {"SpinEdit1", "value", "40"},
          {"ComboBox2", "text", "False"},
          {"SpinEdit2", "value", "255"},
          {"ComboBox3", "count", "38"},
          {"ComboBox3", "itemindex", "37"},
          {"SpeedButton1", "visible", "1"}},
         {}},
        {"transparency range",
         53,
         {"R", "128", "1,1,1", "2,2,2"},
         {{"SpinEdit1", "value", "128"}, {"SpeedButton4", "visible", "1"}},
         {}},
        {"rubber band colours",
         62,
         {"R", "1,1,1", "2,2,2"},
         {{"LEdit1", "label", Cp1251("Прямоугольник с объектом ixCanvas:")},
          {"SpeedButton9", "visible", "1"},
          {"SpeedButton5", "visible", "0"}},
         {}},
        {"miniature size",
         66,
         {"R", "Miniature3", "200", "120"},
         {{"ComboBox1", "text", "Miniature3"},
          {"SpinEdit1", "value", "200"},
          {"SpinEdit2", "value", "120"},
          {"SpinEdit2", "left", "200"}},
         {}},
        {"miniature size of no digits", 66, {"R", "Miniature9", "x", " 5"}, {{"ComboBox1", "itemindex", "-1"}}, {}},
        {"miniature visible",
         67,
         {"R", "Miniature2", "False"},
         {{"ComboBox1", "text", "Miniature2"},
          {"ComboBox2", "text", "False"},
          {"Label2", "caption", Cp1251("Показать \\ Скрыть ( True \\ False ):")}},
         {}},
        {"miniature subroutine",
         69,
         {"R", "Miniature5", "Sub"},
         {{"SpeedButton6", "visible", "1"}, {"SpeedButton4", "visible", "1"}},
         {}},
        {"miniature label", 68, {"R", "Miniature1", "Text"}, {{"SpeedButton6", "visible", "0"}}, {}},
        {"remove pixel",
         77,
         {"R", "1", "4"},
         {{"SpinEdit1", "left", "260"}, {"Label2", "caption", Cp1251("Кол-во пикселей в группе:")}},
         {}},
        {"remove noise",
         78,
         {"R", "True", "3"},
         {{"SpinEdit1", "left", "230"}, {"Label1", "caption", "True\\False:"}},
         {}},
        {"shadow",
         83,
         {"R", "5", "6", "7", "80", "0,0,0"},
         {{"SpinEdit2", "left", "170"},
          {"SpinEdit3", "left", "310"},
          {"SpinEdit4", "left", "5"},
          {"Label5", "left", "5"},
          {"ComboBox1", "visible", "0"},
          {"Label4", "visible", "0"},
          {"SpinEdit4", "value", "80"}},
         {}},
        {"shadow of no numbers", 83, {"R", "", "", "", "", ""}, {}, {}},
        {"resample",
         92,
         {"R", "Lanczos3", "800", "600"},
         {{"ComboBox1", "text", "Lanczos3"}, {"SpinEdit1", "value", "800"}, {"SpinEdit2", "value", "600"}},
         {}},
        {"resample with an empty width", 92, {"R", "Bell", "", "x"}, {{"SpinEdit1", "value", "1024"}}, {}},
        {"convert to 256", 88, {"R", "256"}, {{"SpinEdit1", "value", "256"}}, {}},
        {"convert to -1", 88, {"R", "-1"}, {{"SpinEdit1", "value", "0"}}, {}},
        {"set mask with false", 91, {"R", "90", "false", "m.png"}, {{"ComboBox1", "text", "False"}}, {}},
        {"set mask with TRUE", 91, {"R", "90", "TRUE", "m.png"}, {{"ComboBox1", "itemindex", "-1"}}, {}},
        {"layer visibility lower case is no item", 101, {"R", "true"}, {{"ComboBox1", "itemindex", "-1"}}, {}},
        {"layer visibility chosen", 101, {"R", "true"}, {}, {"R", "False"}, {{"ComboBox1", "text", "False"}}},
        {"colour box",
         93,
         {"Var"},
         {{"SpeedVariable", "visible", "1"}, {"Kn1", "visible", "0"}, {"LEdit1", "label", Cp1251("Имя переменной:")}},
         {}},
        {"save dialog", 95, {"Var"}, {{"SpeedVariable", "visible", "1"}, {"Kn1", "visible", "0"}}, {}},
        {"open dialog writes all six",
         94,
         {"A", "", "C", "", "", "F"},
         {{"SpeedButton6", "visible", "1"}, {"LEdit4", "width", "230"}, {"LEdit6", "width", "140"}},
         {}},
        {"layers merge", 105, {"R", "2", "3"}, {{"SpinEdit2", "left", "200"}, {"SpinEdit2", "value", "3"}}, {}},
        {"layers effect", 106, {"R", "Screen"}, {{"ComboBox1", "itemindex", "11"}}, {}},
        {"layers move", 99, {"R", "Down"}, {{"ComboBox1", "items", "Up\nDown"}}, {}},
        {"flip", 81, {"R", "Vertical"}, {{"ComboBox1", "items", "Horizontal\nVertical"}}, {}},
        {"save file", 110, {"R", "a.png"}, {{"SpeedButton4", "visible", "1"}, {"SpeedButton3", "visible", "0"}}, {}},
        {"load file",
         108,
         {"R", "a.png"},
         {{"SpeedButton3", "visible", "1"}, {"LEdit1", "label", Cp1251("Выбор прямоугольника")}},
         {}},
        {"canvas-only with colon", 71, {"R"}, {{"LEdit1", "label", Cp1251("Выбор прямоугольника:")}}, {}},
        {"too long a number",
         92,
         {"R", "None", "99999999999999999999", "1"},
         {{"SpinEdit1", "value", "999999999"}},
         {}},
    };
}

// Inherits `EditWith` and the teardown; each instance receives one `EdgeCase`.
class EditorEdgeCases : public EditorsOfEveryAction, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(EditorEdgeCases, ShowAndWriteBack)
{
    const EdgeCase& c = GetParam();
    Params params(c.params);
    std::vector<std::string> seen;
    // Every case confirms with OK. Each change must be accepted, i.e. `ixh_form_set` must return
    // 1, or the case fails there.
    EXPECT_TRUE(EditWith(c.id, params, [&](ixh_form f) {
        for (const Shown& s : c.shown) seen.push_back(Get(f, s.control, s.property));
        for (const Shown& s : c.changes) EXPECT_EQ(ixh_form_set(f, s.control, s.property, s.value.c_str()), 1);
        return IXH_MODAL_OK;
    }));
    // `ASSERT` stops before the index loop if the driver never ran, e.g. when no dialog opened.
    // Then `seen` would be empty while `shown` is not.
    ASSERT_EQ(seen.size(), c.shown.size());
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], c.shown[i].value) << c.shown[i].control << "." << c.shown[i].property;
    // An empty `written` means the parameters must come back exactly as given.
    const std::vector<std::string>& expected = c.written.empty() ? c.params : c.written;
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(params[i], expected[i]) << "parameter " << i + 1;
}

// Test names may hold only letters, digits and underscores, so each other character becomes `_`.
// For example, "miniature size of no digits" becomes `miniature_size_of_no_digits`. The `what`
// texts must stay unique after this mapping, or registration of the suite fails. The cast to
// `unsigned char` keeps `isalnum` defined for bytes above 127.
INSTANTIATE_TEST_SUITE_P(Editors, EditorEdgeCases, ::testing::ValuesIn(EdgeCases()),
                         [](const ::testing::TestParamInfo<EdgeCase>& info) {
                             std::string name;
                             for (char ch : std::string(info.param.what))
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

// A colour-picker driver. It records the colour each showing starts on, answers `0x0000FF` on the
// first call and `0xFF0000` on every later one, and returns 1 so the choice is taken.
int PickRedThenBlue(void* context, uint32_t initial, uint32_t* chosen)
{
    auto* initials = static_cast<std::vector<uint32_t>*>(context);
    initials->push_back(initial);
    *chosen = initials->size() == 1 ? 0x0000FFu : 0xFF0000u;
    return 1;
}

// The colour picker's dialog lives with the form: its second showing in one edit starts on
// the colour chosen first, and the next edit starts on black again.
TEST_F(EditorsOfEveryAction, ColourPickerStartsOnTheLastChoiceWithinAnEdit)
{
    // The starting colours of every picker showing across both edits, in call order.
    std::vector<uint32_t> initials;
    ixh_set_color_driver(&PickRedThenBlue, &initials);
    Params params({"R", "", "Solid"});
    // Action 5, with the colour parameter empty. The same picker button is pressed twice within
    // one edit.
    EXPECT_TRUE(EditWith(5, params, [](ixh_form f) {
        EXPECT_EQ(ixh_form_press(f, "SpeedButton1"), 1);
        EXPECT_EQ(ixh_form_press(f, "SpeedButton1"), 1);
        return IXH_MODAL_OK;
    }));
    // The last choice, `0xFF0000`, is written as `"0,0,255"`: the lowest byte becomes the first
    // component.
    EXPECT_EQ(params[1], "0,0,255");
    Params again({"R", "", "Solid"});
    EXPECT_TRUE(EditWith(5, again, [](ixh_form f) {
        EXPECT_EQ(ixh_form_press(f, "SpeedButton1"), 1);
        return IXH_MODAL_OK;
    }));
    // Cleared here, since `TearDown` clears only the modal driver. A failed `EXPECT` above does
    // not stop the test, so this line still runs.
    ixh_set_color_driver(nullptr, nullptr);
    // Black for the first showing, the first choice for the second, and black again in the new
    // edit.
    EXPECT_EQ(initials, (std::vector<uint32_t>{0, 0x0000FFu, 0}));
}

// ---- the frame --------------------------------------------------------------------------

struct FrameCase {
    // The action whose dialog is measured. Then the strip's height, the picture's top, the bottom
    // panel's name and rectangle, and the OK button's name and position.
    int id;
    int stripHeight, pictureTop;
    const char* panel;
    int panelLeft, panelTop, panelWidth, panelHeight;
    const char* ok;
    int okLeft, okTop;
};

// One instance per `FrameCase`, reusing the fixture's `EditWith`.
class DialogFrames : public EditorsOfEveryAction, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(DialogFrames, PlaceTheStripAndTheBottomPanel)
{
    const FrameCase& c = GetParam();
    // The parameter count comes from the catalogue. An id not found there gives 0, so only the
    // sentinel would be passed.
    const std::size_t n = [&] {
        for (const auto& row : ixtest::ExpectedRows())
            if (row.id == c.id) return row.types.size();
        return std::size_t{0};
    }();
    Params params(std::vector<std::string>(n, ""));
    std::map<std::string, std::string> got;
    // Only the layout is read, so the edit is cancelled and its result is not checked.
    EditWith(c.id, params, [&](ixh_form f) {
        got["strip"] = Get(f, "Shape1", "height");
        got["stripLeft"] = Get(f, "Shape1", "left") + "," + Get(f, "Shape1", "top") + "," + Get(f, "Shape1", "width");
        got["picture"] = Get(f, "Image1", "top");
        got["pictureSize"] =
            Get(f, "Image1", "left") + "," + Get(f, "Image1", "width") + "," + Get(f, "Image1", "height");
        got["panel"] = Get(f, c.panel, "left") + "," + Get(f, c.panel, "top") + "," + Get(f, c.panel, "width") + "," +
                       Get(f, c.panel, "height");
        got["ok"] = Get(f, c.ok, "left") + "," + Get(f, c.ok, "top");
        return IXH_MODAL_CANCEL;
    });
    EXPECT_EQ(got["strip"], std::to_string(c.stripHeight));
    // These values are the same for every case; only the strip's height varies.
    EXPECT_EQ(got["stripLeft"], "8,8,80");
    EXPECT_EQ(got["picture"], std::to_string(c.pictureTop));
    EXPECT_EQ(got["pictureSize"], "10,76,316");
    EXPECT_EQ(got["panel"], std::to_string(c.panelLeft) + "," + std::to_string(c.panelTop) + "," +
                                std::to_string(c.panelWidth) + "," + std::to_string(c.panelHeight));
    EXPECT_EQ(got["ok"], std::to_string(c.okLeft) + "," + std::to_string(c.okTop));
}

// Action 94's dialog has the wider and taller bottom panel and its own OK position. The five other
// cases share one panel rectangle.
INSTANTIATE_TEST_SUITE_P(Editors, DialogFrames,
                         ::testing::Values(FrameCase{1, 320, 10, "pnl1", 91, 202, 430, 134, "ButtonOK50", 272, 103},
                                           FrameCase{26, 414, 104, "pnl1", 91, 296, 430, 134, "ButtonOK50", 272, 103},
                                           FrameCase{48, 368, 58, "pnl1", 91, 248, 430, 134, "ButtonOK50", 272, 103},
                                           FrameCase{38, 368, 58, "pnl1", 91, 248, 430, 134, "ButtonOK50", 272, 103},
                                           FrameCase{53, 320, 10, "pnl3", 91, 202, 430, 134, "btnOK", 272, 103},
                                           FrameCase{94, 320, 10, "pnl1", 90, 152, 616, 185, "ButtonOK50", 455, 153}));

// The description sits in its box at (9, 26): 415 x 64 on the sixteen standard forms.
TEST_F(EditorsOfEveryAction, DescriptionLabelFillsItsBoxOnEveryForm)
{
    // Every action's dialog is opened on empty texts, and the description label's rectangle is
    // read as `"left,top,width,height"`.
    for (const auto& row : ixtest::ExpectedRows()) {
        if (row.id == 0) continue;
        Params params(std::vector<std::string>(row.types.size(), ""));
        std::string info;
        EditWith(row.id, params, [&](ixh_form f) {
            info = Get(f, "LabelInfo", "left") + "," + Get(f, "LabelInfo", "top") + "," + Get(f, "LabelInfo", "width") +
                   "," + Get(f, "LabelInfo", "height");
            return IXH_MODAL_CANCEL;
        });
        // Action 94 alone uses the larger box, matching its wider form.
        EXPECT_EQ(info, row.id == 94 ? "9,26,598,114" : "9,26,415,64") << "id " << row.id;
    }
}

// Action 94, with its six parameters, places its cancel button, link, logo and rows itself. The
// expected positions are checked one by one.
TEST_F(EditorsOfEveryAction, OpenDialogFormPlacesItsOwnBottomParts)
{
    Params params(std::vector<std::string>(6, ""));
    std::map<std::string, std::string> got;
    EditWith(94, params, [&](ixh_form f) {
        got["width"] = Get(f, "", "width");
        got["info"] = Get(f, "LabelInfo", "width") + "," + Get(f, "LabelInfo", "height");
        got["cancel"] = Get(f, "ButtonCancel50", "left") + "," + Get(f, "ButtonCancel50", "top");
        got["link"] = Get(f, "LinkLabel1", "left") + "," + Get(f, "LinkLabel1", "top");
        got["logo"] = Get(f, "Image2", "left") + "," + Get(f, "Image2", "top");
        got["right"] = Get(f, "Row4", "left") + "," + Get(f, "Row4", "width");
        got["first"] = Get(f, "Row1", "left") + "," + Get(f, "Row2", "left");
        return IXH_MODAL_CANCEL;
    });
    EXPECT_EQ(got["info"], "598,114");
    EXPECT_EQ(got["cancel"], "538,153");
    EXPECT_EQ(got["link"], "215,152");
    EXPECT_EQ(got["logo"], "16,147");
    EXPECT_EQ(got["right"], "400,300");
    EXPECT_EQ(got["first"], "91,90");
}

// A file-dialog driver. It stores the filter it was offered and answers with a fixed file name.
// `snprintf` truncates the name to `size` and always terminates it. It also sets the chosen filter
// index to 1 and returns 1 to accept.
int ChooseLayerFile(void* context, const ixh_file_request* request, char* fileName, size_t size, int* index)
{
    *static_cast<std::string*>(context) = request->filter;
    std::snprintf(fileName, size, "%s", "c:\\layers\\a.lyr");
    *index = 1;
    return 1;
}

struct FilterCase {
    int id;
    const char* button;
    std::string filter;
};

// One instance per editor and picture button, checking the filter offered and the file written
// back.
class OpenPictureFilters : public EditorsOfEveryAction, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(OpenPictureFilters, OfferTheEditorsFilter)
{
    const FilterCase& c = GetParam();
    std::string filter;
    ixh_set_file_driver(&ChooseLayerFile, &filter);
    // Action 91 takes four parameters with the file name last. The other three take two, with the
    // file name second.
    Params params(c.id == 91 ? std::vector<std::string>{"R", "0", "True", ""} : std::vector<std::string>{"R", ""});
    EXPECT_TRUE(EditWith(c.id, params, [&](ixh_form f) {
        EXPECT_EQ(ixh_form_press(f, c.button), 1);
        return IXH_MODAL_OK;
    }));
    // Cleared before the checks, since `TearDown` leaves the file driver in place.
    ixh_set_file_driver(nullptr, nullptr);
    EXPECT_EQ(filter, c.filter);
    // The picked name must land in the file parameter, index 3 for action 91 and index 1 for the
    // others.
    EXPECT_EQ(params[c.id == 91 ? 3 : 1], "c:\\layers\\a.lyr");
}

// The filter shared by actions 108 and 91.
const std::string kCommon =
    "Common Graphic Files (*.tif;*.gif;*.jpg;*.pcx;*.bmp;*.ico;*.cur;*.png;*.dcm;*.wmf;*.emf;*.tga;*.pxm;*.wbmp;*.jp2;"
    "*.j2k;*.dcx;*.crw;*.psd;*.iev;*.lyr;*.all;*.wdp;*.avi;*.mpg;*.wmv)";

INSTANTIATE_TEST_SUITE_P(Editors, OpenPictureFilters,
                         ::testing::Values(FilterCase{109, "SpeedButton3", "Layers (*.lyr)"},
                                           FilterCase{108, "SpeedButton3", kCommon},
                                           FilterCase{91, "SpeedButton3", kCommon},
                                           FilterCase{6, "SpeedButton4",
                                                      "All (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp|JPEG Image File "
                                                      "(*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps "
                                                      "(*.bmp)|*.bmp"}));

TEST_F(EditorsOfEveryAction, PickerButtonsCarryPicturesThatTellThemApart)
{
    // Render the gradient brush's dialog (variable and colour pickers on two rows) and
    // compare the pixels of the buttons: the same kind looks the same, kinds differ, and
    // no button is a blank face.
    Params params({"R", "2", "", "", ""});
    // The RGB bytes of each button's face, keyed by control name.
    std::map<std::string, std::vector<unsigned char>> faces;
    EditWith(37, params, [&](ixh_form f) {
        int w = 0, h = 0;
        // The first call, with no buffer, only reports the size. The second fills `w` × `h` × 4
        // bytes of RGBA.
        ixh_form_render_rgba(f, nullptr, 0, &w, &h);
        std::vector<unsigned char> rgba(static_cast<std::size_t>(w) * h * 4);
        ixh_form_render_rgba(f, rgba.data(), rgba.size(), &w, &h);
        for (const char* name : {"SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4", "Kn1"}) {
            // Buttons sit in rows; their form position is the row's plus their own.
            const std::string row = name == std::string("Kn1") ? "Row1"
                                    : (name == std::string("SpeedButton1") || name == std::string("SpeedButton2"))
                                        ? "Row3"
                                        : "Row4";
            // A button's `left` and `top` are relative to its row, so the row's offset is added.
            const int left = std::stoi(Get(f, row.c_str(), "left")) + std::stoi(Get(f, name, "left"));
            const int top = std::stoi(Get(f, row.c_str(), "top")) + std::stoi(Get(f, name, "top"));
            std::vector<unsigned char> face;
            // Takes a 26 × 24 box from the button's top-left corner, RGB only. For example, with
            // `w` = 500 the pixel at (10, 2) starts at byte (2 × 500 + 10) × 4 = 4040.
            for (int y = top; y < top + 24; ++y)
                for (int x = left; x < left + 26; ++x)
                    for (int k = 0; k < 3; ++k) face.push_back(rgba[(static_cast<std::size_t>(y) * w + x) * 4 + k]);
            faces[name] = face;
        }
        return IXH_MODAL_CANCEL;
    });
    ASSERT_EQ(faces.size(), 5u);
    EXPECT_EQ(faces["SpeedButton1"], faces["SpeedButton3"]); // both variable pickers
    EXPECT_EQ(faces["SpeedButton2"], faces["SpeedButton4"]); // both colour pickers
    EXPECT_NE(faces["SpeedButton1"], faces["SpeedButton2"]);
    EXPECT_NE(faces["Kn1"], faces["SpeedButton1"]);
    EXPECT_NE(faces["Kn1"], faces["SpeedButton2"]);
    for (const auto& [name, face] : faces) {
        std::size_t distinct = 0;
        // Counts the pixels that differ from the face's first pixel. More than 20 of the 624 must
        // differ, so no face is one flat colour.
        for (std::size_t i = 3; i < face.size(); i += 3)
            if (face[i] != face[0] || face[i + 1] != face[1] || face[i + 2] != face[2]) ++distinct;
        EXPECT_GT(distinct, 20u) << name;
    }
}

} // namespace

namespace {

// ---- the keyboard -------------------------------------------------------------------------

TEST_F(EditorsOfEveryAction, TabWalksTheFieldsInRowOrderThenTheButtons)
{
    // Action 25, with four parameters. The tab order is recorded from a dialog that has no focus
    // yet.
    Params params({"R", "0,0,0", "Dash", "4"});
    std::vector<std::string> forward, backward;
    EXPECT_FALSE(EditWith(25, params, [&](ixh_form f) {
        EXPECT_EQ(Get(f, "", "focus"), "");
        // Seven tabs: the four fields, OK, Cancel, then a wrap back to the first field. `"se2"` is
        // the spin edit's name as it stands.
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(ixh_form_key(f, IXH_KEY_TAB), 1);
            forward.push_back(Get(f, "", "focus"));
        }
        // Shift-Tab from the first field wraps back to Cancel, then OK.
        for (int i = 0; i < 2; ++i) {
            ixh_form_key(f, IXH_KEY_BACKTAB);
            backward.push_back(Get(f, "", "focus"));
        }
        return IXH_MODAL_CANCEL;
    }));
    EXPECT_EQ(forward, (std::vector<std::string>{"LEdit1", "LEdit2", "ComboBox1", "se2", "ButtonOK50", "ButtonCancel50",
                                                 "LEdit1"}));
    EXPECT_EQ(backward, (std::vector<std::string>{"ButtonCancel50", "ButtonOK50"}));
}

TEST_F(EditorsOfEveryAction, ArrowsStepTheFocusedSpinEditWithinItsRangeAndEnterConfirms)
{
    // Action 30 starts with its first spin edit at 99 and its second at 1.
    Params params({"R", "99", "1"});
    EXPECT_TRUE(EditWith(30, params, [&](ixh_form f) {
        ixh_form_key(f, IXH_KEY_TAB); // LEdit1
        ixh_form_key(f, IXH_KEY_TAB); // SpinEdit1
        EXPECT_EQ(Get(f, "", "focus"), "SpinEdit1");
        // Two steps up from 99 give 100 and then stay there.
        ixh_form_key(f, IXH_KEY_UP);
        ixh_form_key(f, IXH_KEY_UP);
        EXPECT_EQ(Get(f, "SpinEdit1", "value"), "100"); // the maximum holds
        ixh_form_key(f, IXH_KEY_TAB);                   // SpinEdit2 at its minimum 1
        // Down at the minimum is still handled, returning 1, but the value stays 1.
        EXPECT_EQ(ixh_form_key(f, IXH_KEY_DOWN), 1);
        EXPECT_EQ(Get(f, "SpinEdit2", "value"), "1");
        // One step up from the minimum, so the second parameter comes back as `"2"`.
        ixh_form_key(f, IXH_KEY_UP);
        ixh_form_key(f, IXH_KEY_ENTER); // the default button: OK
        // The result follows the button the keys pressed. Here that is OK, so `EditWith` reports
        // true.
        return IXH_MODAL_FROM_FORM;
    }));
    EXPECT_EQ(params[1], "100");
    EXPECT_EQ(params[2], "2");
}

TEST_F(EditorsOfEveryAction, EnterOnTheFocusedCancelButtonCancels)
{
    Params params({"R"});
    // Action 1. The first field is changed, then Shift-Tab from the unfocused dialog lands on
    // Cancel, and Enter there cancels.
    EXPECT_FALSE(EditWith(1, params, [&](ixh_form f) {
        ixh_form_set(f, "LEdit1", "text", "Other");
        ixh_form_key(f, IXH_KEY_BACKTAB);
        EXPECT_EQ(Get(f, "", "focus"), "ButtonCancel50");
        ixh_form_key(f, IXH_KEY_ENTER);
        return IXH_MODAL_FROM_FORM;
    }));
    // The cancelled edit keeps the host's text despite the typed change.
    EXPECT_EQ(params[0], "R");
}

} // namespace
