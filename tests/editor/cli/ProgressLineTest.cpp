// The progress line of quillet-cli: drawn on a terminal, never into a pipe.
#include "editor/res/Strings.h"
#include "tests/TestPaths.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

using testing_support::TempDir;
using testing_support::writeFile;

namespace {

// The returned text is searched by position below, so the progress frames and the final result
// line must both appear in it.
std::string runOnTerminal(const std::vector<std::string>& args) {
    return testing_support::runProgramOnTerminal("quillet-cli", args);
}

} // namespace

TEST(ProgressLine, DrawnOnATerminalAndClearedBeforeTheResult) {
    TempDir dir;
    writeFile(dir / "pics/one.jpg", std::string(100, '1'));
    writeFile(dir / "pics/two.bmp", std::string(100, '2'));
    const std::string seen = runOnTerminal({"scramble", dir.str("pics"), "--key", "key12345"});
    // Each progress frame opens with a carriage return and the terminal's erase-to-end-of-line
    // sequence, so every frame overwrites the one before it.
    const std::string action =
        "\r\x1b[K" + std::string(quillet::text(quillet::kProgressScrambling));
    // With two files the counter shows 0/2 with the file about to be handled, then 1/2, and ends
    // with a bare 2/2 without a name.
    const auto first = seen.find(action + " 0/2 one.jpg");
    const auto second = seen.find(action + " 1/2 two.bmp");
    const auto last = seen.find(action + " 2/2");
    const auto result = seen.find("\r\x1b[K" + quillet::textWith(quillet::kFilesScrambled, "2"));
    ASSERT_NE(first, std::string::npos) << seen;
    ASSERT_NE(second, std::string::npos) << seen;
    ASSERT_NE(last, std::string::npos) << seen;
    ASSERT_NE(result, std::string::npos) << seen; // the line was cleared before the result
    EXPECT_LT(first, second);
    EXPECT_LT(second, last);
    EXPECT_LT(last, result);
}

TEST(ProgressLine, NothingGoesIntoAPipe) {
    TempDir dir;
    writeFile(dir / "pics/one.jpg", std::string(100, '1'));
    // Through a pipe the output must be the result line alone and standard error empty: no frames
    // and no escape sequences.
    const auto result = testing_support::runProgram(
        "quillet-cli", {"scramble", dir.str("pics"), "--key", "key12345"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, quillet::textWith(quillet::kFilesScrambled, "1") + "\n");
    EXPECT_EQ(result.err, "");
}
