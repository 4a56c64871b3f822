/*
 * Runs the image file operations on real files in a temporary folder: renaming one file, prefixing
 * several, and deleting either to the home trash or into a recycle folder, with a stop possible
 * between files. Each operation returns an outcome listing what it did and what failed. The tests
 * check both that outcome and the files left on disk, and the failure messages are built from the
 * strings table.
 */
#include "editor/browser/ImageFileOps.h"
#include "editor/res/Strings.h"
#include "platform/file/Trash.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

namespace quillet {
namespace {

// The cases run in order on the same file. The first three leave IMG_1.JPG where it is, so only
// the last one, to Dune, moves it.
TEST(ImageFileOps, ARenameNeverReplacesAnotherFileAndSaysWhy) {
    TempDir dir;
    writeFile(dir / "IMG_1.JPG", "one");
    writeFile(dir / "Beach.JPG", "beach");
    struct Case {
        const char* bare;
        bool renamed;
        std::string message;
    };
    const Case cases[] = {
        {"IMG_1", false, ""}, // unchanged
        {"Beach", false, textWith(kRenameTargetExists, dir.str("Beach.JPG"))},
        {"a/b", false, textWith(kRenameNameNotValid, "a/b")},
        {"Dune", true, ""},
    };
    for (const Case& c : cases) {
        const RenameOutcome outcome = renameImageFile(dir.str("IMG_1.JPG"), c.bare);
        EXPECT_EQ(outcome.renamed, c.renamed) << c.bare;
        EXPECT_EQ(outcome.message, c.message) << c.bare;
    }
    EXPECT_EQ(readFile(dir / "Beach.JPG"), "beach");
    // The extension is taken from the old name, so the bare name "Dune" becomes Dune.JPG, holding
    // the old content.
    EXPECT_EQ(readFile(dir / "Dune.JPG"), "one");
    EXPECT_FALSE(fs::exists(dir / "IMG_1.JPG"));
}

TEST(ImageFileOps, PrefixRenamesEachFileButNeverOverAnother) {
    TempDir dir;
    writeFile(dir / "Paris_001.jpg", "1");
    writeFile(dir / "Paris_002.jpg", "2");
    writeFile(dir / "Rome_002.jpg", "older");
    // Replacing the prefix Paris with Rome would give Rome_001.jpg and Rome_002.jpg. The second
    // name is taken already, so only the first file moves.
    const PrefixOutcome outcome = prefixImageFiles(
        {dir.str("Paris_001.jpg"), dir.str("Paris_002.jpg")}, "Paris", true, "Rome");
    ASSERT_EQ(outcome.renamed.size(), 1u);
    EXPECT_EQ(outcome.renamed[0].from, dir.str("Paris_001.jpg"));
    EXPECT_EQ(outcome.renamed[0].to, dir.str("Rome_001.jpg"));
    EXPECT_EQ(readFile(dir / "Rome_001.jpg"), "1");
    EXPECT_EQ(readFile(dir / "Rome_002.jpg"), "older");
    EXPECT_EQ(readFile(dir / "Paris_002.jpg"), "2") << "keeps its name";
    // The refused file is the one failure, and the message built from the outcome names its path.
    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_NE(prefixFailureMessage(outcome).find(dir.str("Paris_002.jpg")), std::string::npos);
}

TEST(ImageFileOps, DeleteGoesToTheTrashWithoutARecycleFolder) {
    TempDir dir;
    writeFile(dir / "pics/a.jpg", "a");
    writeFile(dir / "pics/b.jpg", "b");
    const DeleteOutcome outcome =
        deleteImageFiles({dir.str("pics/a.jpg"), dir.str("pics/b.jpg")}, "");
    EXPECT_EQ(outcome.deleted,
              (std::vector<std::string>{dir.str("pics/a.jpg"), dir.str("pics/b.jpg")}));
    EXPECT_TRUE(outcome.failures.empty());
    const fs::path trash = platform::homeTrashFolder();
    EXPECT_EQ(readFile(trash / "files/a.jpg"), "a");
    // The trash keeps the content under files/ and a .trashinfo under info/. The info file starts
    // with its header and the escaped original path; the deletion date after that is not compared.
    const std::string start =
        "[Trash Info]\nPath=" + platform::trashEscapePath(dir.str("pics/b.jpg")) +
        "\nDeletionDate=";
    EXPECT_EQ(readFile(trash / "info/b.jpg.trashinfo").substr(0, start.size()), start);
    EXPECT_FALSE(fs::exists(dir / "pics/a.jpg"));
}

TEST(ImageFileOps, ARecycleFolderKeepsEarlierDeletedFilesOfTheSameName) {
    TempDir dir;
    writeFile(dir / "bin/a.jpg", "deleted last week");
    writeFile(dir / "pics/a.jpg", "a today");
    writeFile(dir / "pics/b.jpg", "b");
    const DeleteOutcome outcome =
        deleteImageFiles({dir.str("pics/a.jpg"), dir.str("pics/b.jpg")}, dir.str("bin"));
    EXPECT_EQ(outcome.deleted.size(), 2u);
    EXPECT_EQ(readFile(dir / "bin/a.jpg"), "deleted last week");
    // The file deleted earlier keeps its name, and the new file of the same name gets " (2)"
    // before its extension.
    EXPECT_EQ(readFile(dir / "bin/a (2).jpg"), "a today");
    EXPECT_EQ(readFile(dir / "bin/b.jpg"), "b");
    EXPECT_TRUE(fs::is_empty(dir / "pics"));

    // A recycle folder that is gone: nothing moves, every file says why.
    writeFile(dir / "pics/c.jpg", "c");
    // The recycle folder "gone" was never created, so the delete is refused for every file.
    const DeleteOutcome refused = deleteImageFiles({dir.str("pics/c.jpg")}, dir.str("gone"));
    EXPECT_TRUE(refused.deleted.empty());
    EXPECT_EQ(refused.failures.size(), 1u);
    EXPECT_TRUE(fs::exists(dir / "pics/c.jpg"));
    EXPECT_NE(deleteFailureMessage(refused).find(dir.str("pics/c.jpg")), std::string::npos);
}

TEST(ImageFileOps, ADeleteStopsBeforeTheNextFile) {
    TempDir dir;
    writeFile(dir / "pics/a.jpg", "a");
    writeFile(dir / "pics/b.jpg", "b");
    fs::create_directories(dir / "bin");
    std::stop_source stop;
    // The progress callback asks for a stop once one file is done, so the operation sees the stop
    // before it starts the second file.
    platform::WorkControl work{stop.get_token(), [&](const platform::Progress& step) {
                                   if (step.done == 1) stop.request_stop();
                               }};
    const DeleteOutcome outcome =
        deleteImageFiles({dir.str("pics/a.jpg"), dir.str("pics/b.jpg")}, dir.str("bin"), work);
    // A stopped outcome still lists the file that was moved, and the file it did not reach stays
    // in place.
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.deleted.size(), 1u);
    EXPECT_TRUE(fs::exists(dir / "pics/b.jpg"));
}

} // namespace
} // namespace quillet
