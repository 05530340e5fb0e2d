/*
 * Runs a shell command through a pipe, reads its output to the end and then collects the exit
 * code.
 */
#include "engine/testing/RunProgram.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

#include "engine/testing/TempFolder.h"

namespace engine::testing {

ProgramResult RunProgram(const std::string& command) {
    ProgramResult r;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
    // pclose waits for the command to end, so its status is final.
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

ProgramResult RunProgramSeparately(const std::string& command) {
    const TempFolder folder("holeshot-stderr");
    const std::string errFile = (folder / "stderr.txt").string();
    // The braces make the redirection cover a whole list of commands, not just the last.
    ProgramResult r = RunProgram("{ " + command + "; } 2>'" + errFile + "'");
    r.err = ReadText(errFile);
    return r;
}

}  // namespace engine::testing
