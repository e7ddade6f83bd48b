// The localization file as the host experiences it: hints of the registered catalogue and
// the warning message box, for files of every shape put next to the main executable.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "plugin/LocalizationCases.h"
#include "plugin/Probe.h"

namespace ixtest {

// Names the case instead of dumping its bytes.
void PrintTo(const LocalizationCase& c, std::ostream* os) { *os << c.name; }

namespace {

// No members; each test receives a copy of one kLocalizationCases entry as its parameter.
class LocalizationTest : public ::testing::TestWithParam<LocalizationCase> {};

TEST_P(LocalizationTest, HintsAndWarnings)
{
    // Each case gets a fresh probe folder and a single registration, so cases cannot see each
    // other's files.
    const LocalizationCase& c = GetParam();
    ProbeFolder folder;
    // For the no-file case nothing is written, and the folder holds no ixCanvas.loc at all.
    if (c.file) folder.Write("ixCanvas.loc", *c.file);
    const std::vector<Registration> runs = folder.Run();
    // One registration is asked for, so exactly one record must come back; every case expects the
    // same 121 calls, so the file may change texts but not the number of actions.
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_EQ(runs[0].calls.size(), 121u);

    // Builds c.messages copies of kWarning, so both the count and the text of the boxes are
    // checked; for example messages 1 expects {kWarning}.
    EXPECT_EQ(runs[0].messages, std::vector<std::string>(static_cast<std::size_t>(c.messages), kWarning));
    std::map<std::int32_t, std::string> expected = DefaultHints();
    // Overrides are laid on the defaults, so an unexpected change to any other id also fails the
    // comparison.
    for (const auto& [id, hint] : c.changedHints) expected[id] = hint;
    EXPECT_EQ(HintsSeen(runs[0]), expected);
}

// Test names may hold only letters, digits and underscores, so every other character becomes '_':
// "no file" becomes "no_file". The cast to unsigned char keeps std::isalnum defined for bytes
// above 127.
INSTANTIATE_TEST_SUITE_P(Files, LocalizationTest, ::testing::ValuesIn(kLocalizationCases),
                         [](const ::testing::TestParamInfo<LocalizationCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// A directory named like the file must give no warning and the default hints.
TEST(LocalizationFile, AFolderInItsPlaceGivesTheDefaultsSilently)
{
    ProbeFolder folder;
    std::filesystem::create_directory(folder.path() / "ixCanvas.loc");
    const std::vector<Registration> runs = folder.Run();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs[0].messages.empty());
    EXPECT_EQ(HintsSeen(runs[0]), DefaultHints());
}

TEST(LocalizationFile, IsReadAfreshAndCheckedAtEveryRegistration)
{
    ProbeFolder folder;
    // The starting file has only two lines, so run 0 warns; Run(3) then moves step2.loc and
    // step3.loc into place before runs 1 and 2, giving a valid file and then a one-line file.
    folder.Write("ixCanvas.loc", Lines({kHeader[0], "002*before"}));
    folder.Write("step2.loc", Header() + "002*after\r\n");
    folder.Write("step3.loc", Lines({"002*short again"}));
    const std::vector<Registration> runs = folder.Run(3);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].messages.size(), 1u);
    EXPECT_EQ(HintsSeen(runs[0])[1], "before");
    EXPECT_TRUE(runs[1].messages.empty());
    EXPECT_EQ(HintsSeen(runs[1])[1], "after");
    EXPECT_EQ(runs[2].messages.size(), 1u);
    EXPECT_EQ(HintsSeen(runs[2])[1], "short again");
}

TEST(LocalizationFile, IsReadFromTheMainExecutablesFolderNotTheLibrarys)
{
    // The probe's library stays in the build tree; only the probe's own folder counts.
    ProbeFolder folder;
    // Written next to the probe's copy of the executable, which is the only place the expected
    // hint can come from.
    folder.Write("ixCanvas.loc", Header() + "002*next to the program\r\n");
    const std::vector<Registration> runs = folder.Run();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(HintsSeen(runs[0])[1], "next to the program");
}

} // namespace
} // namespace ixtest
