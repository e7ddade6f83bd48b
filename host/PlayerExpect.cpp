// Expectations: `expect` compares what the plug-in did with what the script says, and
// each mismatch is reported with its line and counted; the play goes on.
#include "host/Player.h"
#include "host/ThreadCount.h"

#include "base/Cp1251.h"
#include "host/HostMain.h"
#include "host/OutputFile.h"
#include "host/ScriptError.h"
#include "host/Words.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace ix::host {
namespace {

// Wraps a script word in double quotes for failure messages, after converting it from CP1251 to
// UTF-8; quotes inside the text are not escaped.
std::string Quote(const std::string& cp1251)
{
    std::string q(1, '"');
    q += ToUtf8(cp1251);
    q += '"';
    return q;
}

// Formats four bytes as decimal "r,g,b,a", so the caller must pass at least four readable bytes;
// for example {255,0,0,255} gives "255,0,0,255".
std::string ColorText(const std::uint8_t* p)
{
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + "," + std::to_string(p[3]);
}

// On Windows the CP1251 text is widened to UTF-16 so that non-ASCII names reach the wide file API;
// elsewhere the path is built from its UTF-8 form.
std::filesystem::path FilePath(const std::string& cp1251)
{
#ifdef _WIN32
    std::u16string wide = base::Cp1251ToUtf16(cp1251);
    return std::filesystem::path(wide);
#else
    return std::filesystem::path(ToUtf8(cp1251));
#endif
}

// The count includes the subject word a[0], so `expect result ok` is two words and passes min 2,
// max 2.
void WantArgs(const std::vector<std::string>& a, std::size_t min, std::size_t max, int line)
{
    if (a.size() < min || a.size() > max)
        throw ScriptError(line, "wrong number of words for `expect " + ToUtf8(a[0]) + "`");
}

// The log's line after its time stamp: the action, its parameters, the kind and the reason.
std::string_view AfterTime(std::string_view line)
{
    constexpr std::size_t kTimeWidth = 21; // "YYYY-MM-DD hh:mm:ss  "
    // A line no longer than the stamp is returned whole rather than as an empty view.
    return line.size() > kTimeWidth ? line.substr(kTimeWidth) : line;
}

} // namespace

// ---- the plug-in's reasons --------------------------------------------------------------

void Player::OpenReasonLog()
{
    // Without verbose output or a script that reads reasons, reasonLog_ stays empty, so
    // ReasonLogSize returns 0 and ReadReasons leaves lastReasons_ empty.
    if (!options_.verbose && !wantReasons_) return;
    // The plug-in writes its log beside the program file, and only into a log that exists.
    std::string path = ProgramFolder() + PathSeparator() + "ixCanvas.log";
    std::error_code ec;
    // An error from the existence check counts as "does not exist", so the host then tries to
    // create the file.
    if (!std::filesystem::exists(FilePath(path), ec)) {
        if (!OpenOutputFile(path)) {
            // Failing to create the log is fatal only when the script reads reasons; with verbose
            // output alone, the reasons are silently not shown.
            if (wantReasons_) throw ScriptError(0, "cannot make the log " + ToUtf8(path) + " to read reasons from");
            return;
        }
        // Records that the host made the file, so CloseReasonLog removes only a log it created and
        // leaves one that was already there.
        madeReasonLog_ = true;
    }
    reasonLog_ = path;
}

void Player::CloseReasonLog() noexcept
{
    // Errors from the removal are swallowed through the error code, which keeps this noexcept;
    // clearing the flag makes a second call do nothing.
    if (!madeReasonLog_) return;
    std::error_code ec;
    std::filesystem::remove(FilePath(reasonLog_), ec);
    madeReasonLog_ = false;
}

std::uintmax_t Player::ReasonLogSize() const
{
    if (reasonLog_.empty()) return 0;
    std::error_code ec;
    std::uintmax_t size = std::filesystem::file_size(FilePath(reasonLog_), ec);
    // Yields 0 both for no log and for a size that cannot be read; ReadReasons compares such a
    // size with its `from` offset.
    return ec ? 0 : size;
}

