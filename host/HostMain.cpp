/*
 * Runs one script against a plug-in from the command line and turns the outcome into the exit
 * code: 0 when it passed, 1 when expectations failed or threads were left, 2 for a bad command
 * line or a script error. HostMain reads the options, reads the script and converts it from UTF-8
 * to Windows-1251, parses it, then opens the library, resolves its entry points, builds the stage
 * and lets the Player play. The library and everything using it live in an inner scope, so they
 * are destroyed before the optional check for threads left by the plug-in.
 */
#include "host/HostMain.h"

#include "base/Cp1251.h"
#include "host/DynamicLibrary.h"
#include "host/EntryPoints.h"
#include "host/Player.h"
#include "host/ScriptError.h"
#include "host/Stage.h"
#include "host/Text.h"
#include "host/ThreadCount.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <thread>

namespace ix::host {
namespace {

constexpr int kFailedExpectations = 1;
constexpr int kScriptFault = 2;
// 16 << 20 bytes, 16 MiB, the largest script accepted.
constexpr std::uintmax_t kMaxScriptSize = 16u << 20;

// Paths are held as Windows-1251 text; the filesystem gets UTF-16 on Windows and UTF-8 elsewhere,
// and PathText converts back.
std::filesystem::path FilePath(const std::string& cp1251)
{
#ifdef _WIN32
    return std::filesystem::path(base::Cp1251ToUtf16(cp1251));
#else
    return std::filesystem::path(ToUtf8(cp1251));
#endif
}

std::string PathText(const std::filesystem::path& p)
{
#ifdef _WIN32
    return base::Utf16ToCp1251(p.u16string());
#else
    return base::Utf8ToCp1251(p.string());
#endif
}

std::string ReadScript(const std::string& path)
{
    std::error_code ec;
    // The size is checked before reading, so an oversized file is refused without being loaded.
    std::uintmax_t size = std::filesystem::file_size(FilePath(path), ec);
    if (ec) throw ScriptError(0, "cannot read the script " + ToUtf8(path));
    if (size > kMaxScriptSize) throw ScriptError(0, "the script is too large");
    std::ifstream in(FilePath(path), std::ios::binary);
    std::string utf8((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reading to the end sets eof together with fail, so only a failure without eof counts as a
    // read error.
    if (!in && !in.eof()) throw ScriptError(0, "cannot read the script " + ToUtf8(path));
    // A leading UTF-8 byte order mark is dropped so it does not reach the conversion.
    if (utf8.rfind("\xEF\xBB\xBF", 0) == 0) utf8.erase(0, 3);
    std::optional<std::string> text = ScriptTextToCp1251(utf8);
    if (!text) throw ScriptError(0, "the script holds text that is not UTF-8 or has no Windows-1251 form");
    return *text;
}

void Usage()
{
    std::fprintf(stderr, "usage: ixhost [--plugin FILE] [--out DIR] [--verbose] [--check-unload] SCRIPT\n");
}

// After the plug-in is unloaded no thread it started may be left. A thread that has just
// left its work may still be ending (on Windows it releases the module as its last step),
// so the count is given a moment to settle.
bool ThreadsSettleTo(int before)
{
    // A negative count means the threads could not be counted, which fails the check.
    if (before < 0) {
        std::fprintf(stderr, "the threads of the process cannot be counted\n");
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (;;) {
        const int now = ProcessThreadCount();
        // A failed count during the wait simply retries; the loop polls every 10 ms for up to 2 s
        // until the count is at or below the one taken before loading.
        if (now >= 0 && now <= before) return true;
        if (std::chrono::steady_clock::now() >= deadline) {
            std::fprintf(stderr, "%d thread(s) left after the plug-in was unloaded (%d before it was loaded)\n", now,
                         before);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace

int HostMain(const std::vector<std::string>& args)
{
    // Line by line, so that the host's report and the plug-in's effects interleave in logs.
    std::setvbuf(stdout, nullptr, _IOLBF, 1024);
    std::string plugin, out = ".", script;
    bool verbose = false, checkUnload = false;
    // Index 0 is skipped as the program's own name.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A --plugin or --out with no value after it falls to the '-' branch below and prints the
        // usage.
        if ((a == "--plugin" || a == "--out") && i + 1 < args.size()) {
            (a == "--plugin" ? plugin : out) = args[++i];
        } else if (a == "--verbose" || a == "-v") {
            verbose = true;
        } else if (a == "--check-unload") {
            checkUnload = true;
        } else if (!a.empty() && a[0] == '-') {
            Usage();
            return kScriptFault;
        } else if (script.empty()) {
            script = a;
        } else {
            Usage();
            return kScriptFault;
        }
    }
    if (script.empty()) {
        Usage();
        return kScriptFault;
    }
    // Without --plugin, the default plug-in is looked for in the program's own folder.
    if (plugin.empty()) plugin = ProgramFolder() + PathSeparator() + DefaultPluginName();
    // The name is worked out before the try block so that every message, including those in the
    // catch blocks, can start with it.
    std::string name = ToUtf8(PathText(FilePath(script).filename()));
    try {
        Program program = ParseScript(ReadScript(script));
        std::error_code ec;
        std::filesystem::create_directories(FilePath(out), ec);
        if (ec) throw ScriptError(0, "cannot make the folder " + ToUtf8(out));

        PlayOptions options;
        options.scriptName = name;
        std::string dir = PathText(FilePath(script).parent_path());
        // A script given without a folder gets "." as its folder.
        options.scriptDir = dir.empty() ? "." : dir;
        options.outDir = out;
        options.verbose = verbose;

        // Counted before the library is opened, so the unload check compares against the process
        // without the plug-in.
        options.threadsAtLoad = ProcessThreadCount();
        int failures = 0;
        {
            // Ending this scope destroys the player, stage and library before ThreadsSettleTo
            // counts threads.
            std::unique_ptr<DynamicLibrary> library = DynamicLibrary::Open(plugin);
            EntryPoints entryPoints = ResolveEntryPoints(*library);
            std::unique_ptr<Stage> stage = CreateStage(*library);
            Player player(entryPoints, *stage, std::move(program), options);
            failures = player.Play();
        }
        // Threads left behind count as one more failure, so the exit code becomes 1.
        if (checkUnload && !ThreadsSettleTo(options.threadsAtLoad)) ++failures;
        if (failures > 0) {
            std::fprintf(stderr, "%s: %d expectation(s) failed\n", name.c_str(), failures);
            return kFailedExpectations;
        }
        std::printf("%s: passed\n", name.c_str());
        return 0;
    } catch (const ScriptError& e) {
        if (e.line() > 0)
            std::fprintf(stderr, "%s:%d: error: %s\n", name.c_str(), e.line(), e.what());
        else
            std::fprintf(stderr, "%s: error: %s\n", name.c_str(), e.what());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: error: %s\n", name.c_str(), e.what());
    }
    return kScriptFault;
}

} // namespace ix::host
