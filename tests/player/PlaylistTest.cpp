/*
 * Drives the playlist builders against shows saved through the editor's own show writer and
 * folders of one-byte files, checking order, entry kinds, passwords, depths, problems and
 * refusals. Each test builds its files in a fresh TempDir, often changing them after writing, for
 * example removing a picture, to reach a case. The names helper reduces a playlist to one
 * comparable vector of file names with kind markers. Besides show playlists, the folder playlist,
 * the settings it reads, the show found beside the player and the display helpers are checked on
 * their own.
 */
#include "player/Playlist.h"

#include "player/res/Strings.h"

#include "tests/player/ShowFixtures.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using testing_fixtures::EntrySpec;
using testing_fixtures::touch;
using testing_fixtures::writeShow;
using testing_support::TempDir;

// Each entry becomes its file name plus a kind marker, '!' for Missing and '~' for Clip, so
// "clip.avi~" or "gone.jpg!", letting a test compare the whole playlist in one vector.
std::vector<std::string> names(const Playlist& playlist) {
    std::vector<std::string> result;
    for (const PlaylistEntry& e : playlist.entries)
        result.push_back(std::filesystem::path(e.path).filename().string() +
                         (e.kind == EntryKind::Missing ? "!"
                          : e.kind == EntryKind::Clip  ? "~"
                                                       : ""));
    return result;
}

// Settings adjusters for writeShow, which takes a plain function pointer; these switch error pages
// on or off.
void showErrorsOn(quillet::ShowSettings& s) {
    s.showError = 1;
}
void showErrorsOff(quillet::ShowSettings& s) {
    s.showError = 0;
}

// The sub-show's two pictures replace its entry between a.jpg and the clip; they carry the inner
// password and depth 1, while top-level entries keep "top" and no problem is recorded.
TEST(Playlist, SubShowsArePlayedInPlaceWithTheirOwnPasswords) {
    TempDir dir;
    touch(dir / "a.jpg");
    touch(dir / "b.jpg");
    touch(dir / "sub/c.png");
    touch(dir / "sub/d.gif");
    touch(dir / "clip.avi");
    writeShow(dir / "sub/inner.ini",
              {{(dir / "sub/c.png").string()}, {(dir / "sub/d.gif").string()}}, nullptr, "inner");
    writeShow(dir / "show.ini",
              {{dir.str("a.jpg"), "first<BR>line"},
               {dir.str("sub/inner.ini")},
               {dir.str("clip.avi")},
               {dir.str("b.jpg")}},
              nullptr, "top");
    const Playlist playlist = buildShowPlaylist(dir.str("show.ini"));
    ASSERT_TRUE(playlist.ok()) << playlist.error;
    EXPECT_EQ(names(playlist),
              (std::vector<std::string>{"a.jpg", "c.png", "d.gif", "clip.avi~", "b.jpg"}));
    EXPECT_EQ(playlist.entries[0].info, "first<BR>line");
    EXPECT_EQ(playlist.entries[0].password, "top");
    EXPECT_EQ(playlist.entries[1].password, "inner");
    EXPECT_EQ(playlist.entries[1].depth, 1);
    EXPECT_TRUE(playlist.problems.empty());
}

// one.ini -> two.ini -> one.ini is a cycle and two.ini also names itself; both back references are
// dropped, each leaving one problem, so only a.jpg and b.jpg remain to play.
TEST(Playlist, CyclesAreRefusedAndTheRestPlays) {
    TempDir dir;
    touch(dir / "a.jpg");
    touch(dir / "b.jpg");
    writeShow(dir / "one.ini", {{dir.str("a.jpg")}, {dir.str("two.ini")}});
    writeShow(dir / "two.ini", {{dir.str("b.jpg")}, {dir.str("one.ini")}, {dir.str("two.ini")}});
    const Playlist playlist = buildShowPlaylist(dir.str("one.ini"));
    ASSERT_TRUE(playlist.ok());
    EXPECT_EQ(names(playlist), (std::vector<std::string>{"a.jpg", "b.jpg"}));
    EXPECT_EQ(playlist.problems.size(), 2u);
}

