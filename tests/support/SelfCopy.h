// SelfCopy: runs a copy of the test program itself as a child process.
//
// Some behaviour happens only once per process (the plug-in reads files that lie beside
// its program when it is loaded). A test places those files beside a copy of its own
// executable in a folder of its own, runs the copy with extra environment variables (the
// copy sees them and plays the probe's part), and reads what the probe wrote.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace ixtest {

// Copies this program to `program` unless it is there already, runs it with this
// process's environment plus `extra` ("NAME=value" each) and waits. True when the copy
// started and exited with status 0.
inline bool RunSelfCopy(const std::filesystem::path& program, const std::vector<std::string>& extra)
{
    if (!std::filesystem::exists(program)) {
        std::filesystem::copy_file(std::filesystem::read_symlink("/proc/self/exe"), program);
    }
    std::vector<std::string> variables;
    for (char** e = environ; *e; ++e) variables.emplace_back(*e);
    variables.insert(variables.end(), extra.begin(), extra.end());
    std::vector<char*> envp;
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string programText = program.string();
    char* argv[] = {programText.data(), nullptr};

    pid_t child = 0;
    if (posix_spawn(&child, programText.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return false;
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace ixtest
