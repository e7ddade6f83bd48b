// The failure log through the entry points. The plug-in looks for ixCanvas.log beside the
// process's main executable, so each run copies this test program into a folder of its
// own (with or without the log) and plays a script of typical mistakes there; the copy
// records the results, the test reads them and the log.
#include "blackbox/ScriptHost.h"
#include "support/SelfCopy.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kProbeVariable = "IX_FAILURE_LOG_PROBE";

struct Step {
    std::int32_t id;
    std::vector<std::string> params;
    bool result;        // what the action answers, log or not
    const char* logged; // nullptr: no line; else a text the line holds
};

// Image1 exists; Image2 does not. Files are relative to the probe's folder (its cwd).
const std::vector<Step> kSteps = {
    {1, {"Image1"}, true, nullptr},
    // A canvas name that names no canvas.
    {13,
     {"Image2", "200"},
     false,
     "ixCanvasSetZoom(\"Image2\", \"200\")  FAILED  ixCanvasSetZoom failed: there is no "
     "canvas named \"Image2\"."},
    // Parameters travel in Windows-1251 and are logged in UTF-8.
    {13, {"\xC8\xE7\xEE", "200"}, false, "ixCanvasSetZoom(\"\xD0\x98\xD0\xB7\xD0\xBE\", \"200\")"},
    // A strict reading that failed, and which parameter.
    {77,
     {"Image1", "16777215", "two"},
     false,
     "FAILED  ixProcRemovePixel failed: parameter 3 \"two\": cannot be read (not an integer)."},
    // A refused size and the ceiling it passed.
    {3, {"Image1", "300000", "10", ""}, false, "picture size 300000 x 0 refused: a side must lie between 0 and 262144"},
    {3, {"Image1", "200000", "200000", ""}, false, "past the ceiling of 512 MiB per picture"},
    // A picture to save from here on.
    {3, {"Image1", "20", "10", ""}, true, nullptr},
    // A file that cannot be written.
    {110, {"Image1", "no-such-folder/out.bmp"}, false, "parameter 2 \"no-such-folder/out.bmp\":"},
    // A decoder's refusal: a file that claims to be a PNG and is not.
    {108, {"Image1", "broken.png"}, false, "ixCanvasLoadFile failed: PNG: "},
    // Notes: success that changes nothing.
    {108,
     {"Image1", "missing.png"},
     true,
     "note  ixCanvasLoadFile changed nothing: parameter 2 \"missing.png\": no such file."},
    {108,
     {"Image1", "words.txt"},
     true,
     "note  ixCanvasLoadFile changed nothing: parameter 2 \"words.txt\": not a picture"},
    {14,
     {"Image1", "crHandPoint"},
     true,
     "note  ixCanvasSetCursor ignored a keyword: parameter 2 \"crHandPoint\": not one it knows."},
    {110, {"Image1", "out.xyz"}, true, "note  ixCanvasSaveFile wrote nothing: parameter 2 \"out.xyz\""},
    // A colour text that cannot be read: the action goes on with its default, or keeps the
    // colour, or skips the step, and says which parameter held what.
    {21,
     {"Image1", "blue"},
     true,
     "note  ixCanvasPen used a default: parameter 2 \"blue\": not a colour (red,green,blue); 0,0,0 instead."},
    {21, {"Image1", "0,0,255"}, true, nullptr},
    {19,
     {"Image1", "255;0;0"},
     true,
     "note  ixCanvasColorBack kept the colour: parameter 2 \"255;0;0\": not a colour (red,green,blue)."},
    {29,
     {"Image1", "blue", "10", "5"},
     true,
     "note  ixCanvasAirbrush stored a colour the tool cannot use: parameter 2 \"blue\""},
    {83,
     {"Image1", "4", "6", "6", "80", "0,0"},
     true,
     "note  ixProcAddShadow changed nothing: parameter 6 \"0,0\": cannot be read (colour needs three items)."},
    // A refusal names the parameter that held the value at fault.
    {105, {"Image1", "0", "5"}, false, "FAILED  ixLayersMerge failed: parameter 3 \"5\": no layer has that number."},
    {92,
     {"Image1", "Bicubic", "10", "-5"},
     false,
     "FAILED  ixCanvasResample failed: parameter 4 \"-5\": the size must be positive."},
    {91,
     {"Image1", "0", "False", "nomask.png"},
     false,
     "FAILED  ixCanvasSetMask failed: parameter 4 \"nomask.png\": no such file."},
    // A good save leaves no line.
    {110, {"Image1", "out.bmp"}, true, nullptr},
};

void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Probe mode: plays the steps in the copy's folder and writes one 0/1 per step.
const bool kProbeMode = [] {
    const char* output = std::getenv(kProbeVariable);
    if (output == nullptr) return false;
    const fs::path folder = fs::read_symlink("/proc/self/exe").parent_path();
    fs::current_path(folder);
    WriteFile("broken.png", std::string("\x89PNG\r\n\x1a\n", 8) + "not really a picture");
    WriteFile("words.txt", "just some words");
    std::string results;
    {
        ixtest::ScriptHost host;
        host.AddRectangle("Image1");
        for (const Step& step : kSteps) results += host.Exec(step.id, step.params) ? '1' : '0';
    }
    WriteFile(output, results);
    std::fflush(nullptr);
    _exit(0);
}();

// A folder of its own; the copy of this program runs there.
class FailureLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        (void)kProbeMode;
        folder_ = fs::temp_directory_path() / ("ixfailurelog-" + std::to_string(getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override
    {
        std::error_code error;
        fs::remove_all(folder_, error);
    }

    // The results of the steps, as '0' and '1'.
    std::string Play() const
    {
        const fs::path output = folder_ / "results.txt";
        EXPECT_TRUE(ixtest::RunSelfCopy(folder_ / "ixprobe", {std::string(kProbeVariable) + "=" + output.string()}));
        return ReadFile(output);
    }

    static std::string ExpectedResults()
    {
        std::string results;
        for (const Step& step : kSteps) results += step.result ? '1' : '0';
        return results;
    }

    fs::path folder_;
};

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

TEST_F(FailureLog, EveryFailureClassAndNoteLeavesItsLine)
{
    WriteFile(folder_ / "ixCanvas.log", "");
    EXPECT_EQ(Play(), ExpectedResults());
    const std::vector<std::string> lines = Lines(ReadFile(folder_ / "ixCanvas.log"));
    std::vector<const Step*> logged;
    for (const Step& step : kSteps)
        if (step.logged) logged.push_back(&step);
    ASSERT_EQ(lines.size(), logged.size()) << ReadFile(folder_ / "ixCanvas.log");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_NE(lines[i].find(logged[i]->logged), std::string::npos) << lines[i];
        // "YYYY-MM-DD hh:mm:ss  " first.
        ASSERT_GT(lines[i].size(), 21u);
        EXPECT_EQ(lines[i][4], '-');
        EXPECT_EQ(lines[i][13], ':');
        EXPECT_EQ(lines[i].substr(19, 2), "  ");
    }
}

TEST_F(FailureLog, WithoutTheFileNothingIsWrittenAndResultsAreTheSame)
{
    EXPECT_EQ(Play(), ExpectedResults());
    EXPECT_FALSE(fs::exists(folder_ / "ixCanvas.log"));
}

TEST_F(FailureLog, AFolderInItsPlaceIsIgnored)
{
    fs::create_directory(folder_ / "ixCanvas.log");
    EXPECT_EQ(Play(), ExpectedResults());
    EXPECT_TRUE(fs::is_empty(folder_ / "ixCanvas.log"));
}

} // namespace
