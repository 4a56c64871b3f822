// quillet-cli scramble and descramble on a folder.
#include "editor/res/Strings.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>

using quillet::text;
using quillet::textWith;
using testing_support::readFile;
using testing_support::runProgram;
using testing_support::TempDir;
using testing_support::writeFile;
namespace fs = std::filesystem;

// Two images and one text file; the counts of 2 below show that only the images are handled.
class ScrambleCliTest : public testing::Test {
protected:
    TempDir dir;
    std::string pics() const { return dir.str("pics"); }
    void SetUp() override {
        writeFile(dir / "pics/one.jpg", std::string(1000, '1'));
        writeFile(dir / "pics/two.bmp", std::string(333, '2'));
        writeFile(dir / "pics/notes.txt", "not an image");
    }
};

TEST_F(ScrambleCliTest, ScramblesAndRestoresAFolder) {
    auto result = runProgram("quillet-cli",
                             {"scramble", pics(), "--key", "key12345", "--password", "hidden-pw"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, textWith(quillet::kFilesScrambled, "2") + "\n");
    // Each find is npos only if the password is absent, and the unsigned sum equals 2 * npos,
    // wrapped the same way, only when both are, so the password shows in neither stream.
    EXPECT_EQ(result.out.find("hidden-pw") + result.err.find("hidden-pw"), 2 * std::string::npos);
    // The originals are deleted so descramble has to rebuild them from the scrambled files alone.
    fs::remove(dir / "pics/one.jpg");
    fs::remove(dir / "pics/two.bmp");

    result = runProgram("quillet-cli",
                        {"descramble", pics(), "--key", "key12345", "--password", "hidden-pw"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, textWith(quillet::kFilesDescrambled, "2") + "\n");
    // The restored files carry upper-case extensions and exactly the original bytes.
    EXPECT_EQ(readFile(dir / "pics/one.JPG"), std::string(1000, '1'));
    EXPECT_EQ(readFile(dir / "pics/two.BMP"), std::string(333, '2'));
}

// A folder scrambled with one key and descrambled with another fails with exit code 1, the refusal
// on stderr and nothing on stdout.
TEST_F(ScrambleCliTest, DescrambleFailuresPrintTheirMessageAndExitOne) {
    ASSERT_EQ(runProgram("quillet-cli", {"scramble", pics(), "--key", "key12345"}).exitCode, 0);
    auto result = runProgram("quillet-cli", {"descramble", pics(), "--key", "other-key"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find(text(quillet::kDescrambleNotAuthorized)), std::string::npos);
    EXPECT_EQ(result.out, "");
}

// Bad arguments exit with 2 and a missing folder with 1: a four-character key is refused while
// five pass, the password may not equal the key or be as short as "pw", and a missing --key prints
// the command's usage.
TEST_F(ScrambleCliTest, RefusesWeakSecretsAndMissingFolders) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    const Case cases[] = {
        {{"scramble", pics(), "--key", "abcd"},
         2,
         std::string(text(quillet::kScrambleKeyTooShort))},
        {{"descramble", pics(), "--key", "abcd"},
         2,
         std::string(text(quillet::kScrambleKeyTooShort))},
        {{"scramble", pics(), "--key", "abcde", "--password", "abcde"},
         2,
         std::string(text(quillet::kScramblePasswordEqualsKey))},
        {{"scramble", pics(), "--key", "abcde", "--password", "pw"},
         2,
         std::string(text(quillet::kScramblePasswordTooShort))},
        {{"scramble", pics()}, 2, textWith(quillet::kCliUsageScramble, "scramble")},
        {{"scramble", dir.str("missing"), "--key", "abcde"},
         1,
         textWith(quillet::kCliFolderMissing, dir.str("missing"))},
    };
    for (const Case& c : cases) {
        const auto result = runProgram("quillet-cli", c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.args[0] << ' ' << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    // None of the refused runs left a scrambled file under either of these names.
    EXPECT_FALSE(fs::exists(dir / "pics/one.XGS"));
    EXPECT_FALSE(fs::exists(dir / "pics/one.XGP"));
}