// Depth counts from 0 at show0, so each show from show0 to the one at the limit adds its picture
// and the first show past the limit is refused with one problem naming it.
TEST(Playlist, SubShowsNestAtMostSixteenDeep) {
    TempDir dir;
    // show0 -> show1 -> ... -> show20, each with one image of its own.
    constexpr int kShows = 21;
    for (int i = 0; i < kShows; ++i) {
        const std::string image = touch(dir / ("img" + std::to_string(i) + ".jpg"));
        std::vector<EntrySpec> entries{{image}};
        if (i + 1 < kShows) entries.push_back({dir.str("show" + std::to_string(i + 1) + ".ini")});
        writeShow(dir / ("show" + std::to_string(i) + ".ini"), entries);
    }
    const Playlist playlist = buildShowPlaylist(dir.str("show0.ini"));
    // One picture per show at depths 0 to kMaxSubShowDepth gives kMaxSubShowDepth + 1 entries.
    ASSERT_EQ(playlist.entries.size(), static_cast<std::size_t>(kMaxSubShowDepth + 1));
    EXPECT_EQ(playlist.entries.back().depth, kMaxSubShowDepth);
    ASSERT_EQ(playlist.problems.size(), 1u);
    EXPECT_EQ(playlist.problems[0],
              textWith(kSubShowTooDeep, {std::to_string(kMaxSubShowDepth), dir.str("show17.ini")}));
}

// Ten references a level multiply: 10 insertions at depth 1, 100 at depth 2 and so on; once the
// count passes kMaxSubShowInsertions the whole show is refused, with no entries and an error
// naming the top show by its weakly_canonical path.
TEST(Playlist, SubShowsThatFanOutAreRefusedPastTheCap) {
    TempDir dir;
    // show0 names show1 ten times, show1 names show2 ten times, ... down to show16 with one
    // picture: 10^16 insertions if nothing stopped them.
    constexpr int kShows = 17;
    touch(dir / "leaf.jpg");
    for (int i = 0; i < kShows; ++i) {
        std::vector<EntrySpec> entries;
        if (i + 1 < kShows)
            entries.assign(10, EntrySpec{dir.str("show" + std::to_string(i + 1) + ".ini")});
        else
            entries.push_back({dir.str("leaf.jpg")});
        writeShow(dir / ("show" + std::to_string(i) + ".ini"), entries);
    }
    const Playlist playlist = buildShowPlaylist(dir.str("show0.ini"));
    EXPECT_FALSE(playlist.ok());
    EXPECT_EQ(playlist.error,
              textWith(kSubShowsTooMuchWork,
                       {std::filesystem::weakly_canonical(dir / "show0.ini").string(),
                        std::to_string(kMaxSubShowInsertions)}));
    EXPECT_TRUE(playlist.entries.empty());

    // Named many times within the cap, a sub-show plays every time.
    writeShow(dir / "wide.ini", std::vector<EntrySpec>(50, EntrySpec{dir.str("show16.ini")}));
    EXPECT_EQ(buildShowPlaylist(dir.str("wide.ini")).entries.size(), 50u);
}

