/*
 * Checks that each way the platform code offers to replace a file behaves the same: writing it
 * whole, copying another file over it, streaming it through AtomicReplace, and adding it to an
 * AtomicBatch. Every writer must give a new file the umask's permissions without calling umask()
 * while it writes, keep a replaced file's permissions, write through symbolic links, and leave no
 * temporary file behind. A umask() defined here counts calls, and the test's own mask changes
 * bypass it through the raw syscall. Separate tests cover an uncommitted replace, batch commit and
 * drop, one failing file in a batch, and error texts.
 */
#include "platform/file/AtomicFile.h"
#include "tests/support/TestFiles.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

// The process-wide umask must never change while a file is written: a file another thread
// creates in that moment would get no umask. This program counts every umask() call.
namespace {
// Reset to zero by a test just before the write it measures, so only calls made during that write
// are counted.
std::atomic<int> umaskCalls{0};
}
// Defined with C linkage in the test program, this replaces the C library's umask() for every
// caller in the process. It counts the call, then still sets the mask through the kernel so
// behaviour stays the same.
extern "C" mode_t umask(mode_t mask) noexcept {
    umaskCalls.fetch_add(1);
    return static_cast<mode_t>(::syscall(SYS_umask, mask));
}

namespace {

// Goes straight to the syscall, so the test's own changes to the mask never add to umaskCalls.
mode_t setUmaskQuietly(mode_t mask) {
    return static_cast<mode_t>(::syscall(SYS_umask, mask));
}

// Masking with perms::all keeps only the nine rwx bits, so results compare directly with values
// such as 0640.
fs::perms permissionsOf(const fs::path& path) {
    return fs::status(path).permissions() & fs::perms::all;
}

// Sorted, so comparisons do not depend on the order the directory is read in.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Each way of replacing a file, so that all of them follow the same rules.
struct Writer {
    const char* name;
    // Returns true only when every step succeeded; the TempDir lets a writer create helper files
    // outside the work folder.
    std::function<bool(const TempDir&, const fs::path& target, std::string_view bytes)> write;
};

const Writer kWriters[] = {
    {"whole file",
     [](const TempDir&, const fs::path& target, std::string_view bytes) {
         return platform::writeFileAtomically(target, bytes);
     }},
    {"copy",
     [](const TempDir& dir, const fs::path& target, std::string_view bytes) {
         // The source is kept in its own folder, so listings of the work folder show only the
         // target.
         fs::create_directories(dir / "sources");
         writeFile(dir / "sources/source", bytes);
         return platform::copyFileAtomically(dir / "sources/source", target);
     }},
    {"streamed",
     [](const TempDir&, const fs::path& target, std::string_view bytes) {
         platform::AtomicReplace replace(target);
         // Two writes, the first byte and then the rest, so the stream has to append; && stops at
         // the first failing step.
         return replace.opened() && replace.write(bytes.substr(0, 1)) &&
                replace.write(bytes.substr(1)) && replace.commit();
     }},
    {"batch",
     [](const TempDir& dir, const fs::path& target, std::string_view bytes) {
         platform::AtomicBatch batch;
         // The extra file goes into "others", so the work folder listing is unaffected; commit
         // reports one result per add, in add order.
         fs::create_directories(dir / "others");
         return batch.add(dir / "others/first", "first") && batch.add(target, bytes) &&
                batch.commit() == std::vector<bool>{true, true};
     }},
};

class AtomicFileRules : public ::testing::TestWithParam<Writer> {
protected:
    TempDir dir;
    // Initialised from dir, so it has to be declared after dir.
    fs::path folder = dir / "work";
    void SetUp() override { fs::create_directories(folder); }
};

// With umask 027, a file created with mode 0666 gets 0666 & ~027 = 0640. Reading the mask back
// afterwards proves it is still 027.
TEST_P(AtomicFileRules, ANewFileGetsTheUmaskWhichStaysAsItWas) {
    const mode_t old = setUmaskQuietly(027);
    umaskCalls = 0;
    const bool written = GetParam().write(dir, folder / "new.ini", "fresh");
    const int calls = umaskCalls.load();
    const mode_t after = setUmaskQuietly(old);

    ASSERT_TRUE(written);
    EXPECT_EQ(readFile(folder / "new.ini"), "fresh");
    EXPECT_EQ(permissionsOf(folder / "new.ini"), static_cast<fs::perms>(0640));
    EXPECT_EQ(calls, 0) << "the process-wide umask was changed while writing";
    EXPECT_EQ(after, 027u);
}

// The listing must hold only show.ini, so no temporary file is left beside the target.
TEST_P(AtomicFileRules, AReplacedFileKeepsItsPermissionsAndNothingElseIsLeft) {
    writeFile(folder / "show.ini", "old");
    fs::permissions(folder / "show.ini", static_cast<fs::perms>(0604));
    ASSERT_TRUE(GetParam().write(dir, folder / "show.ini", "new contents"));
    EXPECT_EQ(readFile(folder / "show.ini"), "new contents");
    EXPECT_EQ(permissionsOf(folder / "show.ini"), static_cast<fs::perms>(0604));
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"show.ini"});
}

