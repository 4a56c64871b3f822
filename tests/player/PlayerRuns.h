// What the tests that run the real player share: the pictures they give it and the trace it
// writes (one JSON object per line).
#pragma once

#include "tests/TestPaths.h"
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

} // namespace orvane::testing_fixtures