TEST(Playlist, EntriesAndPathsComeFromTheEditorsReader) {
    TempDir dir;
    touch(dir / "a.jpg");
    touch(dir / "b_cafX.jpg");
    touch(dir / "C.JPG");
    touch(dir / "d.jpg");
    writeShow(dir / "show.ini",
              {{dir.str("a.jpg")},
               {dir.str("b_cafX.jpg")},
               {dir.str("C.JPG")},
               {dir.str("gone.jpg")},
               {dir.str("d.jpg")}},
              showErrorsOn);
    // A Latin-1 byte in a name, on disk and in the show; a name in another case than the file.
    const std::string latin1 = "b_caf\xE9.jpg";
    std::filesystem::rename(dir / "b_cafX.jpg", dir / latin1);
    std::filesystem::rename(dir / "C.JPG", dir / "c.jpg");
    // The saved show is patched so it holds the Latin-1 byte and "C.jpg", a case unlike the c.jpg
    // now on disk; 10 and 5 are the lengths of the names replaced.
    std::string bytes = testing_support::readFile(dir / "show.ini");
    bytes.replace(bytes.find("b_cafX.jpg"), 10, latin1);
    bytes.replace(bytes.find("C.JPG"), 5, "C.jpg");
    testing_support::writeFile(dir / "show.ini", bytes);

    const Playlist playlist = buildShowPlaylist(dir.str("show.ini"));
    ASSERT_TRUE(playlist.ok()) << playlist.error;
    // With showError on, gone.jpg stays as a missing entry in its place and firstMissing records
    // its path.
    EXPECT_EQ(names(playlist),
              (std::vector<std::string>{"a.jpg", latin1, "c.jpg", "gone.jpg!", "d.jpg"}));
    EXPECT_EQ(playlist.firstMissing, dir.str("gone.jpg"));
}

// gone.ini loses its only picture after writing and so fails with kNoPictureFound naming that
// picture; empty.ini has no entries and fails with kNothingToPresent naming the show.
TEST(Playlist, AShowWithNothingToPresentIsRefused) {
    TempDir dir;
    touch(dir / "a.jpg");
    writeShow(dir / "gone.ini", {{dir.str("a.jpg")}}, showErrorsOn);
    writeShow(dir / "empty.ini", {});
    std::filesystem::remove(dir / "a.jpg");
    EXPECT_EQ(buildShowPlaylist(dir.str("gone.ini")).error,
              textWith(kNoPictureFound, {dir.str("a.jpg")}));
    EXPECT_EQ(buildShowPlaylist(dir.str("empty.ini")).error,
              textWith(kNothingToPresent, {dir.str("empty.ini")}));
}

