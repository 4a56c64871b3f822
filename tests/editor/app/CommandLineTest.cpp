/*
 * Checks how start-up arguments are read: the version texts made from the version numbers and the
 * build text, the switches and plain paths that CQuilletCommandLine turns into an option, a path
 * and a shell command, the "[number]folder" argument of a folder window, and the kind of start a
 * named path leads to. Each test is table-driven, so a new case is one more row. The command-line
 * cases run each row through a fresh parser, so no state carries from one row to the next.
 */
#include "editor/app/CQuilletCommandLine.h"
#include "editor/app/StartTarget.h"
#include "editor/app/VersionTexts.h"
#include "editor/folders/FolderWindowSwitch.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

using namespace quillet;
using Shell = CQuilletCommandLine::ShellCommand;

// The file version takes the first three numbers as two digits each and leaves out the fourth: {4,
// 1, 7, 9} gives "04" "01" "07", so "040107". The short version takes the number after the name,
// with the major part padded to two digits and the minor part as written: "3.2" gives "03" then
// "2", so "032"; a build text without a number gives "".
TEST(VersionTexts, FromTheVersionNumbersAndTheBuildText) {
    const int version[4] = {3, 20, 0, 0};
    EXPECT_EQ(fileVersionText(version), "032000");
    const int later[4] = {4, 1, 7, 9};
    EXPECT_EQ(fileVersionText(later), "040107");
    EXPECT_EQ(shortVersionText("Quillet 3.20"), "0320");
    EXPECT_EQ(shortVersionText("Quillet 3.2"), "032");
    EXPECT_EQ(shortVersionText("Quillet"), "");
}

TEST(CommandLine, SwitchesAndPlainPaths) {
    struct Case {
        std::vector<std::string> args;
        std::string option;
        std::string optionPath;
        std::string fileName;
        Shell shell;
    };
    // A plain path counts as -O, even one that starts with "/". The switch letter is read in
    // either case and reported in upper case, with its path attached or as the next argument. -C
    // fills only the option path and opens nothing; -N fills both paths and opens the file. Any
    // other switch is reported in lower case and leaves a new, empty show.
    const Case cases[] = {
        {{}, "", "", "", Shell::FileNew},
        {{"/shows/trip.ini"}, "O", "", "/shows/trip.ini", Shell::FileOpen}, // "/" is a path here
        {{"-O/shows/trip.ini"}, "O", "", "/shows/trip.ini", Shell::FileOpen},
        {{"-O", "/shows/trip.ini"}, "O", "", "/shows/trip.ini", Shell::FileOpen},
        {{"-o", "trip.ini"}, "O", "", "trip.ini", Shell::FileOpen},
        {{"-OC:\\Shows\\trip.ini"}, "O", "", "C:\\Shows\\trip.ini", Shell::FileOpen},
        {{"-C/shows/new.ini"}, "C", "/shows/new.ini", "", Shell::FileNothing},
        {{"-C", "/shows/new.ini"}, "C", "/shows/new.ini", "", Shell::FileNothing},
        {{"-cC:\\Shows\\new.ini"}, "C", "C:\\Shows\\new.ini", "", Shell::FileNothing},
        {{"-C"}, "C", "", "", Shell::FileNothing},
        {{"-N/shows/new.ini"}, "N", "/shows/new.ini", "/shows/new.ini", Shell::FileOpen},
        {{"-n", "/shows/new.ini"}, "N", "/shows/new.ini", "/shows/new.ini", Shell::FileOpen},
        {{"-X", "/shows/a.ini"}, "x", "", "", Shell::FileNew}, // another switch opens nothing
    };
    for (const Case& c : cases) {
        CQuilletCommandLine line;
        line.parse(c.args);
        const std::string label = c.args.empty() ? "(none)" : c.args.front();
        EXPECT_EQ(line.option(), c.option) << label;
        EXPECT_EQ(line.optionPath(), c.optionPath) << label;
        EXPECT_EQ(line.fileName(), c.fileName) << label;
        EXPECT_EQ(line.shellCommand(), c.shell) << label;
        // No row here turns the splash off; only -Embedding does, as the next test shows.
        EXPECT_TRUE(line.showSplash()) << label;
    }
}

