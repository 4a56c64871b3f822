// quillet-cli webshow and cd.
#include "editor/files/AppSettingsNames.h"
#include "editor/model/CShowProject.h"
#include "editor/res/Strings.h"
#include "platform/ini/SettingsStore.h"

#include "tests/editor/publish/WebShowFixtures.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace quillet;
using testing_support::readFile;
using testing_support::runProgram;
namespace fs = std::filesystem;

namespace {

// Writes each image into folder, GIFs at 64 x 48 and anything else as a five-byte text file,
// appends one entry per image in order and saves the show as show.ini, returning its path.
std::string saveShow(const fs::path& folder, const std::vector<std::string>& images) {
    CShowProject project;
    project.bindToFile((folder / "show.ini").string());
    for (const std::string& image : images) {
        if (image.ends_with(".gif"))
            publish_test::writeGif(folder / image, 64, 48);
        else
            testing_support::writeFile(folder / image, "other");
        EXPECT_TRUE(project.appendEntry(
            CShowItem((folder / image).string(), "about " + image, "", 'A', 0, 0)));
    }
    EXPECT_TRUE(project.save("032000"));
    return (folder / "show.ini").string();
}

} // namespace

TEST(WebshowCommand, ExportsTheShowAndPrintsTheIndexPage) {
    testing_support::TempDir dir;
    // x.bmp holds no picture, so only the three GIFs are reported copied and get pages.
    const std::string show =
        saveShow(dir / "show", {"Blue Sky.gif", "sea.gif", "x.bmp", "sand.gif"});
    publish_test::writeGif(dir / "art" / "title.gif", 10, 10);
    // Every option is given here, so the second run below can only get these values from the
    // settings stored by this one.
    const auto result = runProgram(
        "quillet-cli",
        {"webshow", show, "--out", dir.str("site"), "--title", "Sea & Sky", "--description",
         "Two\nlines", "--home", "../index.htm", "--bgcolor", "#336699", "--frame-width", "5",
         "--frame-color", "#ffcc00", "--title-image", dir.str("art/title.gif")});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Standard output holds only the index page path and a newline; the messages go to standard
    // error.
    EXPECT_EQ(result.out, dir.str("site/show-index.htm") + "\n");
    EXPECT_NE(result.err.find(textWith(kWebFilesCopied, "3")), std::string::npos) << result.err;
    // Page names come out in lowercase with the space turned into an underscore, and the classic
    // template's button pictures are copied too.
    for (const char* file : {"blue_sky.htm", "sea.htm", "sand.htm", "image/blue_sky.gif",
                             "image/title.gif", "image/but_home.gif"})
        EXPECT_TRUE(fs::exists(dir / "site" / file)) << file;
    const std::string index = readFile(dir / "site" / "show-index.htm");
    EXPECT_NE(index.find("<title>Sea & Sky</title>"), std::string::npos);
    // The LF in the description becomes <BR>.
    EXPECT_NE(index.find("Two<BR>lines"), std::string::npos);
    EXPECT_NE(readFile(dir / "site" / "sea.htm").find("bgcolor=\"#FFCC00\""), std::string::npos)
        << "the frame colour as #RRGGBB";
    // 64 + 5 + 5 = 74: the picture's width plus the frame on both sides.
    EXPECT_NE(readFile(dir / "site" / "sea.htm").find("<table width=\"74\""), std::string::npos);

    platform::SettingsStore store{std::string(kAppSettingsKey)};
    EXPECT_EQ(store.readString(kWebShowSection, "SHOWTITLE", ""), "Sea & Sky");
    // The colour is stored as 0xBBGGRR: red 33, green 66, blue 99 of #336699 become 0x996633.
    EXPECT_EQ(store.readInt(kWebShowSection, "BGCOLOR", 0), 0x996633);
    EXPECT_EQ(store.readInt(kWebShowSection, "FRAMEWIDTH", 0), 5);

    // A second run without flags takes the stored values, and --no keeps the existing copies.
    const auto again = runProgram("quillet-cli", {"webshow", show, "--no"});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    const std::string overwriteQuestion = textWith(kWebCopyOverwriteQuestion, "");
    // The question is built with an empty argument, so only its text from the first '!' on is
    // sought.
    EXPECT_NE(again.err.find(overwriteQuestion.substr(overwriteQuestion.find('!'))),
              std::string::npos);
    // The title from the first run is still on the index page, though this run gave no --title.
    EXPECT_NE(readFile(dir / "site" / "show-index.htm").find("<title>Sea & Sky</title>"),
              std::string::npos);
}

