#pragma once
// Runs a command line and captures its standard output, for tests that drive the game binary.
#include <string>

namespace engine::testing {

struct ProgramResult {
    int code = -1;    // exit code; -1 when it did not exit normally or could not start
    std::string out;  // what it wrote on standard output
    std::string err;  // what it wrote on standard error (RunProgramSeparately only)
};

// Runs `command` through the shell (tests only: the command is written by the test itself).
ProgramResult RunProgram(const std::string& command);
// The same, with standard error captured on its own (`command` must not redirect it).
ProgramResult RunProgramSeparately(const std::string& command);

}  // namespace engine::testing
