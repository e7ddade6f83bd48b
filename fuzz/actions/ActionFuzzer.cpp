// The action fuzzer: drives libixcanvas.so through the eight entry points and the
// headless window system as a hostile host would, and fails on any crash, sanitizer
// report, step that hangs, or memory growth over the run.
//
//   ixfuzz_actions [--seed N] [--seeds K] [--steps N] [--seconds S] [--step-limit-ms M]
//                  [--max-growth-mb G] [--data DIR] [--verbose]
//
// Every step is drawn from the seed: an action with parameters from the hostile
// dictionary, a design-time edit whose dialog gets random answers, a mouse gesture
// with any button, a host control message, a paint, hostile clipboard contents, a
// canvas created, deleted or all closed, a host rectangle resized or destroyed. Host
// callbacks and modal loops run nested steps. The same seed and step count replay the
// same run; a finding prints the seed and the step to replay.
#include "FuzzHost.h"
#include "HostileValues.h"
#include "Watchdog.h"

#include <ixcanvas/headless.h>
#include <ixcanvas/plugin.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace ixfuzz {

namespace {

struct Options {
    std::uint64_t seed = 1;
    int seeds = 1;
    std::uint64_t steps = 2000;
    double seconds = 0; // 0: no time bound
    int stepLimitMs = 2000;
    long maxGrowthMb = 0; // 0: not checked
    std::string dataDir = IXFUZZ_TEST_DATA;
    bool verbose = false;
};

std::int64_t ResidentBytes()
{
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<std::int64_t>(resident) * sysconf(_SC_PAGESIZE);
}

// The process's peak resident memory so far (VmHWM), or 0 where the system does not say.
std::int64_t PeakResidentBytes()
{
    long long kib = 0;
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[128];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "VmHWM: %lld kB", &kib) == 1) break;
        std::fclose(f);
    }
    return static_cast<std::int64_t>(kib) * 1024;
}

std::string Shorten(const std::string& text)
{
    std::string out = text.size() > 40 ? text.substr(0, 40) + "...(" + std::to_string(text.size()) + ")" : text;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 32) c = '?';
    return out;
}

class Fuzzer {
public:
    Fuzzer(const Options& options, std::uint64_t seed, const std::string& workDir)
        : options_(options), random_(seed),
          values_(workDir, workDir, {"Rect1", "Rect2", "\xD5\xEE\xEB\xF1\xF2", "rect1"}), host_(random_, values_),
          watchdog_(std::chrono::milliseconds(options.stepLimitMs), seed), seed_(seed)
    {
        host_.nested = [this] { Step(); };
        for (const auto& [id, info] : host_.Actions()) ids_.push_back(id);
        // Files of every kind to load: the kept malformed ones and a few real pictures.
        for (const auto& entry : std::filesystem::directory_iterator(workDir + "/malformed"))
            if (entry.path().extension() != ".py") malformed_.push_back(entry.path().string());
        std::sort(malformed_.begin(), malformed_.end());
    }

    // Runs until the step count or the time is reached; returns the steps made.
    std::uint64_t Run()
    {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 3; ++i) Create();
        std::int64_t baseline = 0;
        for (step_ = 0; step_ < options_.steps; ++step_) {
            if (options_.seconds > 0 &&
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > options_.seconds)
                break;
            Step();
            if (step_ % 500 == 499) {
                // A checkpoint: everything the run made is released; what stays is growth.
                qlMessage(2, 0, 0);
                ixh_clipboard_clear();
                const std::int64_t now = ResidentBytes();
                for (int i = 0; i < 3; ++i) Create();
                if (baseline == 0) baseline = now;
                firstResident_ = baseline;
                lastResident_ = now;
                if (options_.maxGrowthMb > 0 && now - baseline > options_.maxGrowthMb * (std::int64_t{1} << 20)) {
                    std::fprintf(stderr, "action fuzzer: MEMORY GROWTH of %lld MiB by step %llu (seed %llu)\n",
                                 static_cast<long long>((now - baseline) >> 20), static_cast<unsigned long long>(step_),
                                 static_cast<unsigned long long>(seed_));
                    std::exit(4);
                }
            }
        }
        return step_;
    }

    const Watchdog& Dog() const { return watchdog_; }
    std::uint64_t Execs() const { return execs_; }
    // Resident memory at the first and the last checkpoint (every canvas closed).
    std::int64_t FirstResident() const { return firstResident_; }
    std::int64_t LastResident() const { return lastResident_; }
    std::uint64_t Successes() const { return successes_; }
    // The actions that returned True at least once, and those that never did.
    std::size_t ActionsReached() const { return succeeded_.size(); }
    std::string NeverTrue() const
    {
        std::string list;
        for (const std::int32_t id : ids_)
            if (succeeded_.count(id) == 0) list += " " + std::to_string(id);
        return list;
    }

