// The failure log's writer: lines appended only to a file that exists, the oldest half
// dropped past the bound, an unwritable place ignored, parameters turned into UTF-8.
#include "boundary/FailureLog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;
using ix::boundary::AppendToFailureLog;
using ix::boundary::FailureLogLine;

class FailureLogWriter : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps parallel runs apart, and remove_all clears leftovers from an
        // earlier run.
        folder_ = fs::temp_directory_path() / ("ixlogwriter-" + std::to_string(getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override
    {
        std::error_code error;
        // The error_code overload keeps TearDown from throwing.
        fs::remove_all(folder_, error);
    }
    std::string Read(const fs::path& path) const
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    fs::path folder_;
};

TEST_F(FailureLogWriter, AppendsOnlyToAFileThatExists)
{
    const fs::path log = folder_ / "ixCanvas.log";
    AppendToFailureLog(log, "first");
    EXPECT_FALSE(fs::exists(log));
    std::ofstream(log, std::ios::binary) << "kept\n";
    AppendToFailureLog(log, "second");
    EXPECT_EQ(Read(log), "kept\nsecond\n");
}

TEST_F(FailureLogWriter, PastTheBoundTheOldestHalfOfTheLinesGoes)
{
    const fs::path log = folder_ / "ixCanvas.log";
    // This creates the empty log, since the writer appends only to a file that already exists.
    std::ofstream(log, std::ios::binary).flush();
    // Lines of 10 bytes with their ends; the bound of 50 is passed by the sixth line.
    for (int i = 0; i < 6; ++i) AppendToFailureLog(log, "line " + std::to_string(i) + "...", 50);
    const std::string text = Read(log);
    EXPECT_LE(text.size(), 50u);
    EXPECT_EQ(text, "line 3...\nline 4...\nline 5...\n");
    for (int i = 6; i < 40; ++i) AppendToFailureLog(log, "line " + std::to_string(i % 10) + "...", 50);
    EXPECT_LE(Read(log).size(), 50u);
    EXPECT_EQ(Read(log).back(), '\n');
}

TEST_F(FailureLogWriter, APlaceThatCannotBeWrittenIsIgnored)
{
    // A folder with the log's name, an empty path and a missing parent folder are each ignored
    // without creating anything.
    fs::create_directory(folder_ / "ixCanvas.log");
    AppendToFailureLog(folder_ / "ixCanvas.log", "line");
    AppendToFailureLog(fs::path(), "line");
    AppendToFailureLog(folder_ / "no-folder" / "ixCanvas.log", "line");
    EXPECT_TRUE(fs::is_empty(folder_ / "ixCanvas.log"));
    EXPECT_FALSE(fs::exists(folder_ / "no-folder"));
}

TEST(FailureLogLine, HoldsTimeActionParametersKindAndReasonInUtf8)
{
    // The parameters are turned from host bytes into UTF-8, and CR and LF each become a space.
    // Fields are separated by two spaces; false is written as FAILED and true as note.
    EXPECT_EQ(FailureLogLine("2026-01-02 03:04:05", "ixCanvasSetZoom", {"\xC8\xE7\xEE", "a\r\nb"}, false, "why."),
              "2026-01-02 03:04:05  ixCanvasSetZoom(\"\xD0\x98\xD0\xB7\xD0\xBE\", \"a  b\")  FAILED  why.");
    EXPECT_EQ(FailureLogLine("t", "ixCanvasDelete", {}, true, "why."), "t  ixCanvasDelete()  note  why.");
}

} // namespace