void Player::ReadReasons(std::uintmax_t from, int line)
{
    lastReasons_.clear();
    if (reasonLog_.empty()) return;
    // Past its bound the plug-in drops the older half: then the last line is the new one.
    const std::uintmax_t size = ReasonLogSize();
    std::ifstream in(FilePath(reasonLog_), std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // When the file is now shorter than `from`, or the text read is shorter, the reasons fall back
    // to the last line: rfind starts one byte before the end to skip a trailing newline, so
    // "a\nb\n" (size 4) finds the newline at index 1 and `from` becomes 2, giving "b\n"; with no
    // earlier newline, the whole text is taken.
    if (size < from || from > all.size()) {
        std::size_t start = all.empty() ? 0 : all.rfind('\n', all.size() - 2);
        from = start == std::string::npos || all.empty() ? 0 : start + 1;
    }
    // lastReasons_ keeps the raw lines, time stamps included; `expect reason` searches this raw
    // text.
    lastReasons_ = all.substr(static_cast<std::size_t>(from));
    if (!options_.verbose) return;
    std::size_t begin = 0;
    // Each line is printed with its stamp cut off; a final newline ends the loop because `begin`
    // then reaches the size, while empty lines in the middle print as empty.
    while (begin < lastReasons_.size()) {
        std::size_t end = lastReasons_.find('\n', begin);
        if (end == std::string::npos) end = lastReasons_.size();
        std::string_view text = AfterTime(std::string_view(lastReasons_).substr(begin, end - begin));
        // %.*s with an explicit length because the string_view is not null-terminated.
        std::printf("%s:%d:   %.*s\n", options_.scriptName.c_str(), line, static_cast<int>(text.size()), text.data());
        begin = end + 1;
    }
}

void Player::DoExpect(const Statement& s, const Args& a)
{
    // a[0] picks the check; a mismatch goes to Fail, while a malformed statement or a missing
    // precondition (no action yet, no message sent) throws ScriptError instead.
    const std::string& what = a[0];
    const int line = s.line;
    if (SameName(what, "result")) {
        WantArgs(a, 2, 2, line);
        if (lastResult_.empty()) throw ScriptError(line, "no action has run yet");
        // SameName ignores ASCII case, so a result of "OK" matches the word `ok`.
        if (!SameName(lastResult_, a[1])) Fail(line, "the result is " + lastResult_ + ", expected " + ToUtf8(a[1]));
    } else if (SameName(what, "reason")) {
        WantArgs(a, 2, 2, line);
        if (lastResult_.empty()) throw ScriptError(line, "no action has run yet");
        if (lastReasons_.empty())
            Fail(line, "the last action left no reason, expected one with " + Quote(a[1]));
        else if (lastReasons_.find(ToUtf8(a[1])) == std::string::npos)
            Fail(line, "the reason is \"" + lastReasons_.substr(0, lastReasons_.find_last_not_of('\n') + 1) +
                           "\", expected it to hold " + Quote(a[1]));
    } else if (SameName(what, "workers")) {
        // `expect workers running`: the plug-in's worker threads are running, the process
        // has more threads than before the plug-in was loaded.
        WantArgs(a, 2, 2, line);
        if (!SameName(a[1], "running")) throw ScriptError(line, "the form is `expect workers running`");
        const int now = ProcessThreadCount();
        // ProcessThreadCount gives -1 when the system does not tell, and threadsAtLoad is negative
        // when it could not be counted; either makes the check impossible, which is a script
        // error.
        if (options_.threadsAtLoad < 0 || now < 0)
            throw ScriptError(line, "the threads of the process cannot be counted");
        // Only a strict increase passes: the same count as at load is a mismatch.
        if (now <= options_.threadsAtLoad)
            Fail(line, "the process has " + std::to_string(now) + " threads, as many as before the plug-in was loaded");
    } else if (SameName(what, "answer")) {
        WantArgs(a, 2, 2, line);
        if (!lastAnswer_) throw ScriptError(line, "no control message has been sent yet");
        // Compared as exact decimal text, so "05" or "+5" in the script never matches an answer of
        // 5.
        if (std::to_string(*lastAnswer_) != a[1])
            Fail(line, "the control message answered " + std::to_string(*lastAnswer_) + ", expected " + ToUtf8(a[1]));
    } else if (SameName(what, "var")) {
        WantArgs(a, 3, 3, line);
        std::optional<std::string> v = variables_.Get(a[1]);
        // An unset variable and a wrong value give different messages; the value comparison is
        // exact and case-sensitive on the CP1251 bytes.
        if (!v)
            Fail(line, "variable " + ToUtf8(a[1]) + " is not set, expected " + Quote(a[2]));
        else if (*v != a[2])
            Fail(line, "variable " + ToUtf8(a[1]) + " is " + Quote(*v) + ", expected " + Quote(a[2]));
    } else if (SameName(what, "unset")) {
        WantArgs(a, 2, 2, line);
        if (std::optional<std::string> v = variables_.Get(a[1]))
            Fail(line, "variable " + ToUtf8(a[1]) + " is " + Quote(*v) + ", expected it not to be set");
    } else if (SameName(what, "sets")) {
        WantArgs(a, 3, 3, line);
        // The expected count is limited to 0..INT32_MAX; SetCount supplies how many times the
        // variable was assigned.
        int n = ReadInt(a[2], line, 0, INT32_MAX), got = variables_.SetCount(a[1]);
        if (got != n)
            Fail(line, "variable " + ToUtf8(a[1]) + " was set " + std::to_string(got) + " times, expected " + a[2]);
    } else if (SameName(what, "param")) {
        WantArgs(a, 3, 3, line);
        // Parameters are numbered from 1, between 1 and 64; a number past the last edit's
        // parameter count is a script error, not a mismatch.
        int n = ReadInt(a[1], line, 1, 64);
        if (static_cast<std::size_t>(n) > lastParams_.size())
            throw ScriptError(line, "the last edit had " + std::to_string(lastParams_.size()) + " parameters");
        if (lastParams_[n - 1] != a[2])
            Fail(line, "parameter " + a[1] + " is " + Quote(lastParams_[n - 1]) + ", expected " + Quote(a[2]));
    } else if (SameName(what, "pixel")) {
        WantArgs(a, 4, 5, line);
        Object& o = FindObject(a[1], line);
        Point p = ReadPoint(a[2], line);
        std::array<std::uint8_t, 4> want = ReadColor(a[3], line);
        // The tolerance applies to each channel, alpha included: wanting 255,0,0 (alpha 255) with
        // tolerance 2, a pixel of 253,1,0,255 passes and one of 252,0,0,255 fails.
        int tolerance = a.size() > 4 ? ReadInt(a[4], line, 0, 255) : 0;
        RgbaImage image = CaptureObject(o, line);
        if (!image.Contains(p.x, p.y)) throw ScriptError(line, "the point lies outside " + ToUtf8(a[1]));
        const std::uint8_t* got = image.Pixel(p.x, p.y);
        bool same = true;
        // The bytes promote to int before subtracting, so std::abs sees a signed difference.
        for (int i = 0; i < 4; ++i) same = same && std::abs(got[i] - want[i]) <= tolerance;
        if (!same)
            Fail(line, "pixel " + a[2] + " of " + ToUtf8(a[1]) + " is " + ColorText(got) + ", expected " +
                           ColorText(want.data()));
    } else if (SameName(what, "coverage")) {
        WantArgs(a, 4, 5, line);
        Object& o = FindObject(a[1], line);
        std::array<std::uint8_t, 4> want = ReadColor(a[2], line);
        long long min = ReadInt(a[3], line, 0, INT32_MAX);
        // Pixels must match all four channels exactly, with no tolerance; without a fifth word the
        // upper bound is INT32_MAX, so `expect coverage box 0,0,255 100` passes with 100 or more
        // blue pixels.
        long long max = a.size() > 4 ? ReadInt(a[4], line, 0, INT32_MAX) : INT32_MAX;
        RgbaImage image = CaptureObject(o, line);
        long long count = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (std::equal(want.begin(), want.end(), image.Pixel(x, y))) ++count;
        if (count < min || count > max)
            Fail(line, ToUtf8(a[1]) + " has " + std::to_string(count) + " pixels of " + ColorText(want.data()) +
                           ", expected " + std::to_string(min) +
                           (a.size() > 4 ? " to " + std::to_string(max) : " or more"));
    } else if (SameName(what, "file") || SameName(what, "nofile")) {
        WantArgs(a, 2, 2, line);
        std::error_code ec;
        // `file` requires a regular file of more than 0 bytes, and an error from either query
        // makes it absent; `nofile` fails on any entry of that name, including a directory or an
        // empty file.
        bool present =
            std::filesystem::is_regular_file(FilePath(a[1]), ec) && std::filesystem::file_size(FilePath(a[1]), ec) > 0;
        if (SameName(what, "file") && !present) Fail(line, "file " + ToUtf8(a[1]) + " is missing or empty");
        if (SameName(what, "nofile") && std::filesystem::exists(FilePath(a[1]), ec))
            Fail(line, "file " + ToUtf8(a[1]) + " exists");
    } else if (SameName(what, "ran")) {
        WantArgs(a, 3, 3, line);
        int n = ReadInt(a[2], line, 0, INT32_MAX);
        auto it = subroutineRuns_.find(a[1]);
        // A subroutine that never ran has no entry and counts as 0 runs.
        int got = it == subroutineRuns_.end() ? 0 : it->second;
        if (got != n)
            Fail(line, "subroutine " + ToUtf8(a[1]) + " ran " + std::to_string(got) + " times, expected " + a[2]);
    } else if (SameName(what, "canvas")) {
        WantArgs(a, 3, 3, line);
        bool want = ReadFlag(a[2], line);
        // CanvasWindow returns 0 when the object's window has no child, which reads as "no
        // canvas".
        bool got = stage_.CanvasWindow(FindObject(a[1], line).window) != 0;
        if (got != want) Fail(line, ToUtf8(a[1]) + (got ? " holds a canvas" : " holds no canvas"));
    } else if (SameName(what, "enabled")) {
        WantArgs(a, 3, 3, line);
        bool want = ReadFlag(a[2], line);
        WindowId canvas = stage_.CanvasWindow(FindObject(a[1], line).window);
        // A missing canvas is reported as a mismatch here rather than thrown, so the play goes on.
        if (!canvas)
            Fail(line, ToUtf8(a[1]) + " holds no canvas");
        else if (stage_.IsEnabled(canvas) != want)
            Fail(line, "the canvas of " + ToUtf8(a[1]) + (want ? " is disabled" : " is enabled"));
    } else if (SameName(what, "message")) {
        WantArgs(a, 2, 2, line);
        // Only the most recent message box is compared, exactly; earlier boxes do not count.
        if (answers_.messageTexts.empty())
            Fail(line, "no message box was shown");
        else if (answers_.messageTexts.back() != a[1])
            Fail(line,
                 "the last message box said " + Quote(answers_.messageTexts.back()) + ", expected " + Quote(a[1]));
    } else if (SameName(what, "messages")) {
        WantArgs(a, 2, 2, line);
        int n = ReadInt(a[1], line, 0, INT32_MAX);
        // The number of message boxes shown since answers_ began collecting them.
        if (static_cast<int>(answers_.messageTexts.size()) != n)
            Fail(line, std::to_string(answers_.messageTexts.size()) + " message boxes were shown, expected " + a[1]);
    } else {
        // An unknown subject word is a script error, not a mismatch.
        throw ScriptError(line, "nothing to expect called " + ToUtf8(what));
    }
}

} // namespace ix::host
