#pragma once
// FailureLog: the log an author asks for by putting a file named ixCanvas.log beside the
// host's program file (the folder of ixCanvas.loc). Without that file nothing is written
// anywhere. With it, every failed action appends one line, and so does every action that
// succeeded but changed nothing for a reason the author may not expect (a note).
//
// A line is UTF-8: the local time, the action with its parameters as given, "FAILED" or
// "note", and the reason. The file never grows past kFailureLogBound bytes: past it the
// oldest half of the lines is dropped. A log that cannot be read or written is ignored.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ix::boundary {

inline constexpr std::string_view kFailureLogFileName = "ixCanvas.log";
inline constexpr std::size_t kFailureLogBound = std::size_t{1} << 20;

// The log's place beside the program file; empty when the folder is unknown.
std::filesystem::path FailureLogPath();

// True when the author has put the log file in its place.
bool FailureLogWanted();

// One line, in UTF-8: time, action(params as given), kind, reason. The parameters and
// the reason (which quotes them) are in Windows-1251, as the host hands texts over.
std::string FailureLogLine(std::string_view time, std::string_view action, const std::vector<std::string>& params,
                           bool note, std::string_view reason);

// Appends the line (without its end) to the log at `path`, when that file exists, and
// halves the file past `bound`. Never throws; a failure to write is ignored.
void AppendToFailureLog(const std::filesystem::path& path, std::string_view line,
                        std::size_t bound = kFailureLogBound) noexcept;

// The current local time as "YYYY-MM-DD hh:mm:ss".
std::string LogTime();

} // namespace ix::boundary
