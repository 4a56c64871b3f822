// The small argument reader the command-line subcommands share.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quillet::cli {

class CliArgs {
public:
    explicit CliArgs(std::vector<std::string> args) : args_(std::move(args)) {}

    // Removes "--name" and reports whether it was there.
    bool takeFlag(const std::string& name);
    // Removes "--name VALUE" (or "--name=VALUE") and returns VALUE.
    std::optional<std::string> takeOption(const std::string& name);
    // What is left that does not start with "--".
    std::vector<std::string> positionals() const;
    // Options that no one took: the caller reports them as errors.
    std::vector<std::string> unknownOptions() const;

private:
    std::vector<std::string> args_;
};

} // namespace quillet::cli
