// The editor table against the catalogue, the text table and the dialog classes: every
// action has one row, a field per declared parameter, texts for every key it names, and
// only controls its dialog class has.
#include "boundary/Catalogue.h"
#include "editors/DialogClass.h"
#include "editors/EditorSession.h"
#include "editors/EditorSpec.h"
#include "editors/EditorTexts.h"
#include "editors/ParameterForm.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace ix::editors {
namespace {

// Spec ids must be unique, and each must have a catalogue row whose parameter count equals the
// spec's field count; slots past FieldCount up to kMaxFields must stay None.
TEST(EditorTable, HasOneRowPerActionWithAFieldPerParameter)
{
    std::set<std::int32_t> ids;
    for (const EditorSpec& spec : EditorSpecs()) {
        EXPECT_TRUE(ids.insert(spec.id).second) << spec.id;
        const boundary::CatalogueRow* row = boundary::CatalogueAction(spec.id);
        ASSERT_NE(row, nullptr) << spec.id;
        EXPECT_EQ(spec.FieldCount(), static_cast<std::size_t>(row->ParameterCount())) << spec.id;
        EXPECT_EQ(spec.key, row->hintKey) << spec.id;
        for (std::size_t i = spec.FieldCount(); i < kMaxFields; ++i) EXPECT_EQ(spec.fields[i].kind, FieldKind::None);
    }
    // Together with the uniqueness check, 111 ids running from 1 to 111 mean the ids are exactly 1
    // to 111.
    EXPECT_EQ(ids.size(), 111u);
    EXPECT_EQ(*ids.begin(), 1);
    EXPECT_EQ(*ids.rbegin(), 111);
}

TEST(EditorTexts, AreSortedUniqueAndCoverEveryKeyButOne)
{
    std::set<std::string> keys;
    std::string_view previous;
    for (const KeyedText& t : EditorTexts()) {
        // Each key must sort strictly after the one before it, which makes the table both sorted
        // and free of duplicates.
        EXPECT_LT(previous, t.key);
        previous = t.key;
        EXPECT_EQ(t.key.size(), 4u);
        EXPECT_FALSE(t.text.empty()) << t.key;
        keys.insert(std::string(t.key));
    }
    for (int k = 1; k <= 234; ++k) {
        char key[8];
        // Builds "%03d*" keys, so 49 becomes "049*"; every one from 1 to 234 must exist except
        // 151, for which EditorText returns an empty string.
        std::snprintf(key, sizeof key, "%03d*", k);
        EXPECT_EQ(keys.count(key), k == 151 ? 0u : 1u) << key;
    }
    EXPECT_EQ(EditorText("151*"), "");
    EXPECT_EQ(EditorText("049*"), "Цвет:");
}

TEST(EditorTable, NamesTextsForEveryKeyAndCaptionsForEveryField)
{
    for (const EditorSpec& spec : EditorSpecs()) {
        EXPECT_FALSE(EditorText(spec.key).empty()) << spec.id;
        for (std::size_t i = 0; i < spec.FieldCount(); ++i) {
            const Field& f = spec.fields[i];
            // A field without a key skips the text check but still needs a non-empty default
            // caption.
            if (!f.key.empty()) {
                EXPECT_FALSE(EditorText(f.key).empty()) << spec.id << " " << f.key;
            }
            EXPECT_FALSE(DefaultCaption(f).empty()) << spec.id << " field " << i;
        }
    }
}

TEST(EditorTable, NamesOnlyControlsOfItsDialogClass)
{
    for (const EditorSpec& spec : EditorSpecs()) {
        // The form is built from the spec's dialog class, and `has` records a failure for each
        // control name the form cannot find, without stopping the loop.
        const std::unique_ptr<ParameterForm> form = MakeDialog(spec.dialog);
        EXPECT_EQ(form->ClassName(), DialogClassName(spec.dialog)) << spec.id;
        const auto has = [&](std::string_view name) {
            EXPECT_NE(form->Find(name), nullptr) << spec.id << " has no " << name;
        };
        for (std::size_t i = 0; i < spec.FieldCount(); ++i) {
            const Field& f = spec.fields[i];
            has(f.control);
            if (!f.label.empty()) has(f.label);
            ForEachWord(f.pickers, has);
            // List fields need items, and number fields need min no greater than max.
            if (f.kind == FieldKind::List) {
                EXPECT_FALSE(f.items.empty()) << spec.id;
            }
            if (f.kind == FieldKind::Number) {
                EXPECT_LE(f.number.min, f.number.max) << spec.id;
            }
        }
        // The names in `hide` must also be controls of the same form.
        ForEachWord(spec.hide, has);
    }
}

TEST(DefaultCaptions, DropTheColonOnlyForTheBareCanvasField)
{
    // The canvas field's caption keeps its colon, and the bare variant drops it; a key gives the
    // caption from its text, and Captioned overrides it.
    EXPECT_EQ(DefaultCaption(CanvasField()), "Выбор прямоугольника:");
    EXPECT_EQ(DefaultCaption(CanvasBare()), "Выбор прямоугольника");
    EXPECT_EQ(DefaultCaption(TextField("LEdit2", "078*", "")), "Выбор файла рисунка");
    EXPECT_EQ(DefaultCaption(TextField("LEdit2", {}, "").Captioned("x")), "x");
}

TEST(SharedLists, HaveTheirItemCounts)
{
    // Index 24 is the last of the 25 gradient styles.
    EXPECT_EQ(kGradientStyles[24], "ArrowD");
    EXPECT_EQ(std::size(kGradientStyles), 25u);
    EXPECT_EQ(kBlendNames.size(), 38u);
    EXPECT_EQ(kBlendNames.back(), "Luminosity");
    EXPECT_EQ(std::size(kResampleFilters), 14u);
    EXPECT_EQ(std::size(kMiniatureNames), 5u);
}

} // namespace
} // namespace ix::editors
