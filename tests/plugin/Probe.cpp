/*
 * Implements ProbeFolder and the probe mode of the test executable. A ProbeFolder owns a fresh
 * temporary folder; Run copies the executable into it as ixprobe and starts the copy with two
 * environment variables. In that child, the static initialiser kProbeMode sees the variables
 * before main, calls qlRegisterPlugIn the requested number of times with recording callbacks,
 * writes the serialised registrations to the output file and exits at once. The parent then reads
 * and deserialises that file.
 */
#include "plugin/Probe.h"

#include "support/SelfCopy.h"

#include <ixcanvas/headless.h>
#include <ixcanvas/plugin.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace ixtest {
namespace {

// Probe mode starts only when both variables are set.
constexpr const char* kProbeOutput = "IX_PLUGIN_PROBE_OUTPUT";
constexpr const char* kProbeRegistrations = "IX_PLUGIN_PROBE_REGISTRATIONS";

// In the child this resolves to the copy inside the probe folder, so the folder used below is the
// probe's own.
std::filesystem::path SelfPath() { return std::filesystem::read_symlink("/proc/self/exe"); }

// Probe mode: runs before GoogleTest's main when the variables are set, then leaves.
void RunProbeAndExit(const char* output, int count)
{
    const std::filesystem::path folder = SelfPath().parent_path();
    std::vector<Registration> registrations(static_cast<std::size_t>(count));
    ixh_set_message_box_driver(&RecordMessageBox, nullptr);
    for (int k = 1; k <= count; ++k) {
        const std::filesystem::path step = folder / ("step" + std::to_string(k) + ".loc");
        std::error_code error;
        // The error_code overload of exists lets a failed check count as absent; rename replaces
        // ixCanvas.loc before registration k.
        if (std::filesystem::exists(step, error)) std::filesystem::rename(step, folder / "ixCanvas.loc");
        // The recording callbacks fill the registration this points at; it is reset to null once
        // the call returns.
        CurrentRegistration() = &registrations[static_cast<std::size_t>(k - 1)];
        qlRegisterPlugIn(&RecordAddAction, nullptr, nullptr, nullptr);
        CurrentRegistration() = nullptr;
    }
    // The temporary stream is destroyed, and the file closed, at the end of this statement, before
    // the flush and the exit.
    std::ofstream(output, std::ios::binary) << Serialize(registrations);
    std::fflush(nullptr);
    // _exit skips static destructors and never reaches GoogleTest's main, so the child runs no
    // tests.
    _exit(0);
}

// Runs during static initialisation. In an ordinary test process the variables are absent and it
// only yields false; a non-numeric count gives std::atoi's 0, and with it no registrations.
const bool kProbeMode = [] {
    const char* output = std::getenv(kProbeOutput);
    const char* count = std::getenv(kProbeRegistrations);
    if (output && count) RunProbeAndExit(output, std::atoi(count));
    return false;
}();

// The process id separates processes, and this counter separates the folders of one process.
std::atomic<int> folderCounter{0};

} // namespace

ProbeFolder::ProbeFolder()
{
    folder_ = std::filesystem::temp_directory_path() /
              ("ixplugin-probe-" + std::to_string(getpid()) + "-" + std::to_string(folderCounter++));
    // Clears anything left by an earlier process that had the same id.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
}

ProbeFolder::~ProbeFolder()
{
    std::error_code error;
    // The error_code overload keeps the destructor from throwing.
    std::filesystem::remove_all(folder_, error);
}

void ProbeFolder::Write(const std::string& name, const std::string& bytes) const
{
    // Binary mode writes the bytes unchanged, with no line-ending translation.
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
}

std::vector<Registration> ProbeFolder::Run(int registrations) const
{
    (void)kProbeMode;
    const std::filesystem::path output = folder_ / "probe-output.txt";
    // Removes a previous run's output, so a probe that writes nothing cannot pass off an old file.
    std::filesystem::remove(output);
    // RunSelfCopy copies the executable only when it is absent, so repeated runs in one folder
    // reuse the copy.
    if (!RunSelfCopy(folder_ / "ixprobe", {std::string(kProbeOutput) + "=" + output.string(),
                                           std::string(kProbeRegistrations) + "=" + std::to_string(registrations)})) {
        // A probe that failed to start or exited with a non-zero status ends the test with an
        // exception.
        throw std::runtime_error("the probe failed");
    }
    std::ifstream in(output, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return Deserialize(text.str());
}

} // namespace ixtest
