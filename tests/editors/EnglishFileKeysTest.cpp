// The English localization file shipped in loc/ against the code: every key the plug-in
// looks up (action hints, dialog captions and descriptions) has an entry, and every entry
// is looked up by something. Entries are one line of printable ASCII within the 255
// characters a lookup reads, and the file starts with the header the plug-in checks.
#include "boundary/Catalogue.h"
#include "boundary/Localization.h"
#include "editors/EditorSpec.h"
#include "editors/EditorTexts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace ix::editors {
namespace {

std::vector<std::string> ShippedLines()
{
    const std::filesystem::path path =
        std::filesystem::path(IX_TEST_DATA).parent_path().parent_path() / "loc" / "ixCanvas.loc";
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool IsKey(std::string_view text)
{
    return text.size() >= 4 && std::isdigit(static_cast<unsigned char>(text[0])) &&
           std::isdigit(static_cast<unsigned char>(text[1])) && std::isdigit(static_cast<unsigned char>(text[2])) &&
           text[3] == '*';
}

std::set<std::string> KeysAskedFor()
{
    std::set<std::string> keys;
    for (const boundary::CatalogueRow& row : boundary::CatalogueRows())
        if (!row.hintKey.empty()) keys.insert(row.hintKey);
    for (const EditorSpec& spec : EditorSpecs()) {
        keys.insert(std::string(spec.key));
        for (std::size_t i = 0; i < spec.FieldCount(); ++i)
            if (!spec.fields[i].key.empty()) keys.insert(std::string(spec.fields[i].key));
    }
    return keys;
}

TEST(EnglishFile, HasAnEntryForEveryKeyAskedForAndNoOther)
{
    const std::vector<std::string> lines = ShippedLines();
    ASSERT_GT(lines.size(), 6u);
    std::map<std::string, int> entries;
    for (const std::string& line : lines) {
        if (!IsKey(line)) continue;
        ++entries[line.substr(0, 4)];
        const std::string text = line.substr(4);
        EXPECT_FALSE(text.empty()) << line;
        EXPECT_LE(text.size(), 255u) << line;
        for (char c : text)
            EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F) << line;
    }
    const std::set<std::string> asked = KeysAskedFor();
    for (const std::string& key : asked) EXPECT_EQ(entries.count(key), 1u) << "no entry for " << key;
    for (const auto& [key, count] : entries) {
        EXPECT_EQ(asked.count(key), 1u) << "nothing asks for " << key;
        EXPECT_EQ(count, 1) << key << " written " << count << " times";
    }
    // Every key of the editors' text table is asked for, so the file covers the whole
    // range but the one key nothing uses.
    EXPECT_EQ(entries.size(), 233u);
    EXPECT_EQ(entries.count("151*"), 0u);
    for (const KeyedText& t : EditorTexts()) EXPECT_EQ(asked.count(std::string(t.key)), 1u) << t.key;
}

TEST(EnglishFile, StartsWithTheHeaderThePlugInChecks)
{
    const std::vector<std::string> lines = ShippedLines();
    const std::array<std::string, 6> header = boundary::LocalizationHeader();
    ASSERT_GE(lines.size(), header.size());
    for (std::size_t i = 0; i < header.size(); ++i) {
        std::string a = lines[i], b = header[i];
        for (char& c : a) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (char& c : b) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(a, b) << "line " << i + 1;
    }
}

} // namespace
} // namespace ix::editors
