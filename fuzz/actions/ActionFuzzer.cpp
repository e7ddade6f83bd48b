// The action fuzzer: drives the plug-in through the eight entry points and the window
// system as a hostile host would, and fails on any crash, sanitizer report, step that
// hangs, or growth of memory (or, on Windows, of GDI and USER objects and handles) over
// the run. On Linux it drives libixcanvas.so and its headless window system; on Windows
// it loads ixCanvas.qlp as a host does, with real windows and the system's dialogs and
// clipboard (see Stage.h).
//
//   ixfuzz_actions [--seed N] [--seeds K] [--steps N] [--seconds S] [--step-limit-ms M]
//                  [--max-growth-mb G] [--max-object-growth N] [--checkpoint N]
//                  [--data DIR] [--plugin FILE] [--verbose]
//
// Every step is drawn from the seed: an action with parameters from the hostile
// dictionary, a design-time edit whose dialog gets random answers, a mouse gesture
// with any button, a host control message, a paint, hostile clipboard contents, a
// canvas created, deleted or all closed, a host rectangle resized or destroyed. Host
// callbacks and modal loops run nested steps. The same seed and step count replay the
// same run; a finding prints the seed and the step to replay. Exit codes: 3 a hang, 4
// growth, 5 a crash (Windows; on Linux the sanitizers report crashes).
#include "FuzzHost.h"
#include "HostileValues.h"
#include "Stage.h"
#include "Watchdog.h"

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
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace ixfuzz {

namespace {

struct Options {
    std::uint64_t seed = 1;
    int seeds = 1;
    std::uint64_t steps = 2000;
    double seconds = 0; // 0: no time bound
    int stepLimitMs = 2000;
    long maxGrowthMb = 0;           // 0: not checked
    long maxObjectGrowth = 0;       // window-system objects and handles; 0: not checked
    std::uint64_t checkpoint = 500; // steps between checkpoints
    std::string dataDir = IXFUZZ_TEST_DATA;
    std::string plugin = IXFUZZ_PLUGIN;
    bool verbose = false;
};

// The watchdog of the running seed, which tells a crash report the step.
Watchdog*& CurrentWatchdog()
{
    static Watchdog* watchdog = nullptr;
    return watchdog;
}

std::string DescribeCurrentStep() { return CurrentWatchdog() ? CurrentWatchdog()->Description() : std::string(); }

std::string Shorten(const std::string& text)
{
    std::string out = text.size() > 40 ? text.substr(0, 40) + "...(" + std::to_string(text.size()) + ")" : text;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 32) c = '?';
    return out;
}

class Fuzzer {
public:
    Fuzzer(Stage& stage, const Options& options, std::uint64_t seed, const std::string& workDir)
        : options_(options), stage_(stage), random_(seed),
          values_(workDir, workDir, {"Rect1", "Rect2", "\xD5\xEE\xEB\xF1\xF2", "rect1"}),
          host_(stage, random_, values_), watchdog_(std::chrono::milliseconds(options.stepLimitMs), seed), seed_(seed)
    {
        CurrentWatchdog() = &watchdog_;
        host_.nested = [this] { Step(); };
        for (const auto& [id, info] : host_.Actions()) ids_.push_back(id);
        // Files of every kind to load: the kept malformed ones and a few real pictures.
        for (const auto& entry : std::filesystem::directory_iterator(workDir + "/malformed"))
            if (entry.path().extension() != ".py") malformed_.push_back(entry.path().string());
        std::sort(malformed_.begin(), malformed_.end());
    }
    ~Fuzzer() { CurrentWatchdog() = nullptr; }
    Fuzzer(const Fuzzer&) = delete;
    Fuzzer& operator=(const Fuzzer&) = delete;

    // Runs until the step count or the time is reached; returns the steps made.
    std::uint64_t Run()
    {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 3; ++i) Create();
        for (step_ = 0; step_ < options_.steps; ++step_) {
            if (options_.seconds > 0 &&
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > options_.seconds)
                break;
            Step();
            if (step_ % options_.checkpoint == options_.checkpoint - 1) Checkpoint();
        }
        return step_;
    }

    const Watchdog& Dog() const { return watchdog_; }
    // Readings at the first and the last checkpoint (every canvas closed).
    const MemoryReading& First() const { return first_; }
    const MemoryReading& Last() const { return last_; }
    std::uint64_t Execs() const { return execs_; }
    std::uint64_t Successes() const { return successes_; }
    // The actions that returned True at least once, and those that never did.
    std::size_t ActionsReached() const { return succeeded_.size(); }
    std::string NeverTrue() const
    {
        std::string list;
        for (const std::int32_t id : ids_)
            if (succeeded_.count(id) == 0) list.append(" ").append(std::to_string(id));
        return list;
    }

private:
    int Roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    // Everything the run made is released; what stays is growth, measured from the first
    // checkpoint (the plug-in's one-time set-up is done by then).
    void Checkpoint()
    {
        Begin("checkpoint");
        stage_.Plugin().message(2, 0, 0);
        stage_.SetClipboardAvailable(true);
        stage_.ClearClipboard();
        stage_.Settle();
        const MemoryReading now = stage_.Memory();
        for (int i = 0; i < 3; ++i) Create();
        if (!measured_) first_ = now;
        measured_ = true;
        last_ = now;
        const auto growth = [&](const char* what, std::int64_t first, std::int64_t last, std::int64_t limit) {
            if (limit <= 0 || first < 0 || last < 0 || last - first <= limit) return;
            std::fprintf(stderr, "action fuzzer: GROWTH of %s from %lld to %lld by step %llu (seed %llu)\n", what,
                         static_cast<long long>(first), static_cast<long long>(last),
                         static_cast<unsigned long long>(step_), static_cast<unsigned long long>(seed_));
            EndProcess(4);
        };
        growth("resident bytes", first_.resident, now.resident, options_.maxGrowthMb * (std::int64_t{1} << 20));
        growth("GDI and USER objects", first_.guiObjects, now.guiObjects, options_.maxObjectGrowth);
        growth("handles", first_.handles, now.handles, options_.maxObjectGrowth);
        growth("windows", first_.windows, now.windows, options_.maxObjectGrowth);
    }

    void Begin(std::string description)
    {
        if (options_.verbose)
            std::fprintf(stderr, "[%llu/%d %lld ms] %s\n", static_cast<unsigned long long>(step_), host_.depth,
                         static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                    std::chrono::steady_clock::now() - begun_)
                                                    .count()),
                         description.c_str());
        watchdog_.Begin(step_,
                        "step " + std::to_string(step_) + " depth " + std::to_string(host_.depth) + ": " + description);
    }

    void Step()
    {
        StepOfKind(Roll(100));
        stage_.Settle();
    }

    void StepOfKind(int kind)
    {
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
        for (const std::string& p : params) strings.push_back(Roll(40) == 0 ? nullptr : NewHostString(p));
        strings.push_back(nullptr);
        const ix::host::EntryPoints& plugin = stage_.Plugin();
        const bool result = (edit ? plugin.editAction(id, strings.data()) : plugin.execAction(id, strings.data())) != 0;
        for (char* s : strings) FreeHostString(s); // an editor may have replaced them: free what is there now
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

    Window SomeCanvasWindow()
    {
        const auto& names = host_.RectangleNames();
        const Window rect = host_.Rectangle(names[static_cast<std::size_t>(Roll(static_cast<int>(names.size())))]);
        const std::vector<Window> children = stage_.Children(rect);
        if (children.empty()) return rect;
        return children[static_cast<std::size_t>(Roll(static_cast<int>(children.size())))];
    }

    int Coordinate()
    {
        static const int kOdd[] = {-1, -100000, 100000, 2147483647, -2147483647 - 1, 0};
        return Roll(10) == 0 ? kOdd[Roll(6)] : Roll(260) - 30;
    }

    void Gesture()
    {
        const Window w = SomeCanvasWindow();
        const int button = Roll(3);
        Begin("gesture on " + std::to_string(w) + " button " + std::to_string(button));
        if (Roll(10) != 0) stage_.MouseDown(w, button, Coordinate(), Coordinate());
        for (int moves = Roll(8); moves > 0; --moves) {
            if (Roll(8) == 0)
                stage_.Wheel(w, Coordinate(), Coordinate(), (Roll(7) - 3) * 120 + (Roll(4) == 0 ? Roll(240) : 0),
                             Roll(3) == 0, Roll(3) == 0);
            else
                stage_.MouseMove(w, Coordinate(), Coordinate());
            host_.MaybeNested(2);
        }
        if (Roll(10) != 0) stage_.MouseUp(w, Roll(6) == 0 ? Roll(3) : button, Coordinate(), Coordinate());
    }

    void Clicks()
    {
        const Window w = SomeCanvasWindow();
        Begin("clicks on " + std::to_string(w));
        if (Roll(2))
            stage_.Click(w, Roll(3), Coordinate(), Coordinate());
        else
            stage_.DoubleClick(w, Coordinate(), Coordinate());
    }

    void HostMessage()
    {
        const Window w = SomeCanvasWindow();
        const int code = Roll(12) - 1;
        Begin("message 1274 code " + std::to_string(code) + " to " + std::to_string(w));
        const bool dc = code == 5 && Roll(4) != 0;
        const int width = dc ? Roll(300) : 0, height = dc ? Roll(300) : 0;
        stage_.HostControl(w, code, width, height);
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
        stage_.Plugin().message(2, 0, 0);
    }

    void Paint()
    {
        const Window w = SomeCanvasWindow();
        Begin("paint " + std::to_string(w));
        stage_.Paint(w);
    }

    void HostileClipboard()
    {
        static const char* const kFormats[] = {"CF_DIB",  "CF_DIBV5",        "PNG", "CF_BITMAP", "CF_ENHMETAFILE",
                                               "CF_TEXT", "ixCanvas Picture"};
        const char* format = kFormats[Roll(7)];
        Begin(std::string("clipboard ") + format);
        if (Roll(8) == 0) {
            stage_.SetClipboardAvailable(Roll(3) != 0);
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
        stage_.SetClipboard(format, bytes);
    }

    void ResizeRectangle()
    {
        const std::string& name = host_.RectangleNames()[static_cast<std::size_t>(Roll(3))];
        const int width = Roll(6) == 0 ? 0 : Roll(400), height = Roll(6) == 0 ? 0 : Roll(300);
        Begin("resize " + Shorten(name) + " to " + std::to_string(width) + " x " + std::to_string(height));
        if (const Window rect = host_.Rectangle(name); stage_.Exists(rect)) stage_.SetSize(rect, width, height);
        // The host tells the canvas (control message code 4: resize to the rectangle).
        stage_.HostControl(SomeCanvasWindow(), 4, 0, 0);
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
        stage_.Plugin().about();
    }

    const Options& options_;
    Stage& stage_;
    std::mt19937_64 random_;
    HostileValues values_;
    FuzzHost host_;
    Watchdog watchdog_;
    std::uint64_t seed_;
    std::uint64_t step_ = 0;
    const std::chrono::steady_clock::time_point begun_ = std::chrono::steady_clock::now();
    bool measured_ = false;
    MemoryReading first_, last_;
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
        else if (a == "--max-object-growth")
            o.maxObjectGrowth = std::stol(next());
        else if (a == "--checkpoint")
            o.checkpoint = std::max<std::uint64_t>(1, std::stoull(next()));
        else if (a == "--plugin")
            o.plugin = next();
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
    ReportCrashesOf(&DescribeCurrentStep);
    // A fresh scratch folder of its own, under the system's folder for temporary files.
    std::error_code error;
    std::filesystem::path scratch;
    std::random_device entropy;
    for (int attempt = 0; attempt < 100 && scratch.empty(); ++attempt) {
        const auto candidate = std::filesystem::temp_directory_path(error) / ("ixfuzz-" + std::to_string(entropy()));
        if (!error && std::filesystem::create_directory(candidate, error)) scratch = candidate;
    }
    if (scratch.empty()) return 2;
    const std::string work = scratch.string();
    // The actions save pictures wherever a file name points, and the dictionary's file
    // names include the kept malformed files: the fuzzer works on copies of them, never
    // on the source tree.
    std::error_code copied;
    std::filesystem::copy(options.dataDir + "/malformed", work + "/malformed", copied);
    if (copied) {
        std::fprintf(stderr, "cannot copy %s/malformed: %s\n", options.dataDir.c_str(), copied.message().c_str());
        return 2;
    }
    // Any text may reach an action as a file name: relative ones land in the scratch folder.
    std::filesystem::current_path(scratch, error);
    if (error) return 2;
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < options.seeds; ++k) {
        const std::uint64_t seed = options.seed + static_cast<std::uint64_t>(k);
        Options one = options;
        if (options.seconds > 0) one.seconds = options.seconds / options.seeds;
        const auto begun = std::chrono::steady_clock::now();
        std::unique_ptr<Stage> stage;
        try {
            stage = CreateStage(options.plugin);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "action fuzzer: cannot set up: %s\n", e.what());
            return 2;
        }
        {
            Fuzzer fuzzer(*stage, one, seed, work);
            const std::uint64_t steps = fuzzer.Run();
            std::printf(
                "seed %llu: %llu steps, %llu actions (%llu True, %zu ids True) in %.1f s; longest step %lld ms: %s\n",
                static_cast<unsigned long long>(seed), static_cast<unsigned long long>(steps),
                static_cast<unsigned long long>(fuzzer.Execs()), static_cast<unsigned long long>(fuzzer.Successes()),
                fuzzer.ActionsReached(),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count(),
                static_cast<long long>(fuzzer.Dog().Longest().count()), fuzzer.Dog().LongestDescription().c_str());
            std::printf("seed %llu: resident %lld MiB at the first checkpoint, %lld MiB at the last; peak %lld MiB; "
                        "window-system objects %lld -> %lld, handles %lld -> %lld, windows %lld -> %lld "
                        "(-1: not counted)\n",
                        static_cast<unsigned long long>(seed), static_cast<long long>(fuzzer.First().resident >> 20),
                        static_cast<long long>(fuzzer.Last().resident >> 20),
                        static_cast<long long>(stage->Memory().peak >> 20),
                        static_cast<long long>(fuzzer.First().guiObjects),
                        static_cast<long long>(fuzzer.Last().guiObjects),
                        static_cast<long long>(fuzzer.First().handles), static_cast<long long>(fuzzer.Last().handles),
                        static_cast<long long>(fuzzer.First().windows), static_cast<long long>(fuzzer.Last().windows));
            if (options.verbose) std::printf("never True:%s\n", fuzzer.NeverTrue().c_str());
            std::fflush(stdout);
        }
        stage.reset();
    }
    std::filesystem::current_path(scratch.parent_path(), error);
    std::filesystem::remove_all(scratch, error);
    std::printf("action fuzzer: %d seed(s) from %llu, no findings, %.1f s\n", options.seeds,
                static_cast<unsigned long long>(options.seed),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return 0;
}
