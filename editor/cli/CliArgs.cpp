/*
 * Reads arguments by consuming them: takeFlag and takeOption remove what they match from the
 * stored list. A command must therefore take all its flags and options before it asks for
 * positionals and unknownOptions, or the taken ones would still show up there. Anything left that
 * starts with "--" counts as unknown.
 */
#include "editor/cli/CliArgs.h"

#include <algorithm>

namespace quillet::cli {

// Only the first "--name" is removed. A repeated flag leaves its second copy behind, which then
// shows up as an unknown option.
bool CliArgs::takeFlag(const std::string& name) {
    const auto it = std::find(args_.begin(), args_.end(), name);
    if (it == args_.end()) return false;
    args_.erase(it);
    return true;
}

std::optional<std::string> CliArgs::takeOption(const std::string& name) {
    for (auto it = args_.begin(); it != args_.end(); ++it) {
        // A trailing "--name" with no value after it matches neither branch, so it stays and is
        // later reported as unknown. "--size=640x480" with name "--size" returns "640x480".
        if (*it == name && it + 1 != args_.end()) {
            std::string value = *(it + 1);
            args_.erase(it, it + 2);
            return value;
        }
        if (it->rfind(name + "=", 0) == 0) {
            std::string value = it->substr(name.size() + 1);
            args_.erase(it);
            return value;
        }
    }
    return std::nullopt;
}

std::vector<std::string> CliArgs::positionals() const {
    std::vector<std::string> out;
    std::copy_if(args_.begin(), args_.end(), std::back_inserter(out),
                 [](const std::string& a) { return a.rfind("--", 0) != 0; });
    return out;
}

std::vector<std::string> CliArgs::unknownOptions() const {
    std::vector<std::string> out;
    std::copy_if(args_.begin(), args_.end(), std::back_inserter(out),
                 [](const std::string& a) { return a.rfind("--", 0) == 0; });
    return out;
}

} // namespace quillet::cli
