/*
 * Formats failure-log lines and appends them to a file that must already exist beside the program.
 * FailureLogPath gives the place; FailureLogWanted and AppendToFailureLog both require it to be a
 * regular file, and the append halves the file with DropOldestHalf once it passes its bound.
 * LogTime supplies the time text that starts each line.
 */
#include "boundary/FailureLog.h"

#include <ctime>
#include <fstream>
#include <iterator>
#include <system_error>

#include "base/Cp1251.h"
#include "base/Guarded.h"
#include "boundary/ProgramFolder.h"

namespace ix::boundary {
namespace {

bool IsRegularFile(const std::filesystem::path& path)
{
    std::error_code error;
    // The error_code overload turns a missing or unreachable file into false instead of an
    // exception.
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// Keeps the newer half of the lines: everything after the first line end at or past the
// middle byte.
void DropOldestHalf(const std::filesystem::path& path)
{
    std::string content;
    {
        std::ifstream in(path, std::ios::binary);
        if (!in) return;
        content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Searching from the middle byte keeps whole lines: for 11 bytes the search starts at byte 5.
    // With no line end past the middle, nothing is kept and the file is emptied.
    const std::size_t cut = content.empty() ? std::string::npos : content.find('\n', (content.size() - 1) / 2);
    const std::string kept = cut == std::string::npos ? std::string() : content.substr(cut + 1);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << kept;
}

} // namespace

std::filesystem::path FailureLogPath()
{
    std::filesystem::path folder = ProgramFolder();
    if (folder.empty()) return {};
    return folder / kFailureLogFileName;
}

bool FailureLogWanted() { return IsRegularFile(FailureLogPath()); }

std::string FailureLogLine(std::string_view time, std::string_view action, const std::vector<std::string>& params,
                           bool note, std::string_view reason)
{
    std::string line(time);
    line += "  ";
    line += action;
    line += '(';
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (i > 0) line += ", ";
        line += '"';
        line += params[i];
        line += '"';
    }
    line += ")  ";
    line += note ? "note" : "FAILED";
    line += "  ";
    line += reason;
    // Parameters travel in Windows-1251; line ends inside them would split the record.
    for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return base::Cp1251ToUtf8(line);
}

void AppendToFailureLog(const std::filesystem::path& path, std::string_view line, std::size_t bound) noexcept
{
    base::Guarded([&] {
        // Checked before each append because opening with ios::app would create the file, and its
        // absence is what switches logging off.
        if (!IsRegularFile(path)) return;
        {
            // The block closes the stream before file_size, so the size counts the line just
            // written.
            std::ofstream out(path, std::ios::binary | std::ios::app);
            if (!out) return;
            out << line << '\n';
        }
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(path, error);
        if (!error && size > bound) DropOldestHalf(path);
    });
}

std::string LogTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    if (localtime_s(&local, &now) != 0) return {};
#else
    if (localtime_r(&now, &local) == nullptr) return {};
#endif
    char buffer[32] = {};
    // strftime returns 0 when the text does not fit, which gives an empty time.
    const std::size_t length = std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    return std::string(buffer, length);
}

} // namespace ix::boundary
