// HostileValues: the parameter texts the action fuzzer draws from.
//
// Every kind of text a script or a careless author can hand an action: empty text,
// lone signs, numbers at and beyond the 32-bit range, hexadecimal forms, reals with
// either separator, colour texts good and broken, Boolean and keyword spellings,
// Windows-1251 Cyrillic bytes, 5000-character texts, and file names: missing files,
// folders, every kept malformed file, good pictures of every format and fresh names to
// save to. Plausible values (the names of the host's rectangles, small numbers) are
// mixed in so that actions reach their canvas and get past their first checks.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace ixfuzz {

class HostileValues {
public:
    // `dataDir`: a folder holding `malformed/` (a copy of the tests' malformed files, as
    // actions may write to any name they get); `workDir`: a scratch folder the fuzzer may
    // write pictures into.
    HostileValues(const std::string& dataDir, const std::string& workDir, std::vector<std::string> canvasNames);

    // A text for parameter `index` of type `type` (1 text, 5 file name, 6 variable).
    std::string Pick(std::mt19937_64& random, int index, int type) const;
    // A canvas name: mostly one the host knows.
    std::string CanvasName(std::mt19937_64& random) const;
    // Any text of the dictionary.
    std::string AnyText(std::mt19937_64& random) const;
    std::string FileName(std::mt19937_64& random) const;

private:
    std::vector<std::string> texts_;
    std::vector<std::string> numbers_;
    std::vector<std::string> files_;
    std::vector<std::string> canvasNames_;
};

} // namespace ixfuzz
