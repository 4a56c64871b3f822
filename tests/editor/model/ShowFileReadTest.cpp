// Opening and loading show files: recognition, read defaults, clamps, entries.
#include "editor/model/CShowProject.h"
#include "editor/model/ShowConstants.h"
#include "editor/model/ShowFileCodec.h"
#include "editor/res/Strings.h"
#include "platform/ui/Prompter.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

using namespace quillet;
using platform::Answer;
using platform::ScriptedPrompter;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

// Builds the preamble that openFile checks: the [Orvane] section, an Internet= line carrying
// kSystemWebAddress, and a six-digit FILEVERSION. The default "032000" is the version that
// Recognition shows opening.
std::string header(const std::string& version = "032000") {
    return "; IMPORTANT: Do not manually edit this file !\r\n[Orvane]\r\nInternet=" +
           std::string(kSystemWebAddress) + "\r\nFILEVERSION=" + version + "\r\n";
}

// A show opened and loaded from a file written with the given body after the header.
struct LoadedShow : CShowProject {
    // The prompter has no scripted answers, so a file that would need a question fails the open.
    // EXPECT rather than ASSERT lets the caller still check what was loaded.
    LoadedShow(const std::string& path, const std::string& content) {
        writeFile(path, content);
        ScriptedPrompter prompter;
        EXPECT_TRUE(openFile(path, prompter)) << content;
        EXPECT_TRUE(load());
    }
};

// An empty [SETTINGS] section yields the read defaults, and loading leaves the show unmodified.
TEST(ShowFileRead, ReadDefaultsDifferFromNewShowValues) {
    TempDir dir;
    const LoadedShow project(dir.str("s.ini"), header() + "[SETTINGS]\r\n");
    const ShowSettings& s = project.settings();
    EXPECT_EQ(s.wrap, 1);
    EXPECT_EQ(s.showError, 1);
    EXPECT_EQ(s.sizeRatio, 90);
    EXPECT_EQ(s.autoExit, 0);
    EXPECT_EQ(s.contextMenu, 0);
    EXPECT_EQ(s.bgsMute, 0);
    EXPECT_EQ(s.bgColor, makeColor(0, 0, 0));
    EXPECT_EQ(s.infoFontName, "Arial");
    EXPECT_EQ(s.saveStamp, "0");
    EXPECT_EQ(s.skin, 4);
    EXPECT_EQ(project.versionText(), "032000");
    EXPECT_TRUE(project.isLoaded());
    EXPECT_FALSE(project.isModified());
    EXPECT_EQ(project.showList().count(), 0u);
}

TEST(ShowFileRead, ClampsColoursAndOddValues) {
    TempDir dir;
    struct Case {
        std::string line;
        int sizeRatio;
    };
    // Out-of-range ratios are pulled to 50..100, and a non-numeric value ends at the lower bound.
    // An empty value keeps the read default of 90.
    for (const Case& c :
         {Case{"SIZERATIO=20", 50}, Case{"SIZERATIO=150", 100}, Case{"SIZERATIO=75", 75},
          Case{"SIZERATIO=abc", 50}, Case{"SIZERATIO=", 90}}) {
        const LoadedShow project(dir.str("s.ini"), header() + "[SETTINGS]\r\n" + c.line + "\r\n");
        EXPECT_EQ(project.settings().sizeRatio, c.sizeRatio) << c.line;
    }
    // Each colour part keeps its low byte: 256 gives 0, 513 (2*256+1) gives 1, and -1 gives 255.
    // OPT3 is kept as the save stamp exactly as written.
    const LoadedShow project(dir.str("s.ini"),
                             header() +
                                 "[SETTINGS]\r\nBGCOLOR_R=256\r\nBGCOLOR_G=513\r\nBGCOLOR_B=-1\r\n"
                                 "OPT2=123456\r\nOPT3=not a stamp\r\nTITLE=Caf\xE9\r\n");
    EXPECT_EQ(project.settings().bgColor, makeColor(0, 1, 255)); // low byte of each integer
    EXPECT_EQ(project.settings().imagePassword, "");             // wrong length
    EXPECT_EQ(project.settings().saveStamp, "not a stamp");
    // The single byte E9 comes back as the UTF-8 pair C3 A9, so a title is converted from a
    // single-byte encoding when read.
    EXPECT_EQ(project.settings().title, "Caf\xC3\xA9");
}

