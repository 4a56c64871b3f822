// Runs one of the project's programs as a child process, capturing its output.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace testing_support {

struct ProgramResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs QUILLET_BIN_DIR/program with the arguments (no shell), with the extra environment
// variables set and those named with an empty value removed.
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& environment = {});

} // namespace testing_support
