// The dialogs read their captions and descriptions through the localization file in the
// host program's folder. The test copies its own executable into a fresh folder with a
// localization file and runs the copy in probe mode: it opens one editor and reports what
// the dialog shows.
#include "blackbox/EditorDriving.h"
#include "support/SelfCopy.h"

#include <ixcanvas/headless.h>
#include <ixcanvas/plugin.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kProbeVariable = "IX_EDITOR_PROBE_OUTPUT";

// Probe mode: edit ixCanvasFloodFill once, write what the dialog showed, leave.
const bool kProbeMode = [] {
    const char* output = std::getenv(kProbeVariable);
    if (output == nullptr) return false;
    std::string seen;
    ixtest::Driver driver = [&](ixh_form f) {
        seen = ixtest::Get(f, "LabelInfo", "caption") + "\n" + ixtest::Get(f, "LEdit2", "label") + "\n" +
               ixtest::Get(f, "Label1", "caption") + "\n" + ixtest::Get(f, "LEdit1", "label");
        return IXH_MODAL_CANCEL;
    };
    ixh_set_modal_driver(&ixtest::RunDriver, &driver);
    ixtest::Params params({"R", "1,2,3", "Solid"});
    qlEditAction(28, params.strings.data());
    ixh_set_modal_driver(nullptr, nullptr);
    std::ofstream(output, std::ios::binary) << seen;
    std::fflush(nullptr);
    _exit(0);
}();

std::vector<std::string> RunProbe(const std::string& locFile)
{
    (void)kProbeMode;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ixeditor-probe-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    if (!locFile.empty()) std::ofstream(folder / "ixCanvas.loc", std::ios::binary) << locFile;
    const std::filesystem::path output = folder / "seen.txt";
    std::vector<std::string> lines;
    if (ixtest::RunSelfCopy(folder / "ixprobe", {std::string(kProbeVariable) + "=" + output.string()})) {
        std::ifstream in(output, std::ios::binary);
        std::string line;
        while (std::getline(in, line)) lines.push_back(line);
    }
    std::filesystem::remove_all(folder);
    return lines;
}

const std::string kHeader =
    "**  DO NOT CHANGE THIS TEXT ! ! !\r\n"
    "**  The localization file for the ixCanvas v2.0  plugin.\r\n"
    "**  To use the file - put the file with the translation of the lines in the root folder of the program "
    "Quillary.\r\n"
    "**  The ixCanvas developers\r\n"
    "**  https://ixcanvas.example.org/\r\n"
    "**  ixcanvas@example.org\r\n";

TEST(EditorLocalization, TheFilesTextsReplaceTheDescriptionAndCaptions)
{
    const std::vector<std::string> seen =
        RunProbe(kHeader + "067*Fill a closed area.\r\n065*Fill colour:\r\n001*Rectangle:\r\n");
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], "Fill a closed area.");
    EXPECT_EQ(seen[1], "Fill colour:");
    EXPECT_EQ(seen[2], "\xD1\xF2\xE8\xEB\xFC \xE7\xE0\xEB\xE8\xE2\xEA\xE8:"); // 066* is not in the file
    EXPECT_EQ(seen[3], "Rectangle:");
}

TEST(EditorLocalization, WithoutAFileTheDialogShowsTheDefaults)
{
    const std::vector<std::string> seen = RunProbe("");
    ASSERT_EQ(seen.size(), 4u);
    // "Закрасить замкнутую область пикселей." and "Цвет заливки:" in Windows-1251.
    EXPECT_EQ(seen[0], "\xC7\xE0\xEA\xF0\xE0\xF1\xE8\xF2\xFC \xE7\xE0\xEC\xEA\xED\xF3\xF2\xF3\xFE \xEE\xE1\xEB\xE0\xF1"
                       "\xF2\xFC \xEF\xE8\xEA\xF1\xE5\xEB\xE5\xE9.");
    EXPECT_EQ(seen[1], "\xD6\xE2\xE5\xF2 \xE7\xE0\xEB\xE8\xE2\xEA\xE8:");
}

} // namespace