// Of the eight IMAGE sections read, deleted.jpg (no file) and doc.txt (not an entry type) are
// dropped, leaving six.
TEST(ShowFileRead, EntriesAreResolvedAndFilteredAsThePlayerWould) {
    TempDir dir;
    const std::string show = dir.str("Summer");
    for (const char* name :
         {"img/a.jpg", "b.JPG", "clip.avi", "CLIP2.AVI", "sub.INI", "doc.txt", "c.png"})
        writeFile(show + "/" + name, "x");
    // ".\img\a.jpg" and "\b.JPG" both resolve into the show folder with '/' separators. SOUNDCLASS
    // "Bx" keeps only its first character, and IMG0009 is never read because IMG0008 is missing,
    // so reading stops at the first gap.
    const std::string entries = "[SHOWLIST]\r\nNOTE=########################################\r\n"
                                "[IMG0000]\r\nIMAGE=.\\img\\a.jpg\r\nSOUND=snd.wav\r\nSOUNDCLASS="
                                "Bx\r\nINFO=one<BR>two\r\nFADEIN=2\r\nFADEOUT=3\r\n"
                                "[IMG0001]\r\nIMAGE=\\b.JPG\r\n"
                                "[IMG0002]\r\nIMAGE=deleted.jpg\r\n"
                                "[IMG0003]\r\nIMAGE=clip.avi\r\n"
                                "[IMG0004]\r\nIMAGE=CLIP2.AVI\r\n"
                                "[IMG0005]\r\nIMAGE=sub.INI\r\n"
                                "[IMG0006]\r\nIMAGE=doc.txt\r\n"
                                "[IMG0007]\r\nIMAGE=" +
                                show +
                                "/c.png\r\n"
                                "[IMG0009]\r\nIMAGE=after-the-gap.jpg\r\n";
    const LoadedShow project(show + "/show.ini", header() + "[SETTINGS]\r\n" + entries);
    const CShowList& list = project.showList();
    ASSERT_EQ(list.count(), 6u);
    EXPECT_EQ(*list.at(0),
              CShowItem(show + "/img/a.jpg", "one<BR>two", show + "/snd.wav", 'B', 2, 3));
    EXPECT_EQ(list.at(1)->image, show + "/b.JPG");
    EXPECT_EQ(list.at(1)->soundClass, '\0'); // no SOUNDCLASS in the file
    EXPECT_EQ(list.at(2)->image, show + "/clip.avi");
    EXPECT_EQ(list.at(3)->image, show + "/CLIP2.AVI");
    EXPECT_EQ(list.at(4)->image, show + "/sub.INI"); // a sub-show stays one entry
    EXPECT_EQ(list.at(5)->image, show + "/c.png");
}

// The save uses the version text "032000", the same one that Recognition opens. Equal settings and
// entries after reload show that every edited field, colours and the UTF-8 title included,
// survives the write and the read.
TEST(ShowFileRead, ASavedShowLoadsBackTheSame) {
    TempDir dir;
    const std::string show = dir.str("Show");
    writeFile(show + "/img/a.jpg", "x");
    writeFile(show + "/b.xgp", "x");
    writeFile(show + "/bg.wav", "x");
    CShowProject original;
    original.bindToFile(show + "/show.ini");
    original.editSettings([&](ShowSettings& s) {
        s.imagePassword = "abc";
        s.bgsFile = show + "/bg.wav";
        s.title = "Sommer \xC3\xA0 la mer";
        s.cpr = "(c) 2026";
        s.canvasColor = makeColor(1, 2, 3);
        s.infoTextColor = makeColor(250, 128, 0);
        s.skin = 2005;
        s.timer = 0;
    });
    EXPECT_TRUE(original.appendEntry(
        CShowItem(show + "/img/a.jpg", "line<BR>next", show + "/bg.wav", 'A', 5, 6)));
    EXPECT_TRUE(original.appendEntry(CShowItem(show + "/b.xgp", "", "", 'B', 0, 0)));
    // The imagePassword set above is saved with the show, and after reload hasScrambledImages is
    // true.
    ASSERT_TRUE(original.save("032000"));

    CShowProject loaded;
    ScriptedPrompter prompter;
    ASSERT_TRUE(loaded.openFile(show + "/show.ini", prompter));
    ASSERT_TRUE(loaded.load());
    EXPECT_EQ(loaded.settings(), original.settings());
    ASSERT_EQ(loaded.showList().count(), 2u);
    EXPECT_EQ(*loaded.showList().at(0), *original.showList().at(0));
    EXPECT_EQ(*loaded.showList().at(1), *original.showList().at(1));
    EXPECT_TRUE(loaded.hasScrambledImages());
    EXPECT_EQ(prompter.events().size(), 0u);
}

