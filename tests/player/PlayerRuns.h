// What the tests that run the real player share: the pictures they give it and the trace it
// writes (one JSON object per line).
#pragma once

#include "tests/TestPaths.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestFiles.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace orvane::testing_fixtures {

// A copy of one of the imaging test pictures under the given name in dir.
inline std::string copyTestPicture(const testing_support::TempDir& dir, const char* source,
                                   const char* name) {
    std::filesystem::copy_file(std::filesystem::path(QUILLET_TEST_DATA_DIR) / "imaging" / source,
                               dir / name, std::filesystem::copy_options::overwrite_existing);
    return dir.str(name);
}

inline std::vector<nlohmann::json> readTrace(const std::filesystem::path& path) {
    std::vector<nlohmann::json> events;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        events.push_back(nlohmann::json::parse(line));
    return events;
}

inline const std::string kPlayer = std::string(QUILLET_BIN_DIR) + "/orvane";

// The player on the offscreen platform with its trace in dir/trace.jsonl (killed after two
// minutes, exit code 124, should it hang).
inline testing_support::ProgramResult runPlayer(const testing_support::TempDir& dir,
                                                std::vector<std::string> args) {
    args.insert(args.begin(), {"120", kPlayer, "--trace", dir.str("trace.jsonl")});
    testing_support::RunOptions options;
    options.environment["QT_QPA_PLATFORM"] = "offscreen";
    // Leak reports of the windowing libraries are not ours to judge here.
    options.environment["ASAN_OPTIONS"] = "detect_leaks=0";
    return testing_support::runExecutable("/usr/bin/timeout", args, options);
}

// The file names of the entries shown, in order.
inline std::vector<std::string> shownNames(const std::vector<nlohmann::json>& events) {
    std::vector<std::string> names;
    for (const auto& e : events)
        if (e["event"] == "shown")
            names.push_back(
                std::filesystem::path(e["path"].get<std::string>()).filename().string());
    return names;
}

} // namespace orvane::testing_fixtures
