#include "platform/file/FileMoves.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using platform::FileMoveOutcome;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Writes past `limit` bytes fail with EFBIG for this process while it lives, as a full disk
// would fail them: the copy breaks off in the middle of the file.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

} // namespace

TEST(FileMoves, RenameNeverReplacesAnExistingFile) {
    TempDir dir;
    writeFile(dir / "a.jpg", "a");
    writeFile(dir / "b.jpg", "b");
    const platform::FileMoveResult refused =
        platform::renameNoReplace(dir / "a.jpg", dir / "b.jpg");
    EXPECT_EQ(refused.outcome, FileMoveOutcome::TargetExists);
    EXPECT_EQ(readFile(dir / "a.jpg"), "a");
    EXPECT_EQ(readFile(dir / "b.jpg"), "b");

    const platform::FileMoveResult done = platform::renameNoReplace(dir / "a.jpg", dir / "c.jpg");
    EXPECT_TRUE(done.ok());
    EXPECT_FALSE(fs::exists(dir / "a.jpg"));
    EXPECT_EQ(readFile(dir / "c.jpg"), "a");

    const platform::FileMoveResult missing =
        platform::renameNoReplace(dir / "gone.jpg", dir / "d.jpg");
    EXPECT_EQ(missing.outcome, FileMoveOutcome::Failed);
    EXPECT_FALSE(missing.error.empty());
}

TEST(FileMoves, ACopyAsksForLeaveToReplaceAndNeverCopiesAFileOntoItself) {
    struct Case {
        const char* what;
        bool targetThere;
        bool replace;
        FileMoveOutcome expected;
        const char* targetAfter;
    };
    const Case cases[] = {
        {"new target", false, false, FileMoveOutcome::Done, "photo"},
        {"existing target kept", true, false, FileMoveOutcome::TargetExists, "older"},
        {"existing target replaced", true, true, FileMoveOutcome::Done, "photo"},
    };
    // The same with each copy flushed on its own and with new copies left to the write-back
    // (the browser's Copy): only when the bytes reach the disk differs.
    for (const bool flushNewCopies : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (flushNewCopies ? ", flushed" : ", write-back"));
            TempDir dir;
            writeFile(dir / "from/p.jpg", "photo");
            fs::create_directories(dir / "to");
            if (c.targetThere) writeFile(dir / "to/p.jpg", "older");
            platform::CopyControl control;
            control.replaceExisting = c.replace;
            control.flushNewCopies = flushNewCopies;
            EXPECT_EQ(
                platform::copyFileSafely(dir / "from/p.jpg", dir / "to/p.jpg", control).outcome,
                c.expected);
            EXPECT_EQ(readFile(dir / "to/p.jpg"), c.targetAfter);
            EXPECT_EQ(readFile(dir / "from/p.jpg"), "photo");
            EXPECT_EQ(namesIn(dir / "to"), std::vector<std::string>{"p.jpg"})
                << "no temporary file";
        }
    TempDir dir;
    writeFile(dir / "p.jpg", "photo");
    platform::CopyControl replace;
    replace.replaceExisting = true;
    EXPECT_EQ(platform::copyFileSafely(dir / "p.jpg", dir / "./p.jpg", replace).outcome,
              FileMoveOutcome::SameFile);
    EXPECT_EQ(platform::moveFileSafely(dir / "p.jpg", dir / "p.jpg", replace).outcome,
              FileMoveOutcome::SameFile);
    EXPECT_EQ(readFile(dir / "p.jpg"), "photo");
}