// Usage errors exit with 2, a refused export with 1.
TEST(WebshowCommand, RefusesBadArgumentsAndReportsTooFewImages) {
    testing_support::TempDir dir;
    const std::string show = saveShow(dir / "show", {"a.gif", "b.gif"});
    // Neither --out nor a stored folder says where to write.
    EXPECT_EQ(runProgram("quillet-cli", {"webshow", show}).exitCode, 2) << "no folder known";
    // A colour name instead of #RRGGBB is a usage error, as is a frame width that is no number.
    EXPECT_EQ(
        runProgram("quillet-cli", {"webshow", show, "--out", dir.str("w"), "--bgcolor", "red"})
            .exitCode,
        2);
    EXPECT_EQ(
        runProgram("quillet-cli", {"webshow", show, "--out", dir.str("w"), "--frame-width", "x"})
            .exitCode,
        2);
    // 41 is a number but outside 0 to 40, so it is refused with 1 and the range in the message.
    const auto wide =
        runProgram("quillet-cli", {"webshow", show, "--out", dir.str("w"), "--frame-width", "41"});
    EXPECT_EQ(wide.exitCode, 1);
    EXPECT_NE(wide.err.find(textWith(kIntegerOutOfRange, {"0", "40"})), std::string::npos);
    // Two images are too few for a web show.
    const auto few = runProgram("quillet-cli", {"webshow", show, "--out", dir.str("w")});
    EXPECT_EQ(few.exitCode, 1);
    EXPECT_NE(few.err.find(textWith(kWebShowImageCount, "2")), std::string::npos) << few.err;
    // Refused before anything was done: no copy announced, no folder made, no value stored.
    EXPECT_EQ(few.err.find(textWith(kWebFilesCopied, "2")), std::string::npos) << few.err;
    EXPECT_FALSE(fs::exists(dir / "w")) << "the refused export made its folder";
    EXPECT_FALSE(platform::SettingsStore(std::string(kAppSettingsKey))
                     .hasValue(kWebShowSection, "FRAMEWIDTH"));
    // A show file that does not exist exits with 1.
    EXPECT_EQ(
        runProgram("quillet-cli", {"webshow", dir.str("none.ini"), "--out", dir.str("w")}).exitCode,
        1);
}

TEST(WebshowCommand, TemplateChoosesTheLookOfThePages) {
    testing_support::TempDir dir;
    const std::string show = saveShow(dir / "show", {"one.gif", "two.gif", "three.gif"});
    // An unknown template name is a usage error, found before the folder is made.
    const auto bad = runProgram("quillet-cli", {"webshow", show, "--out", dir.str("bad"), "--home",
                                                "../index.htm", "--template", "fancy"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find(textWith(kCliTemplateWanted, "fancy")), std::string::npos) << bad.err;
    EXPECT_FALSE(fs::exists(dir / "bad"));

    struct Case {
        std::vector<std::string> flags;
        bool modern;
    };
    // No flag gives the classic look, the same as "classic".
    const Case cases[] = {
        {{}, false}, {{"--template", "classic"}, false}, {{"--template", "modern"}, true}};
    int run = 0;
    for (const Case& c : cases) {
        const std::string out = dir.str("site" + std::to_string(run++));
        std::vector<std::string> arguments = {"webshow", show,     "--out",
                                              out,       "--home", "../index.htm"};
        arguments.insert(arguments.end(), c.flags.begin(), c.flags.end());
        const auto result = runProgram("quillet-cli", arguments);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, out + "/show-index.htm\n");
        const std::string index = readFile(fs::path(out) / "show-index.htm");
        EXPECT_EQ(index.starts_with("<!DOCTYPE html>"), c.modern) << index.substr(0, 80);
        EXPECT_EQ(fs::exists(fs::path(out) / "modern.css"), c.modern);
        // The responsive show makes a 64 folder because the GIFs are 64 wide, and writes them as
        // PNG; the classic show has the button pictures instead.
        EXPECT_EQ(fs::exists(fs::path(out) / "image" / "64" / "two.png"), c.modern);
        EXPECT_EQ(fs::exists(fs::path(out) / "image" / "but_next.gif"), !c.modern);
    }
}

