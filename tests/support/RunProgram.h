// Runs one of the project's programs as a child process, capturing its output.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

struct ProgramResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

struct RunOptions {
    // Variables to set; a variable named with an empty value is removed.
    std::map<std::string, std::string> environment;
    // The child's working folder; the test's own when empty.
    std::filesystem::path workingFolder;
};

// Runs the executable at path with the arguments (no shell, standard input from /dev/null)
// and waits for it.
ProgramResult runExecutable(const std::string& path, const std::vector<std::string>& args,
                            const RunOptions& options = {});

// Runs QUILLET_BIN_DIR/program with the arguments and the environment changes.
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& environment = {});

// Runs QUILLET_BIN_DIR/program with standard output and standard error on a pseudo-terminal
// and returns what the terminal received.
std::string runProgramOnTerminal(const std::string& program, const std::vector<std::string>& args);

} // namespace testing_support
