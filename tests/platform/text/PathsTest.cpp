/*
 * Tests path splitting and the two path forms of a show file. Names split on either separator.
 * relativeFormForWriting gives a backslash-relative path only when the path lies strictly below
 * the show folder. fullPathForReading joins a stored value onto the folder, using slashes when the
 * folder is POSIX, and by default falls back to a case-insensitive search on disk. A
 * CaseFoldedFolders index can serve repeated lookups, and storedPathForReading chooses between two
 * spellings of one stored name.
 */
#include "platform/text/Paths.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(PathParts, BothSeparators) {
    struct Case {
        std::string path, name, folder, bare, extension;
    };
    // "/file." gives an empty folder, bare name "file" and extension "."; ".hidden" is all
    // extension with an empty bare name.
    const Case cases[] = {
        {"C:\\Shows\\Summer\\show.ini", "show.ini", "C:\\Shows\\Summer", "show", ".ini"},
        {"/home/u/shows/a.b.jpg", "a.b.jpg", "/home/u/shows", "a.b", ".jpg"},
        {"img\\a.jpg", "a.jpg", "img", "a", ".jpg"},
        {"mixed/dir\\file", "file", "mixed/dir", "file", ""},
        {"plain", "plain", "", "plain", ""},
        {"/file.", "file.", "", "file", "."},
        {".hidden", ".hidden", "", "", ".hidden"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fileNamePart(c.path), c.name) << c.path;
        EXPECT_EQ(folderPart(c.path), c.folder) << c.path;
        EXPECT_EQ(bareName(c.path), c.bare) << c.path;
        EXPECT_EQ(extensionPart(c.path), c.extension) << c.path;
    }
    // A drive letter counts as absolute only with a separator after the colon: "C:x.jpg" is not
    // absolute, and neither is a leading backslash without a drive.
    EXPECT_TRUE(isAbsolutePath("C:\\x.jpg"));
    EXPECT_TRUE(isAbsolutePath("d:/x.jpg"));
    EXPECT_TRUE(isAbsolutePath("/x.jpg"));
    EXPECT_FALSE(isAbsolutePath("\\img\\x.jpg"));
    EXPECT_FALSE(isAbsolutePath("img/x.jpg"));
    EXPECT_FALSE(isAbsolutePath("C:x.jpg"));
}

