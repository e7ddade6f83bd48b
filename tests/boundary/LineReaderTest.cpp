/*
 * Tests a line reader that opens a file as bytes and returns one line per Next call. CR LF, a lone
 * LF and a lone CR each count as one break, NUL bytes are kept, and each line is cut to the
 * caller's limit. A missing path or a folder gives no lines. The fixture writes each case into a
 * fresh temporary folder and reads it back through ReadAll.
 */
#include "boundary/LineReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace ix::boundary {
namespace {

class LineReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The random seed and the test name make the folder unique to each test and run, so
        // repeated or parallel runs never share a file; TearDown removes it afterwards.
        folder_ = std::filesystem::temp_directory_path() /
                  ("ixlinereader-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path Write(const std::string& bytes)
    {
        const std::filesystem::path path = folder_ / "lines.txt";
        // Binary mode writes the bytes unchanged, so the reader sees CR and LF exactly as given on
        // every platform.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // keep is the longest prefix of a line that Next returns; the default of 1000 is longer than
    // every line of the short cases.
    static std::vector<std::string> ReadAll(const std::filesystem::path& path, std::size_t keep = 1000)
    {
        LineReader reader(path);
        std::vector<std::string> lines;
        std::string line;
        while (reader.Next(line, keep)) lines.push_back(line);
        return lines;
    }

    std::filesystem::path folder_;
};

struct LinesCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

TEST_F(LineReaderTest, SplitsAtEveryKindOfLineBreak)
{
    // Only CR followed by LF counts as one break, so "a\n\rb" gives "a", an empty line and "b".
    // Text after the last break is still a line, and an empty file gives none.
    const LinesCase cases[] = {
        {"empty file", "", {}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"LF alone", "a\nb\n", {"a", "b"}},
        {"CR alone", "a\rb\r", {"a", "b"}},
        {"no final break", "a\r\nb", {"a", "b"}},
        {"blank lines", "\r\n\n\r\nx", {"", "", "", "x"}},
        {"LF CR is two breaks", "a\n\rb", {"a", "", "b"}},
        {"NUL bytes", std::string("a\0b\r\n\0", 6), {std::string("a\0b", 3), std::string("\0", 1)}},
    };
    for (const LinesCase& c : cases) {
        EXPECT_EQ(ReadAll(Write(c.bytes)), c.lines) << c.name;
    }
}

TEST_F(LineReaderTest, KeepsOnlyThePrefixOfAVeryLongLine)
{
    std::string bytes(5'000'000, 'x');
    bytes += "\r\nnext";
    // All 5,000,000 x's are read past, but only the first 259 are kept, and the CR LF after them
    // still ends the line, so "next" comes out second.
    EXPECT_EQ(ReadAll(Write(bytes), 259), (std::vector<std::string>{std::string(259, 'x'), "next"}));
}

TEST_F(LineReaderTest, CrLfSplitAcrossTheReadBufferIsOneBreak)
{
    // The buffer holds 16 KiB: put the CR last in the first fill and the LF first in the next.
    for (std::size_t length : {16383u, 16382u, 16384u}) {
        std::string bytes(length, 'y');
        bytes += "\r\nz";
        // The limit of 20,000 is above every length tried, so the first line comes back whole and
        // its size shows whether the CR and LF were joined.
        const std::vector<std::string> lines = ReadAll(Write(bytes), 20'000);
        ASSERT_EQ(lines.size(), 2u) << length;
        EXPECT_EQ(lines[0].size(), length);
        EXPECT_EQ(lines[1], "z");
    }
}

TEST_F(LineReaderTest, MissingFileAndFolderGiveNoLines)
{
    LineReader missing(folder_ / "absent.txt");
    EXPECT_FALSE(missing.IsOpen());
    std::string line;
    EXPECT_FALSE(missing.Next(line, 10));

    LineReader folder(folder_);
    EXPECT_FALSE(folder.Next(line, 10));
    // For a folder either outcome passes: a reader that never opened, or one that opened and then
    // reports a failure.
    EXPECT_TRUE(!folder.IsOpen() || folder.Failed());
}

} // namespace
} // namespace ix::boundary