// Versions from 032000 up open, while 012000, non-digits or no version are refused. The Internet
// value need only begin with kSystemWebAddress. None of these cases prompts, unlike 025000 in the
// next test.
TEST(ShowFileRead, Recognition) {
    TempDir dir;
    const std::string path = dir.str("s.ini");
    struct Case {
        const char* what;
        std::string content;
        bool opens;
    };
    const Case cases[] = {
        {"current version", header("032000"), true},
        {"later version", header("040000"), true},
        {"first version", header("012000"), false},
        {"no digits", header("abc"), false},
        {"no version", "[Orvane]\r\nInternet=" + std::string(kSystemWebAddress) + "\r\n", false},
        {"foreign web address", "[Orvane]\r\nInternet=http://elsewhere\r\nFILEVERSION=032000\r\n",
         false},
        {"address with more after it",
         "[Orvane]\r\nInternet=" + std::string(kSystemWebAddress) + "/x\r\nFILEVERSION=032000\r\n",
         true},
        {"not an ini", "\x89PNG\r\n\x1A\n", false},
    };
    for (const Case& c : cases) {
        writeFile(path, c.content);
        CShowProject project;
        ScriptedPrompter prompter;
        EXPECT_EQ(static_cast<bool>(project.openFile(path, prompter)), c.opens) << c.what;
        EXPECT_EQ(prompter.events().size(), 0u) << c.what;
    }
    CShowProject project;
    ScriptedPrompter prompter;
    // Opening a missing file fails. showFilePath then falls back to "Untitled.ini" because nothing
    // is bound.
    EXPECT_FALSE(project.openFile(dir.str("missing.ini"), prompter));
    EXPECT_FALSE(project.load()); // unbound: nothing changes
    EXPECT_EQ(project.showFilePath(), "Untitled.ini");
}

// A 025000 file needs a yes to kVersion2ShowImportQuestion. After that, the notice follows as a
// second event, the show is marked imported and modified so that it must be saved, and the TIMER
// value still loads.
TEST(ShowFileRead, PreviousMajorVersionIsImportedOnlyAfterYes) {
    TempDir dir;
    const std::string path = dir.str("Old/s.ini");
    writeFile(path, header("025000") + "[SETTINGS]\r\nTIMER=9\r\n");

    CShowProject declined;
    ScriptedPrompter no({Answer::No});
    EXPECT_FALSE(declined.openFile(path, no));
    ASSERT_EQ(no.events().size(), 1u);
    EXPECT_EQ(no.events()[0].text, text(kVersion2ShowImportQuestion));

    CShowProject accepted;
    ScriptedPrompter yes({Answer::Yes});
    ASSERT_TRUE(accepted.openFile(path, yes));
    ASSERT_EQ(yes.events().size(), 2u);
    EXPECT_EQ(yes.events()[1].kind, ScriptedPrompter::Kind::Message);
    EXPECT_EQ(yes.events()[1].text, text(kReplaceOldPlayerNotice));
    EXPECT_TRUE(accepted.isImported());
    EXPECT_TRUE(accepted.isModified());
    // The show folder is the folder of the opened file, not the working folder.
    EXPECT_EQ(accepted.showFolder(), dir.str("Old"));
    ASSERT_TRUE(accepted.load());
    EXPECT_EQ(accepted.settings().timer, 9);
}