TEST(PathForms, WritingRelativeToTheShowFolder) {
    struct Case {
        std::string path, folder, written;
    };
    // "Summer2" shares the text of "Summer" but is not below it, so the prefix must end at a
    // separator. The folder itself and an empty path are written unchanged, and drive paths match
    // without case.
    const Case cases[] = {
        {"C:\\Shows\\Summer\\img\\a.jpg", "C:\\Shows\\Summer", "img\\a.jpg"},
        {"C:\\Shows\\Summer2\\a.jpg", "C:\\Shows\\Summer", "C:\\Shows\\Summer2\\a.jpg"},
        {"D:\\x.jpg", "C:\\Shows\\Summer", "D:\\x.jpg"},
        {"c:\\shows\\summer\\A.JPG", "C:\\SHOWS\\SUMMER", "A.JPG"},
        {"/home/u/show/img/a.jpg", "/home/u/show", "img\\a.jpg"},
        {"/home/u/showcase/a.jpg", "/home/u/show", "/home/u/showcase/a.jpg"},
        {"/home/u/show", "/home/u/show", "/home/u/show"},
        {"", "/home/u/show", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(relativeFormForWriting(c.path, c.folder), c.written) << c.path;
}

TEST(PathForms, ReadingMakesFullPaths) {
    struct Case {
        std::string value, folder, full;
    };
    // A leading ".\" or "\" is dropped before joining, and absolute values are kept as they stand;
    // under a POSIX folder the backslashes become slashes.
    const Case cases[] = {
        {"img\\a.jpg", "C:\\Shows\\Summer", "C:\\Shows\\Summer\\img\\a.jpg"},
        {".\\img\\a.jpg", "C:\\Shows\\Summer", "C:\\Shows\\Summer\\img\\a.jpg"},
        {"\\img\\a.jpg", "C:\\Shows\\Summer", "C:\\Shows\\Summer\\img\\a.jpg"},
        {"D:\\x.jpg", "C:\\Shows\\Summer", "D:\\x.jpg"},
        {"", "C:\\Shows\\Summer", ""},
        {"img\\a.jpg", "/nowhere/show", "/nowhere/show/img/a.jpg"},
        {"./img/a.jpg", "/nowhere/show", "/nowhere/show/img/a.jpg"},
        {"/abs/a.jpg", "/nowhere/show", "/abs/a.jpg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fullPathForReading(c.value, c.folder), c.full) << c.value;
    // The plain join of BGS_FILE keeps ".\" as it stands.
    EXPECT_EQ(plainJoinForReading(".\\s.wav", "C:\\Shows"), "C:\\Shows\\.\\s.wav");
}

TEST(PathForms, CaseInsensitiveFallbackFindsFilesMadeOnWindows) {
    testing_support::TempDir dir;
    testing_support::writeFile(dir / "Show/Images/Beach.JPG", "x");
    testing_support::writeFile(dir / "Show/exact/a.jpg", "x");
    testing_support::writeFile(dir / "Show/exact/A.jpg", "x");
    const std::string folder = dir.str("Show");
    // Disk holds Images/Beach.JPG, so the differently cased value finds it.
    EXPECT_EQ(fullPathForReading("IMAGES\\beach.jpg", folder), folder + "/Images/Beach.JPG");
    // When both a.jpg and A.jpg exist, the exact spelling is taken.
    EXPECT_EQ(fullPathForReading("exact\\A.jpg", folder),
              folder + "/exact/A.jpg"); // exact match first
    // With no match on disk, the path is built from the value as written, converted to slashes.
    EXPECT_EQ(fullPathForReading("images\\none.jpg", folder), folder + "/images/none.jpg");
    // With the fallback turned off, no search is made and the value's own case is kept.
    EXPECT_EQ(fullPathForReading("IMAGES\\beach.jpg", folder, false), folder + "/IMAGES/beach.jpg");
}

// The index must give the same result as a lookup without one. Each value is asked twice to cover
// answers the index has already gathered, including a nested folder, a name differing only in
// length, and an exact name.
TEST(PathForms, OneFolderIndexPerReadResolvesAsTheSingleLookupDoes) {
    testing_support::TempDir dir;
    testing_support::writeFile(dir / "Show/Images/Beach.JPG", "x");
    testing_support::writeFile(dir / "Show/Images/Sub/Deep.png", "x");
    testing_support::writeFile(dir / "Show/exact/a.jpg", "x");
    testing_support::writeFile(dir / "Show/exact/A.jpg", "x");
    testing_support::writeFile(dir / "Show/long/ab.jpg", "x");
    const std::string folder = dir.str("Show");
    CaseFoldedFolders folders;
    const char* const values[] = {"IMAGES\\beach.jpg", "images\\sub\\DEEP.PNG", "exact\\A.jpg",
                                  "EXACT\\a.jpg",      "images\\none.jpg",      "LONG\\AB.JPG",
                                  "long\\abc.jpg",     "Images\\Beach.JPG"};
    // The index gives what the lookup of each name alone gives, asked in any order and again.
    for (int round = 0; round < 2; ++round)
        for (const char* value : values)
            EXPECT_EQ(fullPathForReading(value, folder, true, &folders),
                      fullPathForReading(value, folder))
                << value;
    EXPECT_EQ(fullPathForReading("images\\sub\\DEEP.PNG", folder, true, &folders),
              folder + "/Images/Sub/Deep.png");
    // A name stored in another encoding is taken by its bytes when a file has exactly those.
    testing_support::writeFile(dir / "Show/caf\xE9.jpg", "x");
    // The second spelling's bytes name a file that exists in the folder, so that spelling is taken
    // over the first.
    EXPECT_EQ(
        storedPathForReading("caf\xC3\xA9.jpg", "caf\xE9.jpg", folder, PathReading::Full, &folders),
        folder + "/caf\xE9.jpg");
    // With both spellings equal, the case-insensitive fallback through the index still applies.
    EXPECT_EQ(storedPathForReading("images\\beach.jpg", "images\\beach.jpg", folder,
                                   PathReading::Full, &folders),
              folder + "/Images/Beach.JPG");
}
