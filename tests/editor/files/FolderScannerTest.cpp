/*
 * Tests how image files are recognised and found. A path counts as an image by its last extension,
 * matched without regard to case against a fixed list; profiles narrow that list to the types one
 * decoder family reads. `scanImageFiles` lists the image files of a folder, and of its subfolders
 * if asked. Files come in `precedesByName` order, each subfolder's files at the subfolder's place,
 * with dot folders skipped and link loops entered only once. The scan reports progress for each
 * folder it lists and stops before the next folder once a stop is requested. `listFolder` returns
 * every entry with its kind, where a link counts as what it points to.
 */
#include "editor/files/FolderScanner.h"
#include "editor/files/ImageTypes.h"
#include "tests/support/ProgressRecorder.h"
#include "tests/support/TestFiles.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace quillet;
using testing::ElementsAre;
using testing_support::TempDir;
using testing_support::writeFile;

TEST(ImageTypes, WholeExtensionOfTheListWithoutRegardToCase) {
    struct Case {
        const char* path;
        bool accepted;
    };
    // Only the whole last extension counts. ".jpeg", ".jp" and an empty extension fail. "jpg" with
    // no dot fails. A folder named "pics.jpg" does not make its file an image. "a.jpg.txt" is
    // judged by ".txt".
    const Case cases[] = {
        {"/pics/a.jpg", true},       {"/pics/a.JPG", true},   {"C:\\Pics\\a.Tif", true},
        {"/pics/a.xgp", true},       {"/pics/a.b.png", true}, {"/pics/a.jpeg", false},
        {"/pics/a.jp", false},       {"/pics/a.", false},     {"/pics/jpg", false},
        {"/pics.jpg/readme", false}, {"/pics/a.avi", false},  {"/pics/show.ini", false},
        {"/pics/a.jpg.txt", false},  {"C:\\a.jpg\\b", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isAcceptedImageFile(c.path), c.accepted) << c.path;
}

TEST(ImageTypes, ProfilesNameTheirDecoderFamilies) {
    // Picture reads XGS but not PNG; ISource reads PNG but not ICO. The ALL profile's pattern list
    // is compared exactly, in this order.
    const auto& picture = imageTypeProfile(ImageTypeProfileId::Picture);
    const auto& isource = imageTypeProfile(ImageTypeProfileId::ISource);
    EXPECT_TRUE(hasImageTypeOf(picture, "a.XGS"));
    EXPECT_FALSE(hasImageTypeOf(picture, "a.png"));
    EXPECT_TRUE(hasImageTypeOf(isource, "a.png"));
    EXPECT_FALSE(hasImageTypeOf(isource, "a.ico"));
    EXPECT_EQ(imageTypeProfile(ImageTypeProfileId::All).name, "ALL");
    EXPECT_EQ(imageTypeProfile(ImageTypeProfileId::All).patterns,
              "*.JPG;*.GIF;*.BMP;*.DIB;*.PSD;*.PCX;*.PCD;*.PNG;*.TGA;*.TIF;*.EMF;*.WMF;*.ICO;*.XGS;"
              "*.XGP");
}

class FolderScannerTest : public testing::Test {
protected:
    TempDir dir;
    std::string at(const char* relative) const { return dir.str(relative); }
};

TEST_F(FolderScannerTest, ListsImagesInNameOrderWithoutRegardToCase) {
    // The expected order A.jpg, a.jpg, b.JPG, C.png ignores case, with upper case first on a tie.
    // notes.txt, README and x.jpeg are not image files, and the folder sub.jpg is left out.
    for (const char* name : {"b.JPG", "a.jpg", "C.png", "A.jpg", "notes.txt", "README", "x.jpeg"})
        writeFile(dir / name, "x");
    std::filesystem::create_directories(dir / "sub.jpg"); // a folder is never an image

    EXPECT_THAT(scanImageFiles(dir.str(), false),
                ElementsAre(at("A.jpg"), at("a.jpg"), at("b.JPG"), at("C.png")));
}

TEST_F(FolderScannerTest, RecursionDescendsInPlaceAndSkipsDotFolders) {
    // Each subfolder's files come right after the files named before it: a, m/b, m/deeper/c, n,
    // then z and Z2, which compare without regard to case. The .hidden folder is skipped, but the
    // dot file .e.bmp inside z is kept.
    for (const char* name :
         {"a.jpg", "m/b.jpg", "m/deeper/c.gif", "n.png", ".hidden/d.jpg", "z/.e.bmp", "Z2/f.tif"})
        writeFile(dir / name, "x");

    EXPECT_THAT(scanImageFiles(dir.str(), true),
                ElementsAre(at("a.jpg"), at("m/b.jpg"), at("m/deeper/c.gif"), at("n.png"),
                            at("z/.e.bmp"), at("Z2/f.tif")));
    EXPECT_THAT(scanImageFiles(dir.str(), false), ElementsAre(at("a.jpg"), at("n.png")));
}

TEST_F(FolderScannerTest, MissingFolderAndLinkLoopsGiveFiniteResults) {
    // A missing folder and an empty path both give an empty list, not an error.
    EXPECT_TRUE(scanImageFiles(at("missing"), true).empty());
    EXPECT_TRUE(scanImageFiles("", true).empty());

    writeFile(dir / "loop/a.jpg", "x");
    // loop/again points back at loop. A recursive scan still lists a.jpg once and ends.
    std::filesystem::create_directory_symlink(dir / "loop", dir / "loop/again");
    EXPECT_THAT(scanImageFiles(at("loop"), true), ElementsAre(at("loop/a.jpg")));
}

TEST_F(FolderScannerTest, ListingKeepsEveryEntryWithItsKind) {
    writeFile(dir / "list/b.txt", "x");
    std::filesystem::create_directories(dir / "list/A");
    // Each entry carries its name, full path and kind. "A" comes before "b.txt".
    const auto entries = listFolder(at("list"));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "A");
    EXPECT_EQ(entries[0].kind, FolderEntryKind::Directory);
    EXPECT_EQ(entries[1].path, at("list/b.txt"));
    EXPECT_EQ(entries[1].kind, FolderEntryKind::File);
}