// A copy that breaks off in the middle (the disk is full) or is stopped leaves neither a
// truncated photo nor its temporary file, and an older file of that name stays whole.
TEST(FileMoves, ACopyThatFailsHalfWayOrIsStoppedLeavesNoPartialFile) {
    const std::string photo(3 * 1024 * 1024, 'p');
    for (const bool olderTarget : {false, true}) {
        SCOPED_TRACE(olderTarget ? "over an older file" : "new file");
        TempDir dir;
        writeFile(dir / "from/big.jpg", photo);
        fs::create_directories(dir / "to");
        if (olderTarget) writeFile(dir / "to/big.jpg", "older");
        platform::CopyControl control;
        control.replaceExisting = true;
        platform::FileMoveResult result;
        {
            const FileSizeLimit full(1024 * 1024);
            result = platform::copyFileSafely(dir / "from/big.jpg", dir / "to/big.jpg", control);
        }
        EXPECT_EQ(result.outcome, FileMoveOutcome::Failed);
        EXPECT_FALSE(result.error.empty());
        if (olderTarget) {
            EXPECT_EQ(readFile(dir / "to/big.jpg"), "older");
            EXPECT_EQ(namesIn(dir / "to"), std::vector<std::string>{"big.jpg"});
        } else {
            EXPECT_TRUE(namesIn(dir / "to").empty());
        }

        // A larger copy stopped after its first block.
        writeFile(dir / "from/big.jpg", std::string(9 * 1024 * 1024, 'v'));
        std::stop_source stop;
        control.stop = stop.get_token();
        control.progress = [&](std::uint64_t, std::uint64_t) { stop.request_stop(); };
        fs::remove(dir / "to/big.jpg");
        EXPECT_EQ(
            platform::copyFileSafely(dir / "from/big.jpg", dir / "to/big.jpg", control).outcome,
            FileMoveOutcome::Stopped);
        EXPECT_TRUE(namesIn(dir / "to").empty());
    }
}

// What is at the target's name is settled before a byte is copied, and links count as what they
// point to: a link to the source is the source itself (nothing is done), a dangling link is a
// name that is taken, and a replacement goes through a link into the file it points to. A new
// copy gets the source's permission bits and its bytes; no temporary file stays in any case.
TEST(FileMoves, ACopyTreatsLinksAtTheTargetAsWhatTheyPointTo) {
    enum class At { Nothing, LinkToSource, DanglingLink, LinkToOther };
    struct Case {
        const char* what;
        At at;
        bool replace;
        FileMoveOutcome expected;
        const char* pointedAfter; // the file behind the link afterwards (nullptr: none)
    };
    const Case cases[] = {
        {"new copy", At::Nothing, false, FileMoveOutcome::Done, nullptr},
        {"link to the source", At::LinkToSource, false, FileMoveOutcome::SameFile, "photo"},
        {"link to the source, replacing", At::LinkToSource, true, FileMoveOutcome::SameFile,
         "photo"},
        {"dangling link kept", At::DanglingLink, false, FileMoveOutcome::TargetExists, nullptr},
        {"dangling link filled", At::DanglingLink, true, FileMoveOutcome::Done, "photo"},
        {"link to another file kept", At::LinkToOther, false, FileMoveOutcome::TargetExists,
         "other"},
        {"link to another file replaced", At::LinkToOther, true, FileMoveOutcome::Done, "photo"},
    };
    for (const unsigned mode : {0640u, 0755u})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", mode " + std::to_string(mode));
            TempDir dir;
            writeFile(dir / "from/p.jpg", "photo");
            ASSERT_EQ(::chmod((dir / "from/p.jpg").c_str(), mode), 0);
            fs::create_directories(dir / "to");
            fs::create_directories(dir / "elsewhere");
            const fs::path pointed = dir / "elsewhere/q.jpg";
            if (c.at == At::LinkToSource) fs::create_symlink(dir / "from/p.jpg", dir / "to/p.jpg");
            if (c.at == At::DanglingLink) fs::create_symlink(pointed, dir / "to/p.jpg");
            if (c.at == At::LinkToOther) {
                writeFile(pointed, "other");
                fs::create_symlink(pointed, dir / "to/p.jpg");
            }
            platform::CopyControl control;
            control.replaceExisting = c.replace;
            control.flushNewCopies = false;
            EXPECT_EQ(
                platform::copyFileSafely(dir / "from/p.jpg", dir / "to/p.jpg", control).outcome,
                c.expected);
            EXPECT_EQ(readFile(dir / "from/p.jpg"), "photo");
            EXPECT_EQ(namesIn(dir / "to"), std::vector<std::string>{"p.jpg"})
                << "no temporary file";
            EXPECT_EQ(fs::is_symlink(dir / "to/p.jpg"), c.at != At::Nothing) << "a link stays";
            if (c.at == At::Nothing) {
                EXPECT_EQ(readFile(dir / "to/p.jpg"), "photo");
                struct stat info {};
                ASSERT_EQ(::stat((dir / "to/p.jpg").c_str(), &info), 0);
                EXPECT_EQ(info.st_mode & 07777, mode);
            }
            if (c.at == At::DanglingLink || c.at == At::LinkToOther) {
                if (c.pointedAfter)
                    EXPECT_EQ(readFile(pointed), c.pointedAfter);
                else
                    EXPECT_FALSE(fs::exists(pointed));
                EXPECT_EQ(namesIn(dir / "elsewhere").size(), c.pointedAfter ? 1u : 0u)
                    << "no temporary file beside the file behind the link";
            }
        }
}

