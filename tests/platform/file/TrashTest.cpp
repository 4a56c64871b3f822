/*
 * Checks the trash helpers: how a path is percent-escaped for storage, the text of an info file,
 * the deletion date format, and the numbered names tried when a name is taken. Table tests check
 * the pure helpers. moveToTrash is then run end to end against homeTrashFolder(), which the test
 * expects under XDG_DATA_HOME. That run checks the moved file, its info file, a second file of the
 * same name, and a missing file.
 */
#include "platform/file/Trash.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

// Letters, digits, '/', '.', '-', '_' and '~' stay as they are. A space, '%', '#' and '?' become
// %XX, and a non-ASCII letter is escaped once for each of its UTF-8 bytes, two here.
TEST(Trash, PathsAreStoredEscapedAsInAddresses) {
    struct Case {
        const char* path;
        const char* stored;
    };
    const Case cases[] = {
        {"/home/ann/Pics/a.jpg", "/home/ann/Pics/a.jpg"},
        {"/home/ann/My Pics/a b.jpg", "/home/ann/My%20Pics/a%20b.jpg"},
        {"/p/100%_ready#1?.jpg", "/p/100%25_ready%231%3F.jpg"},
        {"/p/Mär.jpg", "/p/M%C3%A4r.jpg"},
        {"relative/x~y-z.png", "relative/x~y-z.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::trashEscapePath(c.path), c.stored) << c.path;
}

TEST(Trash, InfoFileAndNamesFollowTheTrashSpecification) {
    EXPECT_EQ(platform::trashInfoText("/home/ann/a b.jpg", "2026-12-13T19:05:09"),
              "[Trash Info]\nPath=/home/ann/a%20b.jpg\nDeletionDate=2026-12-13T19:05:09\n");
    // tm_isdst = -1 lets mktime decide daylight saving, so local fields made into a time_t come
    // back unchanged in the formatted date.
    std::tm when{};
    when.tm_year = 2026 - 1900;
    when.tm_mon = 0;
    when.tm_mday = 2;
    when.tm_hour = 3;
    when.tm_min = 4;
    when.tm_sec = 5;
    when.tm_isdst = -1;
    EXPECT_EQ(platform::trashDeletionDate(std::mktime(&when)), "2026-01-02T03:04:05");

    struct Case {
        const char* name;
        int n;
        const char* candidate;
    };
    // n = 0 keeps the name as it is; otherwise n + 1 goes before the last extension. A name with
    // no dot, or only a leading dot, gets the number appended.
    const Case cases[] = {
        {"a.jpg", 0, "a.jpg"},   {"a.jpg", 1, "a.2.jpg"},     {"a.b.jpg", 2, "a.b.3.jpg"},
        {"noext", 1, "noext.2"}, {".hidden", 1, ".hidden.2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::trashNameCandidate(c.name, c.n), c.candidate) << c.name << " " << c.n;
}

// The home trash ($XDG_DATA_HOME/Trash, pointed into the test's folder): the file and its info
// file; a second file of the same name takes a new name and the first stays restorable.
TEST(Trash, AFileGoesIntoTheHomeTrashWithItsInfoFile) {
    TempDir dir;
    const fs::path trash = platform::homeTrashFolder();
    // The home trash must be derived from XDG_DATA_HOME, which the test environment points into
    // its own folder.
    ASSERT_EQ(trash, fs::path(std::getenv("XDG_DATA_HOME")) / "Trash");
    writeFile(dir / "Pics/My photo.jpg", "first");
    // Taken before the move, so the stored date must fall within the next two seconds to allow for
    // a slow run.
    const std::time_t before = std::time(nullptr);
    const platform::TrashResult first = platform::moveToTrash(dir / "Pics/My photo.jpg");
    ASSERT_TRUE(first.ok) << first.error;
    EXPECT_FALSE(fs::exists(dir / "Pics/My photo.jpg"));
    EXPECT_EQ(first.trashedFile, trash / "files/My photo.jpg");
    EXPECT_EQ(readFile(first.trashedFile), "first");
    EXPECT_EQ(first.infoFile, trash / "info/My photo.jpg.trashinfo");
    const std::string info = readFile(first.infoFile);
    const std::string expectedStart =
        "[Trash Info]\nPath=" + platform::trashEscapePath((dir / "Pics/My photo.jpg").string()) +
        "\nDeletionDate=";
    EXPECT_EQ(info.substr(0, expectedStart.size()), expectedStart);
    // 19 characters is the length of the date format checked in the test above.
    const std::string date = info.substr(expectedStart.size(), 19);
    EXPECT_TRUE(date == platform::trashDeletionDate(before) ||
                date == platform::trashDeletionDate(before + 1) ||
                date == platform::trashDeletionDate(before + 2))
        << date;

    writeFile(dir / "Pics/My photo.jpg", "second");
    const platform::TrashResult second = platform::moveToTrash(dir / "Pics/My photo.jpg");
    ASSERT_TRUE(second.ok) << second.error;
    // The clash takes the n = 1 candidate, and the first trashed file stays untouched under its
    // own name.
    EXPECT_EQ(second.trashedFile, trash / "files/My photo.2.jpg");
    EXPECT_TRUE(fs::exists(trash / "info/My photo.2.jpg.trashinfo"));
    EXPECT_EQ(readFile(trash / "files/My photo.jpg"), "first");
    EXPECT_EQ(readFile(trash / "files/My photo.2.jpg"), "second");

    // A failed move must not leave an info file behind.
    const platform::TrashResult missing = platform::moveToTrash(dir / "Pics/gone.jpg");
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.error.empty());
    EXPECT_FALSE(fs::exists(trash / "info/gone.jpg.trashinfo"));
}
