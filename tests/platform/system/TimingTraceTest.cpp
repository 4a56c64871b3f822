// The timing trace a program writes only when asked for it through its environment.
#include "platform/system/TimingTrace.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A variable of the test's own, set or removed before each case and removed at the end.
constexpr const char* kVariable = "QUILLET_TRACE_TEST_FILE";

// Splits the file into lines with their newlines removed, so each line can be compared exactly.
std::vector<std::string> linesOf(const std::filesystem::path& path) {
    std::istringstream text(testing_support::readFile(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    return lines;
}

TEST(TimingTrace, WritesOnlyWhenTheVariableNamesAFile) {
    testing_support::TempDir dir;
    const std::filesystem::path file = dir / "trace.txt";
    struct Case {
        const char* what;
        const char* value; // nullptr: unset
        bool on;
    };
    // Unset, empty, and a file that cannot be created all leave the trace off; only a writable
    // path turns it on.
    const Case cases[] = {
        {"unset", nullptr, false},
        {"empty", "", false},
        {"a folder that does not exist", "/nonexistent-folder/trace.txt", false},
        {"a file", file.c_str(), true},
    };
    for (const Case& c : cases) {
        if (c.value)
            setenv(kVariable, c.value, 1);
        else
            unsetenv(kVariable);
        {
            // The trace lives in an inner block, so it has ended before the file's existence is
            // checked.
            platform::TimingTrace trace = platform::TimingTrace::fromVariable(kVariable);
            EXPECT_EQ(trace.on(), c.on) << c.what;
            // A mark on a trace that is off must write nothing.
            trace.mark("first-grid-paint");
        }
        EXPECT_EQ(std::filesystem::exists(file), c.on) << c.what;
    }
    unsetenv(kVariable);
    // The off trace must not have created the unreachable file either.
    EXPECT_FALSE(std::filesystem::exists("/nonexistent-folder/trace.txt"));
}

TEST(TimingTrace, LinesAreAppendedWithTheSecondsSinceTheProcessStarted) {
    testing_support::TempDir dir;
    const std::filesystem::path file = dir / "trace.txt";
    // Content already present, to show that the trace appends instead of truncating.
    testing_support::writeFile(file, "earlier 1.000\n");
    {
        platform::TimingTrace trace(file.string());
        ASSERT_TRUE(trace.on());
        // A given time is written with three decimals: 0.2314 appears as "0.231".
        trace.mark("given", 0.2314);
        trace.mark("now");
    }
    const std::vector<std::string> lines = linesOf(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "earlier 1.000"); // appended, never truncated
    EXPECT_EQ(lines[1], "given 0.231");
    ASSERT_EQ(lines[2].rfind("now ", 0), 0u) << lines[2];
    // Skips "now " to read the seconds that the trace measured by itself.
    const double seconds = std::stod(lines[2].substr(4));
    // This test runs inside the process, so it started before now; a day is far beyond it.
    EXPECT_GE(seconds, 0.0);
    EXPECT_LT(seconds, 86400.0);
    EXPECT_GT(platform::secondsSinceProcessStart(), 0.0);
}

} // namespace