TEST(Playlist, MissingFilesShowAsErrorsOnlyWithShowError) {
    struct Case {
        void (*adjust)(quillet::ShowSettings&);
        std::vector<std::string> expected;
    };
    // notes.txt is left out under both settings; gone.jpg and gone.ini, removed after writing,
    // appear marked '!' only when showError is 1.
    const Case cases[] = {
        {showErrorsOn, {"a.jpg", "gone.jpg!", "b.jpg", "gone.ini!"}},
        {showErrorsOff, {"a.jpg", "b.jpg"}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        touch(dir / "a.jpg");
        touch(dir / "b.jpg");
        touch(dir / "gone.jpg");
        touch(dir / "gone.ini");
        touch(dir / "notes.txt");
        writeShow(dir / "show.ini",
                  {{dir.str("a.jpg")},
                   {dir.str("gone.jpg")},
                   {dir.str("notes.txt")},
                   {dir.str("b.jpg")},
                   {dir.str("gone.ini")}},
                  c.adjust);
        std::filesystem::remove(dir / "gone.jpg");
        std::filesystem::remove(dir / "gone.ini");
        const Playlist playlist = buildShowPlaylist(dir.str("show.ini"));
        EXPECT_EQ(names(playlist), c.expected);
        EXPECT_EQ(playlist.problems.size(), 2u); // the trace hears of them either way
    }
}

TEST(Playlist, RelativeNamesFromWindowsShowsResolveWithoutRegardToCase) {
    TempDir dir;
    touch(dir / "Pics/Photo.JPG");
    // Written by hand with CRLF lines and a relative backslash path in another case; it resolves
    // to Pics/Photo.JPG and the entry keeps the name as on disk.
    testing_support::writeFile(
        dir / "show.ini", "; IMPORTANT: Do not manually edit this file !\r\n"
                          "[Orvane]\r\nInternet=http://www.orvane.example\r\nFILEVERSION=032000\r\n"
                          "[IMG0000]\r\nIMAGE=.\\pics\\photo.jpg\r\n");
    const Playlist playlist = buildShowPlaylist(dir.str("show.ini"));
    ASSERT_TRUE(playlist.ok()) << playlist.error;
    EXPECT_EQ(names(playlist), (std::vector<std::string>{"Photo.JPG"}));
}

// A file from elsewhere and a file that does not exist both give a playlist that is not ok.
TEST(Playlist, RefusesWhatIsNoShow) {
    TempDir dir;
    testing_support::writeFile(dir / "other.ini",
                               "[Orvane]\nInternet=http://elsewhere.example\nFILEVERSION=032000\n");
    EXPECT_FALSE(buildShowPlaylist(dir.str("other.ini")).ok());
    EXPECT_FALSE(buildShowPlaylist(dir.str("absent.ini")).ok());
}

// Only picture files are taken, listed here A.png before b.jpg; sub/c.jpg joins only when recursiv
// is 1, and a folder that does not exist is not ok.
TEST(Playlist, FolderPresentationTakesSubfoldersOnlyWhenAsked) {
    TempDir dir;
    touch(dir / "photos/b.jpg");
    touch(dir / "photos/A.png");
    touch(dir / "photos/readme.txt");
    touch(dir / "photos/sub/c.jpg");
    quillet::ShowSettings settings;
    settings.recursiv = 0;
    EXPECT_EQ(names(buildFolderPlaylist(dir.str("photos"), settings)),
              (std::vector<std::string>{"A.png", "b.jpg"}));
    settings.recursiv = 1;
    EXPECT_EQ(names(buildFolderPlaylist(dir.str("photos"), settings)),
              (std::vector<std::string>{"A.png", "b.jpg", "c.jpg"}));
    EXPECT_FALSE(buildFolderPlaylist(dir.str("nowhere"), settings).ok());
}

// The second argument set to true gives autoExit 1 whatever the file says; an absent file yields
// the default ShowSettings timer.
TEST(Playlist, FolderSettingsComeFromTheUserSettingsFile) {
    TempDir dir;
    writeShow(dir / "User.ini", {}, [](quillet::ShowSettings& s) {
        s.timer = 9;
        s.autoExit = 0;
    });
    EXPECT_EQ(folderPresentationSettings(dir.str("User.ini"), false).timer, 9);
    EXPECT_EQ(folderPresentationSettings(dir.str("User.ini"), false).autoExit, 0);
    EXPECT_EQ(folderPresentationSettings(dir.str("User.ini"), true).autoExit, 1);
    EXPECT_EQ(folderPresentationSettings(dir.str("absent.ini"), false).timer,
              quillet::ShowSettings{}.timer);
}

// Autorun.ini is passed over and b.ini is taken before c.ini; a folder that does not exist gives
// an empty string.
TEST(Playlist, ShowBesidePlayerIsTheFirstShowFileThere) {
    TempDir dir;
    testing_support::writeFile(dir / "Autorun.ini", "[AutoRun]\r\nopen=Orvane.exe\r\n");
    writeShow(dir / "b.ini", {});
    writeShow(dir / "c.ini", {});
    EXPECT_EQ(showFileBesidePlayer(dir.str()), dir.str("b.ini"));
    EXPECT_EQ(showFileBesidePlayer(dir.str("nowhere")), "");
}

// Mode 0 drops only the last extension, 1 keeps the file name and 2 the whole path; <BR> in either
// case becomes a newline, other tags stay, and an unclosed "<BR" is left as it is.
TEST(Playlist, DisplayNamesAndInfoText) {
    EXPECT_EQ(displayName("/s/pics/a.b.jpg", 0), "a.b");
    EXPECT_EQ(displayName("/s/pics/a.b.jpg", 1), "a.b.jpg");
    EXPECT_EQ(displayName("/s/pics/a.b.jpg", 2), "/s/pics/a.b.jpg");
    EXPECT_EQ(infoTextForDisplay("one<BR>two<br>three<b>x</b>"), "one\ntwo\nthree<b>x</b>");
    EXPECT_EQ(infoTextForDisplay("<BR"), "<BR");
}

} // namespace
} // namespace orvane
