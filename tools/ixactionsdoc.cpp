// ixactionsdoc: writes the action reference docs/actions.md from the action catalogue, the
// editor table and the English localization file, so that the reference can never drift
// from the code. With --check it compares instead and fails when the file is stale.
// With --pictures it shows beside each action the gallery's picture of it (NAME.png in
// that folder, and NAME-before.png when the action starts from a picture of its own;
// written by examples/gallery.ixs, kept current by tools/lib/gallery.py), linked relative
// to the reference's own folder. The failure log's sentences and each action's notes come
// from the tables the plug-in logs by (base/Finding.h, actions/ActionReasons.h).
//
// Usage: ixactionsdoc LOCFILE [--pictures DIR] [--check|--write] DOCFILE
//        ixactionsdoc LOCFILE [--pictures DIR]        (prints the reference)

#include "actions/ActionReasons.h"
#include "base/Cp1251.h"
#include "base/Finding.h"
#include "boundary/Catalogue.h"
#include "editors/DialogClass.h"
#include "editors/EditorSession.h"
#include "editors/EditorSpec.h"
#include "editors/EditorTexts.h"
#include "editors/ParameterForm.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace {

using namespace ix;

// key -> English text, from the localization file (Windows-1251 bytes, ASCII in practice).
std::map<std::string, std::string> ReadEnglish(const char* path)
{
    std::map<std::string, std::string> texts;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() >= 4 && line[3] == '*' && std::isdigit(static_cast<unsigned char>(line[0])))
            texts.emplace(line.substr(0, 4), base::Cp1251ToUtf8(line.substr(4)));
    }
    return texts;
}

std::string TypeName(std::uint8_t code)
{
    switch (code) {
    case boundary::kTypeText: return "text";
    case boundary::kTypeFileName: return "file name";
    case boundary::kTypeVariable: return "variable";
    default: return "?";
    }
}

std::string PickerName(editors::Glyph glyph)
{
    switch (glyph) {
    case editors::Glyph::Object: return "object";
    case editors::Glyph::Variable: return "variable";
    case editors::Glyph::Colour: return "colour";
    case editors::Glyph::Open: return "open picture";
    case editors::Glyph::Save: return "save picture";
    case editors::Glyph::Subroutines: return "subroutine list";
    }
    return "?";
}

// Table cells may not hold "|" or line breaks.
std::string Cell(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '|')
            out += "\\|";
        else if (c == '\n' || c == '\r')
            out += ' ';
        else
            out += c;
    }
    return out;
}

std::string Details(const editors::Field& f, const editors::ParameterForm& form)
{
    using editors::FieldKind;
    std::string out;
    if (f.kind == FieldKind::List) {
        out = "items: ";
        for (std::size_t i = 0; i < f.items.size(); ++i) out += (i ? ", " : "") + std::string(f.items[i]);
        if (f.lowerCaseTrueFalse) out += "; also takes \"true\" and \"false\"";
    } else if (f.kind == FieldKind::Number) {
        const editors::NumberSpec& n = f.number;
        out = std::to_string(n.min) + ".." + std::to_string(n.max) + ", start " + std::to_string(n.start) + ", " +
              std::to_string(n.maxLength) + " characters, rule " + (n.rule == editors::NumberRule::P ? "P" : "D");
        if (n.otherwise) out += ", else " + std::to_string(*n.otherwise);
    } else {
        std::string pickers;
        editors::ForEachWord(f.pickers, [&](std::string_view button) {
            if (const auto kind = form.PickerKind(button))
                pickers += (pickers.empty() ? "" : ", ") + PickerName(*kind) + " picker";
        });
        out = pickers.empty() ? "no picker" : pickers;
    }
    if (f.x >= 0) out += "; at x " + std::to_string(f.x);
    return out;
}

// The notes an action can leave in the failure log, as the log words them.
std::string NotesOf(std::int32_t id)
{
    std::string notes;
    for (const actions::NoteRow& note : actions::NoteRows()) {
        if (note.id != id) continue;
        const base::FindingRow& row = base::RowOf(note.kind);
        notes += (notes.empty() ? "`" : "; `") + std::string(row.outcome) + ": parameter " +
                 std::to_string(note.parameter) + " \"…\": " + base::ReasonInReference(row) + "`";
    }
    return notes;
}

// What the log says of a failure, the same for every action.
void FailureLogIntro(std::ostringstream& md)
{
    md << "\nAn author who puts a file named `ixCanvas.log` beside the host's program file gets one line in it for "
          "every action that answers False, `ACTION failed: REASON.`, and for every note, an action that answers "
          "True but changed nothing or not what was asked, `ACTION OUTCOME: REASON.`. A failure's reason is one "
          "of:\n\n";
    for (const base::FindingRow& row : base::kFindingRows) {
        if (base::IsNote(row.kind)) continue;
        md << "- `" << base::ReasonInReference(row) << "`";
        if (row.kind != base::FindingKind::NoCanvas)
            md << ", with the parameter and value at fault before it when known";
        md << "\n";
    }
    md << "\nThe notes each action can leave are listed with it.\n";
}

// Where the gallery's pictures are: the folder on disk and the same folder as the
// reference links it.
struct Pictures {
    std::filesystem::path folder;
    std::string link;

    bool Has(std::string_view name) const
    {
        return !folder.empty() && std::filesystem::is_regular_file(folder / (std::string(name) + ".png"));
    }
    std::string Image(std::string_view name, std::string_view alt) const
    {
        return "![" + std::string(alt) + "](" + link + "/" + std::string(name) + ".png)";
    }
};

