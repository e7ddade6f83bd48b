// libFuzzer target: the localization file reader. The input becomes the ixCanvas.loc file
// beside this program; the lines LineReader gives, the header check and the text found
// for a key are compared with a plain reading of the same bytes held in memory, and every
// text found must survive the Windows-1251 round trips the window system makes of it.
#include "base/Cp1251.h"
#include "boundary/LineReader.h"
#include "boundary/Localization.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace boundary = ix::boundary;

// The lines of `bytes` as the file's rules have them: CR, LF or CR LF ends a line, and a
// last line without a break still counts.
std::vector<std::string> PlainLines(std::string_view bytes)
{
    std::vector<std::string> lines;
    std::string line;
    bool open = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            open = false;
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            continue;
        }
        line += c;
        open = true;
    }
    if (open) lines.push_back(line);
    return lines;
}

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

void Require(bool condition)
{
    if (!condition) std::abort();
}

void CheckLines(const std::filesystem::path& path, const std::vector<std::string>& plain, std::size_t keep)
{
    boundary::LineReader reader(path);
    Require(reader.IsOpen());
    std::string line;
    std::size_t count = 0;
    while (reader.Next(line, keep)) {
        Require(count < plain.size());
        Require(line == plain[count].substr(0, keep));
        ++count;
    }
    Require(count == plain.size() && !reader.Failed());
}

void CheckHeader(const std::vector<std::string>& plain)
{
    const std::array<std::string, 6> header = boundary::LocalizationHeader();
    bool valid = plain.size() >= header.size();
    for (std::size_t i = 0; valid && i < header.size(); ++i) valid = SameIgnoringAsciiCase(plain[i], header[i]);
    const boundary::HeaderCheck expected = valid ? boundary::HeaderCheck::Valid : boundary::HeaderCheck::Modified;
    Require(boundary::CheckLocalizationHeader() == expected);
}

void CheckText(const std::vector<std::string>& plain, std::string_view key)
{
    constexpr std::size_t kKeyLength = 4;
    constexpr std::size_t kMaxText = 255;
    std::string expected = "default";
    for (const std::string& line : plain) {
        if (line.size() >= kKeyLength && SameIgnoringAsciiCase(std::string_view(line).substr(0, kKeyLength), key)) {
            expected = line.substr(kKeyLength, kMaxText);
            break;
        }
    }
    const std::string text = boundary::LocalizedText(key, "default");
    Require(text == expected);
    Require(ix::base::Utf16ToCp1251(ix::base::Cp1251ToUtf16(text)) == text);
    Require(ix::base::Utf8ToCp1251(ix::base::Cp1251ToUtf8(text)) == text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path path = boundary::LocalizationFilePath();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        Require(static_cast<bool>(file));
    }
    const std::vector<std::string> plain = PlainLines(bytes);
    for (const std::size_t keep : {std::size_t{0}, std::size_t{3}, std::size_t{259}, std::size_t{1024}}) {
        CheckLines(path, plain, keep);
    }
    CheckHeader(plain);
    CheckText(plain, "002*");
    if (!plain.empty() && plain.back().size() >= 4) CheckText(plain, std::string_view(plain.back()).substr(0, 4));
    // Whatever bytes a text holds, reading them as UTF-8 must not fail.
    (void)ix::base::Utf8ToCp1251(bytes);
    return 0;
}
