// A folder prefix on a case-sensitive file system: two spellings are two folders.
#include "platform/text/Paths.h"
#include "platform/text/Text.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// POSIX paths are compared byte for byte, so "/x/SHOW" is not below "/x/Show". Drive-letter and
// UNC paths are compared without case.
TEST(FolderPrefix, ExactForPosixPathsWithoutCaseForWindowsOnes) {
    struct Case {
        std::string path, folder;
        bool below;
    };
    const Case cases[] = {
        {"/x/Show/a.jpg", "/x/Show", true},
        {"/x/SHOW/a.jpg", "/x/Show", false},
        {"/x/show/a.jpg", "/x/Show", false},
        {"C:\\SHOW\\a.jpg", "C:\\Show", true},
        {"c:\\show\\a.jpg", "C:\\SHOW", true},
        {"\\\\server\\SHOW\\a.jpg", "\\\\server\\Show", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(liesBelowFolder(c.path, c.folder), c.below) << c.path;
    // Not below the folder, so the path is written whole; below it, the path is written relative
    // with a backslash.
    EXPECT_EQ(relativeFormForWriting("/x/SHOW/a.jpg", "/x/Show"), "/x/SHOW/a.jpg");
    EXPECT_EQ(relativeFormForWriting("/x/Show/img/a.jpg", "/x/Show"), "img\\a.jpg");
}

TEST(FolderPrefix, AnotherSpellingOfTheSameFolderOnDiskCounts) {
    testing_support::TempDir dir;
    testing_support::writeFile(dir / "Show/a.jpg", "x");
    // SHOW is a link to Show, so the prefix counts through the disk. OTHER and Other are two real
    // folders, so that prefix does not count.
    std::filesystem::create_directory_symlink("Show", dir / "SHOW"); // one folder, two spellings
    testing_support::writeFile(dir / "OTHER/a.jpg", "x");
    std::filesystem::create_directories(dir / "Other");
    EXPECT_TRUE(liesBelowFolder(dir.str("SHOW/a.jpg"), dir.str("Show")));
    EXPECT_FALSE(liesBelowFolder(dir.str("OTHER/a.jpg"), dir.str("Other")));
}

// Comparison keys keep case for POSIX paths and fold it for drive-letter paths.
TEST(PathKeys, PosixPathsCompareExactly) {
    EXPECT_NE(pathComparisonKey("/p/A.JPG"), pathComparisonKey("/p/a.jpg"));
    EXPECT_EQ(pathComparisonKey("C:\\P\\A.JPG"), pathComparisonKey("c:\\p\\a.jpg"));
}

} // namespace
