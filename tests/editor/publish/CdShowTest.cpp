// Preparing a show folder for a CD.
#include "editor/publish/CdShow.h"
#include "editor/model/CShowProject.h"
#include "editor/res/Strings.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace quillet;
using testing_support::readFile;
using testing_support::writeFile;
namespace fs = std::filesystem;

namespace {

class CdShowTest : public ::testing::Test {
protected:
    // Builds a player program with owner permissions in a player folder, with a help file and a
    // library beside it, plus an empty cd folder that holds the show's path.
    CdShowTest() {
        writeFile(player, "player program");
        fs::permissions(player, fs::perms::owner_all);
        writeFile(dir / "player" / "Vantel.chm", "help");
        writeFile(dir / "player" / "Vantel.dll", "library");
        fs::create_directories(dir / "cd");
    }
    testing_support::TempDir dir;
    fs::path player = dir / "player" / "orvane";
    std::string show = dir.str("cd/show.ini");
};

} // namespace

TEST_F(CdShowTest, WritesAutorunAndCopiesThePlayerAndItsHelp) {
    // The old autorun file is longer than the new one, so an exact content match shows the file is
    // rewritten whole, with no leftover tail.
    writeFile(dir / "cd" / "Autorun.inf",
              "old autorun that is longer than the new one ...........");
    const CdShowResult result = prepareCdShow(show, player.string(), false);
    EXPECT_TRUE(result.autorunWritten && result.playerCopied && result.helpCopied);
    EXPECT_EQ(readFile(dir / "cd" / "Autorun.inf"),
              "[AutoRun]\r\nopen=Orvane.exe\r\nicon=Orvane.exe,0\r\n");
    // The player is copied under the fixed program name and keeps its execute permission.
    EXPECT_EQ(readFile(dir / "cd" / "Orvane.exe"), "player program");
    EXPECT_NE(fs::status(dir / "cd" / "Orvane.exe").permissions() & fs::perms::owner_exec,
              fs::perms::none);
    EXPECT_EQ(readFile(dir / "cd" / "Vantel.chm"), "help");
    // The library is not copied, because the call was told the show has no scrambled images.
    EXPECT_FALSE(fs::exists(dir / "cd" / "Vantel.dll"));
    EXPECT_TRUE(result.outcome.ok());
}

TEST_F(CdShowTest, AFileThatIsThereButCannotBeCopiedIsAFailure) {
    // The failed help copy does not undo the steps before it, and the message names the file and
    // the cd folder.
    fs::create_directories(dir / "cd" / "Vantel.chm"); // a folder where the help belongs
    const CdShowResult result = prepareCdShow(show, player.string(), false);
    EXPECT_TRUE(result.autorunWritten && result.playerCopied);
    EXPECT_FALSE(result.helpCopied);
    EXPECT_TRUE(result.outcome.failed());
    EXPECT_EQ(result.outcome.message(), textWith(kCdFileNotCopied, {"Vantel.chm", dir.str("cd")}));

    fs::remove(dir / "cd" / "Vantel.chm");
    fs::remove(dir / "cd" / "Autorun.inf");
    // A folder in the autorun file's place makes that write fail, and this is reported even when
    // no player is given.
    fs::create_directories(dir / "cd" / "Autorun.inf"); // a folder in its place
    EXPECT_EQ(prepareCdShow(show, std::nullopt, false).outcome.message(),
              textWith(kAutorunNotWritten, dir.str("cd")));
}

TEST_F(CdShowTest, LibraryOnlyForScrambledImages) {
    CShowProject project;
    project.bindToFile(show);
    EXPECT_TRUE(project.appendEntry(CShowItem(dir.str("cd/a.jpg"), "", "", 'A', 0, 0)));
    // The flag alone decides whether the library is copied, so only the second call, made after an
    // .xgp entry is added, copies it.
    EXPECT_FALSE(prepareCdShow(show, player.string(), project.hasScrambledImages()).libraryCopied);
    EXPECT_FALSE(fs::exists(dir / "cd" / "Vantel.dll"));
    EXPECT_TRUE(project.appendEntry(CShowItem(dir.str("cd/b.xgp"), "", "", 'A', 0, 0)));
    EXPECT_TRUE(prepareCdShow(show, player.string(), project.hasScrambledImages()).libraryCopied);
    EXPECT_EQ(readFile(dir / "cd" / "Vantel.dll"), "library");
}

TEST_F(CdShowTest, WithoutAPlayerOnlyTheAutorunFile) {
    // With no player, only the autorun file is created, even when the show has scrambled images.
    const CdShowResult result = prepareCdShow(show, std::nullopt, true);
    EXPECT_TRUE(result.autorunWritten);
    EXPECT_FALSE(result.playerCopied || result.helpCopied || result.libraryCopied);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir / "cd"))
        names.push_back(entry.path().filename());
    EXPECT_EQ(names, (std::vector<std::string>{"Autorun.inf"}));

    // A player whose files are missing copies nothing either.
    const CdShowResult gone = prepareCdShow(show, dir.str("nowhere/orvane"), true);
    EXPECT_FALSE(gone.playerCopied || gone.helpCopied || gone.libraryCopied);
    EXPECT_TRUE(gone.outcome.ok()) << "what is missing is no failure";
}

TEST_F(CdShowTest, ShowInThePlayersFolderLeavesItsFilesIntact) {
    const std::string inPlayerFolder = dir.str("player/show.ini");
    // The show's folder is the player's own folder, so each copy would land on its source; those
    // copies are skipped, and the source files keep their content.
    const CdShowResult result = prepareCdShow(inPlayerFolder, player.string(), true);
    EXPECT_FALSE(result.helpCopied) << "a copy onto itself is skipped";
    EXPECT_EQ(readFile(player), "player program");
    EXPECT_EQ(readFile(dir / "player" / "Vantel.chm"), "help");
    EXPECT_EQ(readFile(dir / "player" / "Vantel.dll"), "library");
}