// The kind comes from the listing itself where it can; links still count as what they point to.
TEST_F(FolderScannerTest, LinksCountAsTheirTargets) {
    writeFile(dir / "links/photo.jpg", "x");
    std::filesystem::create_directories(dir / "links/sub");
    std::filesystem::create_symlink(dir / "links/photo.jpg", dir / "links/to-photo.jpg");
    std::filesystem::create_directory_symlink(dir / "links/sub", dir / "links/to-sub");
    std::filesystem::create_symlink(dir / "links/gone.jpg", dir / "links/dangling.jpg");
    // A dangling link is Other. Links to a file and to a folder take the kind of their target. The
    // entries come back in name order, which this table follows.
    const struct {
        const char* name;
        FolderEntryKind kind;
    } cases[] = {{"dangling.jpg", FolderEntryKind::Other},
                 {"photo.jpg", FolderEntryKind::File},
                 {"sub", FolderEntryKind::Directory},
                 {"to-photo.jpg", FolderEntryKind::File},
                 {"to-sub", FolderEntryKind::Directory}};
    const auto entries = listFolder(at("links"));
    ASSERT_EQ(entries.size(), std::size(cases));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].name, cases[i].name);
        EXPECT_EQ(entries[i].kind, cases[i].kind) << cases[i].name;
    }
    // The link to an image counts as an image; the dangling .jpg link does not.
    EXPECT_THAT(scanImageFiles(at("links"), false),
                ElementsAre(at("links/photo.jpg"), at("links/to-photo.jpg")));
}

TEST(FolderOrder, UpperCaseFirstThenExactName) {
    // Names compare without regard to case first, and only equal names fall back to exact order,
    // where upper case wins. A shorter name that is a prefix of another comes first.
    EXPECT_TRUE(precedesByName("A.jpg", "a.jpg"));
    EXPECT_TRUE(precedesByName("a.jpg", "B.jpg"));
    EXPECT_TRUE(precedesByName("photo.jpg", "photo1.jpg"));
    EXPECT_FALSE(precedesByName("b", "B"));
}

TEST_F(FolderScannerTest, ProgressNamesEachFolderAndAStopEndsTheScanBeforeTheNext) {
    for (const char* name : {"a.jpg", "m/b.jpg", "m/deeper/c.gif", "n.png", "z/d.bmp"})
        writeFile(dir / name, "x");
    using Step = testing_support::ProgressRecorder::Step;

    testing_support::ProgressRecorder whole;
    EXPECT_EQ(scanImageFiles(dir.str(), true, whole.control()).size(), 5u);
    // One step before each folder is listed, plus a final step with an empty name. The first value
    // counts the images found so far. For example, it is 4 before z, after a, m/b, m/deeper/c and
    // n. The final step carries 5 and 5.
    EXPECT_EQ(whole.steps, (std::vector<Step>{{0, 0, dir.str()},
                                              {1, 0, at("m")},
                                              {2, 0, at("m/deeper")},
                                              {4, 0, at("z")},
                                              {5, 5, ""}}));

    // Stopped when "m/deeper" comes up: it is never listed, nor anything after it.
    std::stop_source stop;
    std::vector<std::string> named;
    // The stop is requested when m/deeper is announced. Its file and n.png are never listed, but
    // m/deeper still appears among the named folders.
    const platform::WorkControl control{stop.get_token(), [&](const platform::Progress& step) {
                                            named.emplace_back(step.current);
                                            if (step.current == at("m/deeper")) stop.request_stop();
                                        }};
    EXPECT_THAT(scanImageFiles(dir.str(), true, control), ElementsAre(at("a.jpg"), at("m/b.jpg")));
    EXPECT_THAT(named, ElementsAre(dir.str(), at("m"), at("m/deeper")));
}