// -Embedding is the option here, so the last plain argument is kept as the plain parameter but not
// taken as the file to open.
TEST(CommandLine, KeepsTheLastPlainParameterAndTheSplashFlag) {
    CQuilletCommandLine line;
    line.parse({"-Embedding", "a.ini"});
    EXPECT_FALSE(line.showSplash());
    EXPECT_EQ(line.plainParameter(), "a.ini");
    EXPECT_EQ(line.option(), "embedding");
    EXPECT_EQ(line.fileName(), "");
}

TEST(FolderWindowSwitch, NumberInBracketsThenTheFolder) {
    struct Case {
        std::vector<std::string> args;
        int number; // 0: no folder window
        std::string folder;
    };
    // Only a positive whole number between brackets, followed by a non-empty folder, makes a
    // request. A zero, a negative or a non-numeric number, a missing folder, a missing or reversed
    // bracket, or -F with nothing after it all give no request.
    const Case cases[] = {
        {{"-F", "[3]/home/u/pics"}, 3, "/home/u/pics"},
        {{"-F[12]/home/u/my pics"}, 12, "/home/u/my pics"},
        {{"-F", "[3]C:\\Pics"}, 3, "C:\\Pics"},
        {{"-F", "[0]/home/u/pics"}, 0, ""},
        {{"-F", "[-2]/home/u/pics"}, 0, ""},
        {{"-F", "[x]/home/u/pics"}, 0, ""},
        {{"-F", "[3]"}, 0, ""},
        {{"-F", "3]/pics"}, 0, ""},
        {{"-F", "]3[/pics"}, 0, ""},
        {{"-F"}, 0, ""},
        {{"/home/u/show.ini"}, 0, ""},
    };
    for (const Case& c : cases) {
        const auto request = findFolderWindowSwitch(c.args);
        const std::string label = c.args.back();
        if (c.number == 0) {
            EXPECT_FALSE(request.has_value()) << label;
            continue;
        }
        ASSERT_TRUE(request.has_value()) << label;
        EXPECT_EQ(request->number, c.number) << label;
        EXPECT_EQ(request->folder, c.folder) << label;
    }
    // folderWindowEntry writes the same form that findFolderWindowSwitch reads.
    EXPECT_EQ(folderWindowEntry(3, "/home/u/pics"), "[3]/home/u/pics");
}

// A path named at start: a folder is browsed, a picture's folder is browsed with the picture
// selected, anything else (a show, a missing path, a file of another kind) is opened as a show.
TEST(StartTarget, FoldersAndPicturesAreBrowsedAnythingElseIsAShow) {
    testing_support::TempDir dir;
    testing_support::writeFile(dir / "photos" / "IMG_0001.JPG", "x");
    testing_support::writeFile(dir / "photos" / "trip.ini", "[Orvane]\r\n");
    testing_support::writeFile(dir / "photos" / "notes.txt", "x");
    struct Case {
        std::string path;
        StartTarget::Kind kind;
        std::string folder;
    };
    // A folder is browsed as itself and a picture by its parent folder. The show file, the text
    // file and both missing paths all become a Show with no folder.
    const Case cases[] = {
        {dir.str("photos"), StartTarget::Kind::Folder, dir.str("photos")},
        {dir.str("photos/IMG_0001.JPG"), StartTarget::Kind::Picture, dir.str("photos")},
        {dir.str("photos/trip.ini"), StartTarget::Kind::Show, ""},
        {dir.str("photos/notes.txt"), StartTarget::Kind::Show, ""},
        {dir.str("photos/missing.jpg"), StartTarget::Kind::Show, ""},
        {dir.str("missing"), StartTarget::Kind::Show, ""},
    };
    for (const Case& c : cases) {
        const StartTarget target = startTargetFor(c.path);
        EXPECT_EQ(target.kind, c.kind) << c.path;
        EXPECT_EQ(target.folder, c.folder) << c.path;
        // The path given is passed through unchanged, whatever the kind.
        EXPECT_EQ(target.path, c.path);
    }
}