// On a terminal: a refused export draws no progress and announces no copies; a finished one
// clears its progress line before each message, so that every message stands on its own line.
TEST(WebshowCommand, MessagesOnATerminalStandOnTheirOwnLines) {
    testing_support::TempDir dir;
    const std::string two = saveShow(dir / "two", {"image1.gif", "image2.gif"});
    const std::string refused = testing_support::runProgramOnTerminal(
        "quillet-cli", {"webshow", two, "--out", dir.str("w")});
    EXPECT_EQ(refused.find(text(kProgressExporting)), std::string::npos) << refused;
    EXPECT_EQ(refused.find(textWith(kWebFilesCopied, "2")), std::string::npos) << refused;
    const std::string count = textWith(kWebShowImageCount, "2");
    // Only the first line of the image count message is sought.
    EXPECT_NE(refused.find(count.substr(0, count.find('\n'))), std::string::npos) << refused;

    const std::string three = saveShow(dir / "three", {"image1.gif", "image2.gif", "image3.gif"});
    const std::string seen = testing_support::runProgramOnTerminal(
        "quillet-cli", {"webshow", three, "--out", dir.str("w"), "--home", "../index.htm"});
    const auto copied = seen.find(textWith(kWebFilesCopied, "3"));
    ASSERT_NE(copied, std::string::npos) << seen;
    ASSERT_NE(seen.find(text(kProgressExporting)), std::string::npos) << seen;
    // What stands before the message on its line: the clearing of the progress line.
    const auto lineStart = seen.find_last_of("\r\n", copied - 1);
    ASSERT_NE(lineStart, std::string::npos);
    EXPECT_EQ(seen.substr(lineStart, copied - lineStart), "\r\x1b[K") << seen;
}

TEST(CdCommand, PreparesTheShowFolderWithTheRecordedPlayer) {
    testing_support::TempDir dir;
    const std::string show = saveShow(dir / "cd", {"a.gif", "b.XGP"});
    // The recorded player and a library beside it are copied into the show folder.
    testing_support::writeFile(dir / "player" / "orvane", "player");
    testing_support::writeFile(dir / "player" / "Vantel.dll", "library");
    platform::SettingsStore(std::string(kAppSettingsKey))
        .writeString(kSettingsSection, "OV_APP_PATHNAME", dir.str("player/orvane"));
    const auto result = runProgram("quillet-cli", {"cd", show});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Autorun.inf names the player's copy and uses CRLF lines.
    EXPECT_EQ(readFile(dir / "cd" / "Autorun.inf"),
              "[AutoRun]\r\nopen=Orvane.exe\r\nicon=Orvane.exe,0\r\n");
    EXPECT_EQ(readFile(dir / "cd" / "Orvane.exe"), "player");
    EXPECT_EQ(readFile(dir / "cd" / "Vantel.dll"), "library");
    EXPECT_FALSE(fs::exists(dir / "cd" / "Vantel.chm")) << "not there to copy";
    // Without a show argument cd is a usage error.
    EXPECT_EQ(runProgram("quillet-cli", {"cd"}).exitCode, 2);
}

TEST(PresentCommand, StartsThePlayerOnTheShowFile) {
    testing_support::TempDir dir;
    const std::string show = saveShow(dir / "my show", {"a.gif", "b.gif", "c.gif"});
    // A player that writes down how it was started, named in the editor's settings.
    const fs::path player = dir / "player" / "orvane";
    // The player writes its arguments one per line to started.part and then renames it, so
    // waitForFile never sees a half-written record.
    testing_support::writeFile(
        player, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/started.part\"\n"
                "mv \"$(dirname \"$0\")/started.part\" \"$(dirname \"$0\")/started\"\n");
    // The script must be executable for the editor to start it.
    fs::permissions(player, fs::perms::owner_all);
    ASSERT_TRUE(platform::SettingsStore(std::string(kAppSettingsKey))
                    .writeString(kSettingsSection, "OV_APP_PATHNAME", player.string()));

    const auto result = runProgram("quillet-cli", {"present", show});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, textWith(kCliPresenting, show) + "\n");
    // The player runs on its own; wait for its record.
    ASSERT_TRUE(testing_support::waitForFile(dir / "player" / "started"));
    // The show path, which holds a space, arrives as one argument after /view.
    EXPECT_EQ(readFile(dir / "player" / "started"), "/view\n" + show + "\n");
}

TEST(PresentCommand, RefusesWhatIsNotAShowFile) {
    testing_support::TempDir dir;
    // An INI file with no show entries is not a show.
    testing_support::writeFile(dir / "notes.ini", "[General]\r\nkey=1\r\n");
    const auto result = runProgram("quillet-cli", {"present", dir.str("notes.ini")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find(textWith(kCliNotAShowFile, dir.str("notes.ini"))), std::string::npos)
        << result.err;
    // present without a file is a usage error.
    EXPECT_EQ(runProgram("quillet-cli", {"present"}).exitCode, 2);
}