TEST(FileMoves, AMoveRenamesWithoutReplacingUnlessTold) {
    TempDir dir;
    writeFile(dir / "from/a.jpg", "a");
    writeFile(dir / "from/b.jpg", "b");
    writeFile(dir / "to/b.jpg", "older b");
    EXPECT_TRUE(platform::moveFileSafely(dir / "from/a.jpg", dir / "to/a.jpg").ok());
    EXPECT_EQ(platform::moveFileSafely(dir / "from/b.jpg", dir / "to/b.jpg").outcome,
              FileMoveOutcome::TargetExists);
    EXPECT_EQ(readFile(dir / "from/b.jpg"), "b") << "the source stays";
    EXPECT_EQ(readFile(dir / "to/b.jpg"), "older b");
    platform::CopyControl replace;
    replace.replaceExisting = true;
    EXPECT_TRUE(platform::moveFileSafely(dir / "from/b.jpg", dir / "to/b.jpg", replace).ok());
    EXPECT_EQ(readFile(dir / "to/a.jpg"), "a");
    EXPECT_EQ(readFile(dir / "to/b.jpg"), "b");
    EXPECT_TRUE(namesIn(dir / "from").empty());
}

// /dev/shm is another file system on most machines: the move copies and then deletes.
TEST(FileMoves, AMoveAcrossFileSystemsCopiesWholeThenDeletes) {
    TempDir dir;
    struct stat here {};
    struct stat shm {};
    if (::stat(dir.path().c_str(), &here) != 0 || ::stat("/dev/shm", &shm) != 0 ||
        here.st_dev == shm.st_dev || ::access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "no second writable file system";
    const fs::path other = fs::path("/dev/shm") / ("quillet-move-" + std::to_string(::getpid()));
    fs::create_directories(other);
    const std::string photo(2 * 1024 * 1024 + 17, 'q');
    writeFile(dir / "p.jpg", photo);
    const platform::FileMoveResult moved = platform::moveFileSafely(dir / "p.jpg", other / "p.jpg");
    EXPECT_TRUE(moved.ok()) << moved.error;
    EXPECT_FALSE(fs::exists(dir / "p.jpg"));
    EXPECT_EQ(readFile(other / "p.jpg"), photo);
    // Back, while a file of the name is there: nothing moves.
    writeFile(dir / "p.jpg", "other");
    EXPECT_EQ(platform::moveFileSafely(other / "p.jpg", dir / "p.jpg").outcome,
              FileMoveOutcome::TargetExists);
    EXPECT_TRUE(fs::exists(other / "p.jpg"));
    fs::remove_all(other);
}
