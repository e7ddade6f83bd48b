/*
 * Builds fixed dictionaries of hostile numbers, texts and file names once, in the constructor. The
 * pickers then draw from them with the caller's generator, so a given seed draws the same values
 * in the same order. Pick chooses by parameter position and type code. CanvasName and AnyText mix
 * the given canvas names, numbers and texts at fixed odds. The file list mixes the malformed files
 * found in the data folder, output paths in the work folder, and paths that are missing, are
 * folders, or are absurd.
 */
#include "HostileValues.h"

#include <algorithm>
#include <filesystem>

namespace ixfuzz {

namespace {

// The vector must not be empty: the upper bound items.size() - 1 wraps for an empty one.
template <typename T>
const T& OneOf(std::mt19937_64& random, const std::vector<T>& items)
{
    return items[std::uniform_int_distribution<std::size_t>(0, items.size() - 1)(random)];
}

// Draws 0 to 99, so Chance(random, 85) is true on 85 of 100 draws.
bool Chance(std::mt19937_64& random, int percent)
{
    return std::uniform_int_distribution<int>(0, 99)(random) < percent;
}

} // namespace

HostileValues::HostileValues(const std::string& dataDir, const std::string& workDir,
                             std::vector<std::string> canvasNames)
    : canvasNames_(std::move(canvasNames))
{
    // Covers the edges of 16- and 32-bit ranges, values past 64 bits, hex spellings, bare signs,
    // padded digits, decimals with either separator, and float specials.
    numbers_ = {"0",          "1",          "2",
                "3",          "5",          "8",
                "16",         "50",         "100",
                "128",        "200",        "255",
                "256",        "300",        "1000",
                "3200",       "20000",      "32767",
                "32768",      "65535",      "65536",
                "100000",     "2147483647", "-2147483648",
                "2147483648", "4294967296", "99999999999999999999",
                "-1",         "-5",         "-100",
                "-65536",     "$7FFFFFFF",  "$FFFFFFFF",
                "0x80000000", "x10",        "$",
                "0x",         "+",          "-",
                "+-1",        " 12",        "12 ",
                "3.5",        "3,5",        "-0.5",
                "1e308",      "1e-308",     "NaN",
                "inf",        "0.0001",     "007"};
    texts_ = {"",
              " ",
              "True",
              "False",
              "TRUE",
              "false",
              "yes",
              "Rectangle",
              "Circle",
              "Normal",
              "Luminosity",
              "Multiply",
              "Dissolve",
              "Miniature1",
              "Miniature2",
              "Miniature3",
              "Miniature4",
              "Miniature5",
              "Miniature0",
              "Miniature6",
              "miniature1",
              "PEN",
              "BRUSH",
              "BRUSH_BLUR",
              "crCross",
              "crHandPoint",
              "crNone",
              "Solid",
              "Dash",
              "255,0,0",
              "0,0,0",
              "255,255,255",
              "300,-1,$FF",
              "1,2",
              "1;2;3",
              "\"1\",\"2\",\"3\"",
              "1, 2, 3",
              ",,,",
              "Sub1",
              "X",
              "Y",
              "Var1",
              "\xD5\xEE\xEB\xF1\xF2",
              "\xFF\xFE\xFD",
              "\xC0\xE1\xE2 \xE3",
              "%s%s%n",
              "\"",
              "\"\"\"",
              "\t\r\n",
              std::string(5000, 'A'),
              std::string(5000, '9'),
              std::string(5000, '\xE9'),
              std::string(5000, ','),
              "GoSub \"X\""};
    // Files: every kept malformed one, pictures written by earlier steps, and names that
    // do not exist, are folders, or are absurd.
    std::error_code error;
    // With the error_code overload, a missing folder yields no entries instead of throwing; .py
    // and .md files are skipped.
    for (const auto& entry : std::filesystem::directory_iterator(dataDir + "/malformed", error))
        if (entry.path().extension() != ".py" && entry.path().extension() != ".md")
            files_.push_back(entry.path().string());
    std::sort(files_.begin(), files_.end()); // directory order is not stable: seeds must replay
    // One output name per extension, plus a bare "out", so a picture saved in one step can be
    // loaded in a later one.
    for (const char* ext : {".bmp", ".png", ".jpg", ".tif", ".gif", ".pcx", ".tga", ".ico", ".cur", ".psd", ".lyr",
                            ".ppm", ".wbmp", ".dcx", ".xyz", ""})
        files_.push_back(workDir + "/out" + ext);
    files_.insert(files_.end(), {"", "/", "/nonexistent/file.bmp", workDir, workDir + "/missing.png", "C:\\x.bmp",
                                 workDir + "/" + std::string(300, 'n') + ".png", std::string(5000, '/'),
                                 workDir + "/\xD5\xEE\xEB\xF1\xF2.bmp"});
}

std::string HostileValues::CanvasName(std::mt19937_64& random) const
{
    // 85 draws in 100 return a known canvas name; the rest return any text.
    if (Chance(random, 85)) return OneOf(random, canvasNames_);
    return AnyText(random);
}

std::string HostileValues::AnyText(std::mt19937_64& random) const
{
    // Numbers and texts are split evenly.
    return Chance(random, 50) ? OneOf(random, numbers_) : OneOf(random, texts_);
}

std::string HostileValues::FileName(std::mt19937_64& random) const { return OneOf(random, files_); }

// The checks run in order. Type 1 at index 0 is always a canvas name. Type 5 is always a file, and
// any other type is a file on 8 draws in 100. Type 6 then takes a variable-like name 70% of the
// time. Otherwise it is a number 40% of the time, or else AnyText. For example, type 2 at index 1
// gives a number with probability 0.92 × (0.4 + 0.6 × 0.5) = 0.644.
std::string HostileValues::Pick(std::mt19937_64& random, int index, int type) const
{
    if (index == 0 && type == 1) return CanvasName(random);
    if (type == 5 || Chance(random, 8)) return FileName(random);
    if (type == 6 && Chance(random, 70)) return OneOf(random, std::vector<std::string>{"Var1", "X", "Y", "", "\xD5"});
    if (Chance(random, 40)) return OneOf(random, numbers_);
    return AnyText(random);
}

} // namespace ixfuzz