// An open that is refused binds nothing: the show stays bound to its own file, the next save
// goes there, and the caller learns why the file was refused.
TEST(ShowFileRead, ARefusedOpenLeavesTheShowBoundToItsFile) {
    TempDir dir;
    const std::string own = dir.str("own.ini");
    const std::string foreign = "[Orvane]\r\nInternet=http://elsewhere\r\nFILEVERSION=032000\r\n";
    writeFile(dir / "foreign.ini", foreign);
    writeFile(dir / "old.ini", header("025000"));
    struct Case {
        const char* what;
        std::string path;
        ShowOpenOutcome outcome;
    };
    // /proc/self/mem is reported as Unreadable, while a missing file counts as NotAShowFile. Only
    // the old.ini case uses the scripted No.
    const Case cases[] = {
        {"not a show file", dir.str("foreign.ini"), ShowOpenOutcome::NotAShowFile},
        {"missing", dir.str("missing.ini"), ShowOpenOutcome::NotAShowFile},
        {"import declined", dir.str("old.ini"), ShowOpenOutcome::Declined},
        {"unreadable", "/proc/self/mem", ShowOpenOutcome::Unreadable}, // exists, every read fails
    };
    for (const Case& c : cases) {
        CShowProject project;
        // The first save makes the own file exist, and the title edit makes the show modified. The
        // checks below confirm that a refused open keeps that state.
        project.bindToFile(own);
        ASSERT_TRUE(project.save("032000")) << c.what;
        project.editSettings([](ShowSettings& s) { s.title = "mine"; });
        ScriptedPrompter no({Answer::No});
        EXPECT_EQ(project.openFile(c.path, no).outcome, c.outcome) << c.what;
        EXPECT_EQ(project.boundPath(), own) << c.what;
        EXPECT_EQ(project.showFilePath(), own) << c.what;
        EXPECT_TRUE(project.isModified()) << c.what;
        // This save must reach own.ini and leave the refused files byte for byte as they were.
        ASSERT_TRUE(project.save("032000")) << c.what;
        EXPECT_EQ(readFile(dir / "foreign.ini"), foreign) << c.what;
        EXPECT_EQ(readFile(dir / "old.ini"), header("025000")) << c.what;
        EXPECT_NE(readFile(own).find("TITLE=mine"), std::string::npos) << c.what;
    }
}

// A file that exists but cannot be read is a failed load with the reason, not an empty show.
TEST(ShowFileRead, AnUnreadableFileFailsTheLoad) {
    // The title is edited before binding so the check can show that a failed load does not reset
    // the settings.
    CShowProject project;
    project.editSettings([](ShowSettings& s) { s.title = "kept"; });
    project.bindToFile("/proc/self/mem");
    const platform::Result loaded = project.load();
    EXPECT_FALSE(loaded);
    // The failure message names the file, so the caller can tell the user which file was refused.
    EXPECT_NE(loaded.message().find("/proc/self/mem"), std::string::npos) << loaded.message();
    EXPECT_EQ(project.settings().title, "kept");
}

// A 5000-character TITLE comes back as its first 3999 characters.
TEST(ShowFileRead, LongValuesAreCutTo3999Characters) {
    TempDir dir;
    const LoadedShow project(dir.str("s.ini"),
                             header() + "[SETTINGS]\r\nTITLE=" + std::string(5000, 'x') + "\r\n");
    EXPECT_EQ(project.settings().title.size(), 3999u);
}

} // namespace

// Only the final extension counts, compared without regard to case. "a.xgp.jpg" passes and
// "a.jpg.txt" fails, while a partial ("a.jp"), longer ("a.jpeg") or missing extension is refused.
TEST(ShowEntryTypes, WholeTypesOnly) {
    struct Case {
        const char* path;
        bool accepted;
    };
    const Case cases[] = {
        {"/s/a.jpg", true},   {"/s/a.JPG", true},  {"/s/a.xgp", true},     {"/s/a.tif", true},
        {"/s/a.avi", true},   {"/s/A.AVI", true},  {"/s/sub.ini", true},   {"/s/SUB.INI", true},
        {"/s/a.jp", false},   {"/s/a.P", false},   {"/s/a.", false},       {"/s/README", false},
        {"/s/a.jpeg", false}, {"/s/a.txt", false}, {"/s/a.xgp.jpg", true}, {"/s/a.jpg.txt", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isShowEntryType(c.path), c.accepted) << c.path;
}