private:
    int Roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    void Begin(std::string description)
    {
        if (options_.verbose)
            std::fprintf(stderr, "[%llu/%d] %s\n", static_cast<unsigned long long>(step_), host_.depth,
                         description.c_str());
        watchdog_.Begin(step_,
                        "step " + std::to_string(step_) + " depth " + std::to_string(host_.depth) + ": " + description);
    }

    void Step()
    {
        const int kind = Roll(100);
        if (kind < 42)
            Exec();
        else if (kind < 50)
            Edit();
        else if (kind < 68)
            Gesture();
        else if (kind < 72)
            Clicks();
        else if (kind < 76)
            HostMessage();
        else if (kind < 84)
            Create();
        else if (kind < 86)
            Delete();
        else if (kind < 88) {
            CloseAll();
            if (Roll(2) == 0) Create();
        } else if (kind < 92)
            Paint();
        else if (kind < 95)
            HostileClipboard();
        else if (kind < 98)
            ResizeRectangle();
        else if (kind < 99)
            DestroyRectangle();
        else
            About();
    }

    std::vector<std::string> Params(const ActionInfo& info)
    {
        std::vector<std::string> params;
        for (std::size_t i = 0; i < info.types.size(); ++i)
            params.push_back(values_.Pick(random_, static_cast<int>(i), info.types[i]));
        return params;
    }

    // Host strings as a host makes them; a few are null, as an absent parameter is.
    bool Call(bool edit, std::int32_t id, std::vector<std::string> params)
    {
        std::string description = std::string(edit ? "edit " : "exec ") + std::to_string(id);
        for (const auto& p : params) description += " [" + Shorten(p) + "]";
        Begin(description);
        std::vector<char*> strings;
        for (const std::string& p : params) {
            if (Roll(40) == 0) {
                strings.push_back(nullptr);
                continue;
            }
            char* block = static_cast<char*>(std::malloc(p.size() + 1));
            std::memcpy(block, p.c_str(), p.size() + 1);
            strings.push_back(block);
        }
        strings.push_back(nullptr);
        const bool result = (edit ? qlEditAction(id, strings.data()) : qlExecAction(id, strings.data())) != 0;
        for (char* s : strings) std::free(s); // an editor may have replaced them: free what is there now
        return result;
    }

    std::int32_t PickId()
    {
        if (Roll(50) == 0) {
            static const std::int32_t kOdd[] = {0, -1, 112, 1000, -2147483647 - 1, 2147483647};
            return kOdd[Roll(6)];
        }
        return ids_.empty() ? 1 : ids_[static_cast<std::size_t>(Roll(static_cast<int>(ids_.size())))];
    }

    ActionInfo InfoOf(std::int32_t id)
    {
        const auto found = host_.Actions().find(id);
        return found == host_.Actions().end() ? ActionInfo{id, {1}} : found->second;
    }

    void Exec()
    {
        const std::int32_t id = PickId();
        ++execs_;
        if (Call(false, id, Params(InfoOf(id)))) {
            ++successes_;
            succeeded_.insert(id);
        }
    }

    void Edit()
    {
        const std::int32_t id = PickId();
        Call(true, id, Params(InfoOf(id)));
    }

    ixh_window SomeCanvasWindow()
    {
        const auto& names = host_.RectangleNames();
        const ixh_window rect = host_.Rectangle(names[static_cast<std::size_t>(Roll(static_cast<int>(names.size())))]);
        const int n = ixh_window_child_count(rect);
        if (n <= 0) return rect;
        return ixh_window_child(rect, Roll(n));
    }

    int Coordinate()
    {
        static const int kOdd[] = {-1, -100000, 100000, 2147483647, -2147483647 - 1, 0};
        return Roll(10) == 0 ? kOdd[Roll(6)] : Roll(260) - 30;
    }

    void Gesture()
    {
        const ixh_window w = SomeCanvasWindow();
        const int button = Roll(3);
        Begin("gesture on " + std::to_string(w) + " button " + std::to_string(button));
        if (Roll(10) != 0) ixh_mouse_down(w, button, Coordinate(), Coordinate());
        for (int moves = Roll(8); moves > 0; --moves) {
            ixh_mouse_move(w, Coordinate(), Coordinate());
            host_.MaybeNested(2);
        }
        if (Roll(10) != 0) ixh_mouse_up(w, Roll(6) == 0 ? Roll(3) : button, Coordinate(), Coordinate());
    }

    void Clicks()
    {
        const ixh_window w = SomeCanvasWindow();
        Begin("clicks on " + std::to_string(w));
        if (Roll(2))
            ixh_mouse_click(w, Roll(3), Coordinate(), Coordinate());
        else
            ixh_mouse_double_click(w, Coordinate(), Coordinate());
    }

    void HostMessage()
    {
        const ixh_window w = SomeCanvasWindow();
        const int code = Roll(12) - 1;
        Begin("message 1274 code " + std::to_string(code) + " to " + std::to_string(w));
        ixh_dc dc = 0;
        if (code == 5 && Roll(4) != 0) dc = ixh_dc_create(Roll(300), Roll(300));
        std::int64_t result = 0;
        ixh_window_send_message(w, 1274, static_cast<std::uint64_t>(code), static_cast<std::int64_t>(dc), &result);
        if (dc != 0) ixh_dc_destroy(dc);
    }

    void Create()
    {
        if (Roll(3) == 0) host_.ResetRectangles();
        const std::string name =
            Roll(10) != 0 ? host_.RectangleNames()[static_cast<std::size_t>(Roll(3))] : values_.CanvasName(random_);
        Call(false, 1, {name});
        // Most canvases get a picture at once, so that the next actions have pixels.
        if (Roll(4) != 0)
            Call(false, 3, {name, std::to_string(Roll(120) + 1), std::to_string(Roll(90) + 1), Roll(2) ? "" : "10"});
        if (Roll(4) == 0 && !malformed_.empty())
            Call(false, 108,
                 {values_.CanvasName(random_),
                  malformed_[static_cast<std::size_t>(Roll(static_cast<int>(malformed_.size())))]});
    }

    void Delete() { Call(false, 2, {values_.CanvasName(random_)}); }

    void CloseAll()
    {
        Begin("qlMessage " + std::to_string(Roll(4) == 0 ? 1 : 2));
        qlMessage(2, 0, 0);
    }

    void Paint()
    {
        const ixh_window w = SomeCanvasWindow();
        Begin("paint " + std::to_string(w));
        int width = 0, height = 0;
        if (!ixh_window_client_size(w, &width, &height) || width <= 0 || height <= 0) return;
        std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        ixh_window_render_rgba(w, rgba.data(), rgba.size());
    }

    void HostileClipboard()
    {
        static const char* const kFormats[] = {"CF_DIB",  "CF_DIBV5",        "PNG", "CF_BITMAP", "CF_ENHMETAFILE",
                                               "CF_TEXT", "ixCanvas Picture"};
        const char* format = kFormats[Roll(7)];
        Begin(std::string("clipboard ") + format);
        if (Roll(8) == 0) {
            ixh_clipboard_set_available(Roll(3) != 0);
            return;
        }
        std::vector<unsigned char> bytes;
        if (Roll(2) == 0 && !malformed_.empty()) {
            std::ifstream in(malformed_[static_cast<std::size_t>(Roll(static_cast<int>(malformed_.size())))],
                             std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
            if (Roll(2) == 0 && bytes.size() > 14)
                bytes.erase(bytes.begin(), bytes.begin() + 14); // a DIB has no file header
        } else {
            bytes.resize(static_cast<std::size_t>(Roll(200)));
            for (auto& b : bytes) b = static_cast<unsigned char>(Roll(4) == 0 ? 0xFF : Roll(256));
        }
        ixh_clipboard_set(format, bytes.data(), bytes.size());
    }

    void ResizeRectangle()
    {
        const std::string& name = host_.RectangleNames()[static_cast<std::size_t>(Roll(3))];
        const int width = Roll(6) == 0 ? 0 : Roll(400), height = Roll(6) == 0 ? 0 : Roll(300);
        Begin("resize " + Shorten(name) + " to " + std::to_string(width) + " x " + std::to_string(height));
        ixh_window_set_bounds(host_.Rectangle(name), 0, 0, width, height);
        // The host tells the canvas (control message code 4: resize to the rectangle).
        const ixh_window canvas = SomeCanvasWindow();
        std::int64_t result = 0;
        ixh_window_send_message(canvas, 1274, 4, 0, &result);
    }

    void DestroyRectangle()
    {
        // The host closes a page: its rectangles' windows go, canvases and all.
        const std::string& name = host_.RectangleNames()[static_cast<std::size_t>(Roll(3))];
        Begin("destroy rectangle " + Shorten(name));
        host_.DestroyRectangle(name);
    }

    void About()
    {
        Begin("about");
        qlAbout();
    }

    const Options& options_;
    std::mt19937_64 random_;
    HostileValues values_;
    FuzzHost host_;
    Watchdog watchdog_;
    std::uint64_t seed_;
    std::uint64_t step_ = 0;
    std::int64_t firstResident_ = 0;
    std::int64_t lastResident_ = 0;
    std::vector<std::int32_t> ids_;
    std::vector<std::string> malformed_;
    std::uint64_t execs_ = 0, successes_ = 0;
    std::set<std::int32_t> succeeded_;
};

