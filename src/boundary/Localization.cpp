/*
 * Both lookups start from the file's path in the program folder, reject anything that is not a
 * regular file, then read lines through a LineReader. LocalizedText returns the rest of the first
 * line whose first four bytes match the key, ignoring ASCII case. CheckLocalizationHeader compares
 * the first six lines, in order, with LocalizationHeader's built lines.
 */
#include "boundary/Localization.h"

#include "base/AsciiCase.h"
#include "boundary/LineReader.h"
#include "boundary/Maker.h"
#include "boundary/ProgramFolder.h"

#include <cstddef>
#include <system_error>

namespace ix::boundary {
namespace {

constexpr std::size_t kKeyLength = 4;
constexpr std::size_t kMaxTextLength = 255;
// Longer than any header line, so a cut line can never pass for one.
constexpr std::size_t kHeaderKeep = 1024;

// A regular file we may try to read; anything else (absent, a folder, no access to its
// folder) counts as no file.
bool LocalizationFileExists(const std::filesystem::path& path)
{
    // An error such as a denied folder makes is_regular_file return false instead of throwing.
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

std::string HeaderLine(std::string_view text)
{
    std::string line = "**  ";
    line += text;
    return line;
}

} // namespace

std::filesystem::path LocalizationFilePath()
{
    std::filesystem::path folder = ProgramFolder();
    // With no known program folder there is no path, so every lookup falls back to its default.
    if (folder.empty()) return {};
    return folder / kLocalizationFileName;
}

std::string LocalizedText(std::string_view key, std::string_view defaultText)
{
    const std::filesystem::path path = LocalizationFilePath();
    if (!LocalizationFileExists(path)) return std::string(defaultText);
    LineReader reader(path);
    if (!reader.IsOpen()) return std::string(defaultText);
    std::string line;
    // Keeps the four key bytes plus 255 text bytes, so a longer line yields at most 255 characters
    // of text.
    while (reader.Next(line, kKeyLength + kMaxTextLength)) {
        if (line.size() >= kKeyLength &&
            base::EqualsIgnoringAsciiCase(std::string_view(line).substr(0, kKeyLength), key)) {
            return line.substr(kKeyLength);
        }
    }
    return std::string(defaultText);
}

std::array<std::string, 6> LocalizationHeader()
{
    return {
        HeaderLine("DO NOT CHANGE THIS TEXT ! ! !"),
        HeaderLine("The localization file for the ixCanvas v2.0  plugin."),
        HeaderLine("To use the file - put the file with the translation of the lines in the root "
                   "folder of the program Quillary."),
        HeaderLine(kMakerCredit),
        HeaderLine(kMakerWeb),
        HeaderLine(kMakerMail),
    };
}

HeaderCheck CheckLocalizationHeader()
{
    const std::filesystem::path path = LocalizationFilePath();
    if (!LocalizationFileExists(path)) return HeaderCheck::NoFile;
    LineReader reader(path);
    if (!reader.IsOpen()) return HeaderCheck::NoFile;
    const std::array<std::string, 6> header = LocalizationHeader();
    std::string line;
    for (const std::string& expected : header) {
        if (!reader.Next(line, kHeaderKeep)) {
            // A failed read means no readable file; running out of lines before six means a
            // shortened header.
            return reader.Failed() ? HeaderCheck::NoFile : HeaderCheck::Modified;
        }
        if (!base::EqualsIgnoringAsciiCase(line, expected)) return HeaderCheck::Modified;
    }
    return HeaderCheck::Valid;
}

} // namespace ix::boundary