// The gallery's introduction: what the pictures show and the picture they all start from.
void GalleryIntro(std::ostringstream& md, const Pictures& pictures)
{
    if (!pictures.Has("before")) return;
    md << "\nThe pictures show each action that changes what is seen, played by the gallery publication "
          "(`examples/gallery.ixs`) on this picture, the same before every action that shows no picture "
          "before of its own:\n\n"
       << pictures.Image("before", "the picture before") << "\n";
    if (pictures.Has("blend-sheet"))
        md << "\nThe 38 blend operations of layers and the transparent brush (`ixCanvasBrushTParent`, "
              "`ixLayersEffect`), a band of orange (255,140,0) drawn with each over the picture, in the "
              "order of [the blend table](blend-operations.md), eight to a row from Normal (0) to "
              "Luminosity (37):\n\n"
           << pictures.Image("blend-sheet", "the 38 blend operations") << "\n";
}

std::string Reference(const std::map<std::string, std::string>& english, const Pictures& pictures)
{
    std::ostringstream md;
    md << "# Action reference\n\n"
          "Every script action of ixCanvas with its parameters, its hint in Russian (the built-in text) and in "
          "English (loc/ixCanvas.loc), and the dialog an author fills at design time. Generated by "
          "`ixactionsdoc` from the catalogue, the editor table and the English file; do not edit by hand "
          "(`build/linux/tools/ixactionsdoc loc/ixCanvas.loc --pictures docs/images/gallery --write "
          "docs/actions.md`; the pictures: `tools/lib/check-actions-doc --update`).\n\n"
          "Number fields take their parameter by rule D (a digits-only text is shown, anything else keeps the "
          "start value, or the *else* value) or rule P (the same, but 0 counts as no number).\n";
    FailureLogIntro(md);
    GalleryIntro(md, pictures);
    const auto englishOf = [&](const std::string& key) {
        const auto found = english.find(key);
        return found == english.end() ? std::string("(none)") : found->second;
    };
    for (const boundary::CatalogueRow& row : boundary::CatalogueRows()) {
        if (row.IsCategory()) {
            md << "\n## " << base::Cp1251ToUtf8(row.name) << "\n";
            continue;
        }
        md << "\n### " << row.id << " `" << row.name << "`\n\n";
        md << "- Hint (" << row.hintKey << "): " << base::Cp1251ToUtf8(row.defaultHint) << "\n";
        md << "- English: " << englishOf(row.hintKey) << "\n";
        const std::string before = row.name + "-before";
        if (pictures.Has(before)) md << "- Before: " << pictures.Image(before, before) << "\n";
        if (pictures.Has(row.name)) md << "- After: " << pictures.Image(row.name, row.name) << "\n";
        md << "- False when: " << actions::FalseWhen(row.id) << "\n";
        if (const std::string notes = NotesOf(row.id); !notes.empty()) md << "- Notes: " << notes << "\n";
        const editors::EditorSpec* spec = editors::FindEditorSpec(row.id);
        if (spec == nullptr) {
            md << "- Dialog: none\n";
            continue;
        }
        const std::unique_ptr<editors::ParameterForm> form = editors::MakeDialog(spec->dialog);
        md << "- Dialog: `" << editors::DialogClassName(spec->dialog) << "`";
        if (!spec->hide.empty()) md << ", hides " << spec->hide;
        if (!spec->openFilter.empty()) md << ", open filter \"" << Cell(spec->openFilter) << "\"";
        md << "\n- Description: " << Cell(editors::EditorText(spec->key)) << "\n\n";
        md << "| # | type | field | caption | English caption | details |\n|---|---|---|---|---|---|\n";
        for (std::size_t i = 0; i < spec->FieldCount(); ++i) {
            const editors::Field& f = spec->fields[i];
            const std::string type = i < row.types.size() ? TypeName(row.types[i]) : "?";
            std::string field = "`" + std::string(f.control) + "`";
            if (!f.label.empty()) field += " under `" + std::string(f.label) + "`";
            const std::string key = std::string(f.key);
            md << "| " << i + 1 << " | " << type << " | " << field << " | " << Cell(editors::DefaultCaption(f))
               << (key.empty() ? "" : " (" + key + ")") << " | " << (key.empty() ? "-" : Cell(englishOf(key))) << " | "
               << Cell(Details(f, *form)) << " |\n";
        }
    }
    return md.str();
}

} // namespace

int main(int argc, char** argv)
{
    Pictures pictures;
    if (argc >= 4 && std::string_view(argv[2]) == "--pictures") {
        pictures.folder = argv[3];
        // The reference lives in docs/ and the pictures below it: link them from there.
        pictures.link = "images/" + pictures.folder.filename().string();
        if (pictures.folder.parent_path().filename() != "images") pictures.link = pictures.folder.generic_string();
        for (int i = 2; i + 2 <= argc; ++i) argv[i] = argv[i + 2];
        argc -= 2;
    }
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: ixactionsdoc LOCFILE [--pictures DIR] [--check|--write] DOCFILE\n");
        return 2;
    }
    const std::string text = Reference(ReadEnglish(argv[1]), pictures);
    if (argc == 2) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    const std::string mode = argv[2];
    if (mode == "--write") {
        std::ofstream out(argv[3], std::ios::binary);
        out << text;
        return out ? 0 : 1;
    }
    std::ifstream in(argv[3], std::ios::binary);
    std::ostringstream current;
    current << in.rdbuf();
    if (current.str() == text) return 0;
    std::fprintf(stderr, "%s is stale: run ixactionsdoc %s --pictures docs/images/gallery --write %s\n", argv[3],
                 argv[1], argv[3]);
    return 1;
}