Options Parse(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--seed")
            o.seed = std::stoull(next());
        else if (a == "--seeds")
            o.seeds = std::stoi(next());
        else if (a == "--steps")
            o.steps = std::stoull(next());
        else if (a == "--seconds")
            o.seconds = std::stod(next());
        else if (a == "--step-limit-ms")
            o.stepLimitMs = std::stoi(next());
        else if (a == "--max-growth-mb")
            o.maxGrowthMb = std::stol(next());
        else if (a == "--data")
            o.dataDir = next();
        else if (a == "--verbose")
            o.verbose = true;
        else {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            std::exit(2);
        }
    }
    return o;
}

} // namespace

} // namespace ixfuzz

int main(int argc, char** argv)
{
    using namespace ixfuzz;
    const Options options = Parse(argc, argv);
    char pattern[] = "/tmp/ixfuzz-XXXXXX";
    const char* work = mkdtemp(pattern);
    if (work == nullptr) return 2;
    // The actions save pictures wherever a file name points, and the dictionary's file
    // names include the kept malformed files: the fuzzer works on copies of them, never
    // on the source tree.
    std::error_code copied;
    std::filesystem::copy(options.dataDir + "/malformed", std::string(work) + "/malformed", copied);
    if (copied) {
        std::fprintf(stderr, "cannot copy %s/malformed: %s\n", options.dataDir.c_str(), copied.message().c_str());
        return 2;
    }
    // Any text may reach an action as a file name: relative ones land in the scratch folder.
    if (chdir(work) != 0) return 2;
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < options.seeds; ++k) {
        const std::uint64_t seed = options.seed + static_cast<std::uint64_t>(k);
        Options one = options;
        if (options.seconds > 0) one.seconds = options.seconds / options.seeds;
        const auto begun = std::chrono::steady_clock::now();
        std::uint64_t steps = 0;
        {
            Fuzzer fuzzer(one, seed, work);
            steps = fuzzer.Run();
            std::printf(
                "seed %llu: %llu steps, %llu actions (%llu True, %zu ids True) in %.1f s; longest step %lld ms: %s\n",
                static_cast<unsigned long long>(seed), static_cast<unsigned long long>(steps),
                static_cast<unsigned long long>(fuzzer.Execs()), static_cast<unsigned long long>(fuzzer.Successes()),
                fuzzer.ActionsReached(),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count(),
                static_cast<long long>(fuzzer.Dog().Longest().count()), fuzzer.Dog().LongestDescription().c_str());
            std::printf("seed %llu: resident %lld MiB at the first checkpoint, %lld MiB at the last; peak %lld MiB\n",
                        static_cast<unsigned long long>(seed), static_cast<long long>(fuzzer.FirstResident() >> 20),
                        static_cast<long long>(fuzzer.LastResident() >> 20),
                        static_cast<long long>(PeakResidentBytes() >> 20));
            if (options.verbose) std::printf("never True:%s\n", fuzzer.NeverTrue().c_str());
            std::fflush(stdout);
        }
    }
    std::error_code error;
    std::filesystem::remove_all(work, error);
    std::printf("action fuzzer: %d seed(s) from %llu, no findings, %.1f s\n", options.seeds,
                static_cast<unsigned long long>(options.seed),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return 0;
}
