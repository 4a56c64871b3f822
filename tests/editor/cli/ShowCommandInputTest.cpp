// quillet-cli show with inputs that are no regular files, or far too large ones.
#include "tests/support/RunProgram.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using testing_support::runProgram;

namespace {

TEST(ShowCommandInput, DevicesPipesAndHugeFilesAreRefused) {
    EXPECT_EQ(runProgram("quillet-cli", {"show", "/dev/zero"}).exitCode, 1);

    testing_support::TempDir dir;
    const auto fifo = dir / "x.ini";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int holder = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK); // a writer that never writes
    ASSERT_GE(holder, 0);
    EXPECT_EQ(runProgram("quillet-cli", {"show", fifo.string()}).exitCode, 1);
    ::close(holder);

    const auto huge = dir / "huge.ini";
    testing_support::writeFile(huge, "[Orvane]\r\n");
    std::filesystem::resize_file(huge, 3ull << 30);
    const auto refused = runProgram("quillet-cli", {"show", huge.string()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("too large"), std::string::npos) << refused.err;
}

} // namespace