// The relative link targets resolve from the work folder. The dangling link's file is created
// through it, and "real" must then hold exactly the two files.
TEST_P(AtomicFileRules, ALinkIsWrittenThroughAndStaysALink) {
    fs::create_directories(dir / "real");
    writeFile(dir / "real/file.ini", "old");
    fs::create_symlink("../real/file.ini", folder / "link.ini");
    fs::create_symlink("../real/later.ini", folder / "dangling.ini");

    ASSERT_TRUE(GetParam().write(dir, folder / "link.ini", "through"));
    ASSERT_TRUE(GetParam().write(dir, folder / "dangling.ini", "created"));

    EXPECT_TRUE(fs::is_symlink(folder / "link.ini"));
    EXPECT_TRUE(fs::is_symlink(folder / "dangling.ini"));
    EXPECT_EQ(readFile(dir / "real/file.ini"), "through");
    EXPECT_EQ(readFile(dir / "real/later.ini"), "created");
    EXPECT_EQ(namesIn(dir / "real"), (std::vector<std::string>{"file.ini", "later.ini"}));
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, AtomicFileRules, ::testing::ValuesIn(kWriters),
                         [](const auto& info) {
                             // Test parameter names may hold only letters, digits and underscores,
                             // so the spaces in writer names are replaced.
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// Leaving the scope without commit() drops the half-written content. The .config and .local-share
// entries are present in every fresh TempDir.
TEST(AtomicReplace, WithoutACommitTheTargetStaysAndTheTemporaryGoes) {
    TempDir dir;
    writeFile(dir / "keep.ini", "old");
    {
        platform::AtomicReplace replace(dir / "keep.ini");
        ASSERT_TRUE(replace.opened());
        ASSERT_TRUE(replace.write("half"));
    }
    EXPECT_EQ(readFile(dir / "keep.ini"), "old");
    EXPECT_EQ(namesIn(dir.path()),
              (std::vector<std::string>{".config", ".local-share", "keep.ini"}));
}

// pending() counts the added files. Nothing appears at a target before commit(), which empties the
// batch, so a second commit returns an empty list.
TEST(AtomicBatch, NoTargetChangesBeforeTheCommitAndAllOfThemAfterIt) {
    TempDir dir;
    writeFile(dir / "b.out", "old b");
    platform::AtomicBatch batch;
    ASSERT_TRUE(batch.add(dir / "a.out", "new a"));
    ASSERT_TRUE(batch.add(dir / "b.out", "new b"));
    ASSERT_TRUE(batch.add(dir / "c.out", std::string(300000, 'c')));
    EXPECT_EQ(batch.pending(), 3u);
    EXPECT_FALSE(fs::exists(dir / "a.out"));
    EXPECT_EQ(readFile(dir / "b.out"), "old b");
    EXPECT_FALSE(fs::exists(dir / "c.out"));

    EXPECT_EQ(batch.commit(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(batch.pending(), 0u);
    EXPECT_EQ(readFile(dir / "a.out"), "new a");
    EXPECT_EQ(readFile(dir / "b.out"), "new b");
    EXPECT_EQ(readFile(dir / "c.out"), std::string(300000, 'c'));
    EXPECT_EQ(namesIn(dir.path()),
              (std::vector<std::string>{".config", ".local-share", "a.out", "b.out", "c.out"}));
    EXPECT_TRUE(batch.commit().empty());
}

TEST(AtomicBatch, ABatchDroppedWithoutACommitLeavesEverythingAsItWas) {
    TempDir dir;
    writeFile(dir / "keep.out", "old");
    {
        platform::AtomicBatch batch;
        ASSERT_TRUE(batch.add(dir / "keep.out", "new"));
        ASSERT_TRUE(batch.add(dir / "fresh.out", "new"));
    }
    EXPECT_EQ(readFile(dir / "keep.out"), "old");
    EXPECT_EQ(namesIn(dir.path()),
              (std::vector<std::string>{".config", ".local-share", "keep.out"}));
}

// A file in a missing folder is refused at add() and never queued, so commit returns three
// results, not four. "taken" is accepted but fails at commit, in the middle, while the files on
// either side are still written.
TEST(AtomicBatch, AFileThatCannotTakeItsNameFailsAloneAndLeavesNoTemporary) {
    TempDir dir;
    fs::create_directories(dir / "taken/inside"); // a non-empty folder: no file renames over it
    platform::AtomicBatch batch;
    std::string error;
    EXPECT_FALSE(batch.add(dir / "no-such-folder/x.out", "x", &error));
    EXPECT_NE(error.find("x.out"), std::string::npos) << error;
    ASSERT_TRUE(batch.add(dir / "before.out", "before"));
    ASSERT_TRUE(batch.add(dir / "taken", "never"));
    ASSERT_TRUE(batch.add(dir / "after.out", "after"));
    EXPECT_EQ(batch.commit(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(readFile(dir / "before.out"), "before");
    EXPECT_EQ(readFile(dir / "after.out"), "after");
    EXPECT_TRUE(fs::is_directory(dir / "taken"));
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{".config", ".local-share", "after.out",
                                                             "before.out", "taken"}));
}

// Both error texts must name the path that could not be used.
TEST(AtomicReplace, AMissingFolderIsReported) {
    TempDir dir;
    std::string error;
    EXPECT_FALSE(platform::writeFileAtomically(dir / "no-such-folder/x.ini", "x", &error));
    EXPECT_NE(error.find("x.ini"), std::string::npos) << error;
    EXPECT_FALSE(platform::copyFileAtomically(dir / "missing", dir / "x.ini", &error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir / "x.ini"));
}

} // namespace
