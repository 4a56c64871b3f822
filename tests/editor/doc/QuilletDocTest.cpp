// The show document's lifecycle without windows: the questions come from a script, the dialogs
// from hooks, the player from a recording launcher.
#include "editor/app/CQuilletApp.h"
#include "editor/doc/CQuilletDoc.h"
#include "editor/files/AppSettingsNames.h"
#include "editor/res/Strings.h"
#include "platform/ui/Prompter.h"

#include "tests/editor/publish/RecordingLauncher.h"
#include "tests/support/TestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace quillet;
using platform::Answer;
using platform::ScriptedPrompter;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

// The askSaveAs hook records each folder the dialog opens on and returns saveAsAnswer at call
// time. A test steers Save As by setting that member; nullopt acts as Cancel.
class QuilletDocTest : public ::testing::Test {
protected:
    QuilletDocTest() {
        // bin/orvane's content, "#!/bin/sh\n", is what the update test expects Orvane.exe to hold
        // once the player is copied.
        writeFile(dir / "bin" / "orvane", "#!/bin/sh\n");
        writeFile(dir / "bin" / "quillet", "");
        for (const char* name : {"a.jpg", "b.jpg"})
            writeFile(dir / "pics" / name, "x");
        hooks.askSaveAs = [this](const std::string& folder) {
            dialogFolders.push_back(folder);
            return saveAsAnswer;
        };
    }

    // A show file of this format with the given title and images of dir/pics.
    std::string writeShow(const std::string& name, const std::string& title) {
        // The show holds both pictures with class 'A' and is saved with version text "032000". The
        // caller reads the file back by the returned path.
        CShowProject show;
        show.bindToFile(dir.str(name));
        show.editSettings([&](ShowSettings& s) { s.title = title; });
        EXPECT_TRUE(show.appendEntries({CShowItem(dir.str("pics/a.jpg"), "", "", 'A', 0, 0),
                                        CShowItem(dir.str("pics/b.jpg"), "", "", 'A', 0, 0)}));
        EXPECT_TRUE(show.save("032000"));
        return dir.str(name);
    }

    // The document's show, saved under a name and then changed.
    void modifiedShowAt(CQuilletDoc& doc, const std::string& name) {
        // Saving binds the show to the file. The later title change leaves it bound and modified,
        // which the calling tests rely on.
        ASSERT_TRUE(doc.saveUnder({dir.str(name), false, false}));
        doc.show().editSettings([](ShowSettings& s) { s.title = "changed"; });
        ASSERT_TRUE(doc.show().isModified());
    }

    testing_support::TempDir dir;
    // Members are built in declaration order, so dir exists before app is built from a path inside
    // it.
    CQuilletApp app{dir.str("bin/quillet")};
    ScriptedPrompter prompter;
    DocumentHooks hooks;
    std::optional<SaveAsChoice> saveAsAnswer; // Cancel unless a test sets a choice
    std::vector<std::string> dialogFolders;
};

TEST_F(QuilletDocTest, ANewDocumentHoldsAnUntitledShowAndItsLists) {
    CQuilletDoc doc(app, prompter, hooks);
    EXPECT_EQ(doc.show().showFilePath(), "Untitled.ini");
    EXPECT_FALSE(doc.show().isBound());
    EXPECT_EQ(doc.show().versionText(), app.fileVersion());
    EXPECT_EQ(doc.webDescription(), "Show Prolog");
    EXPECT_FALSE(doc.saveFont());
    EXPECT_EQ(doc.title(true), "Untitled.ini");
    doc.applyThumbSize(200);
    EXPECT_EQ(doc.folderThumbs().cellSize().width, 200);
    EXPECT_EQ(doc.showThumbs().cellSize().width, 200);
}

// Open never replaces a modified show without the change question; Cancel keeps everything.
TEST_F(QuilletDocTest, OpeningOverAModifiedShowAsksFirst) {
    const std::string other = writeShow("other.ini", "other");
    struct Case {
        const char* what;
        Answer answer;
        bool opens;
        const char* savedTitle; // what own.ini holds afterwards
    };
    const Case cases[] = {
        {"Cancel", Answer::Cancel, false, "mine"},
        {"No", Answer::No, true, "mine"},
        {"Yes", Answer::Yes, true, "changed"},
    };
    // Each case saves own.ini with "mine" and leaves "changed" unsaved. Cancel keeps the modified
    // show and refuses the open. No opens without saving. Yes writes "changed" first and then
    // opens. The question names own.ini.
    for (const Case& c : cases) {
        ScriptedPrompter answers({c.answer});
        CQuilletDoc doc(app, answers, hooks);
        ASSERT_TRUE(doc.saveUnder({dir.str("own.ini"), false, false}));
        doc.show().editSettings([](ShowSettings& s) { s.title = "mine"; });
        ASSERT_TRUE(doc.save());
        doc.show().editSettings([](ShowSettings& s) { s.title = "changed"; });

        const platform::Result opened = doc.open(other);
        ASSERT_EQ(answers.questionCount(), 1u) << c.what;
        EXPECT_EQ(answers.events()[0].text,
                  textWith(kSaveChangedNamedShowQuestion, dir.str("own.ini")))
            << c.what;
        EXPECT_EQ(opened.ok(), c.opens) << c.what;
        EXPECT_EQ(opened.wasCancelled(), !c.opens) << c.what;
        EXPECT_EQ(doc.show().showFilePath(), c.opens ? other : dir.str("own.ini")) << c.what;
        EXPECT_EQ(doc.show().settings().title, c.opens ? "other" : "changed") << c.what;
        EXPECT_EQ(doc.show().isModified(), !c.opens) << c.what;
        // The saved title is read back from the file, so this shows whether the Yes answer really
        // wrote it.
        EXPECT_NE(readFile(dir / "own.ini").find(std::string("TITLE=") + c.savedTitle),
                  std::string::npos)
            << c.what;
    }
}

// An unmodified show opens without a question, and its thumbnails follow the entry order.
// title(false) gives the app's image folder until enterBrowserMode sets that folder to the show's
// own, here dir.
TEST_F(QuilletDocTest, AnOpenedShowFillsTheShowThumbnails) {
    const std::string path = writeShow("trip.ini", "Trip");
    CQuilletDoc doc(app, prompter, hooks);
    ASSERT_TRUE(doc.open(path));
    EXPECT_EQ(prompter.events().size(), 0u); // nothing was changed, nothing to ask
    ASSERT_EQ(doc.showThumbs().count(), 2u);
    EXPECT_EQ(doc.showThumbs().item(1)->path, dir.str("pics/b.jpg"));
    EXPECT_FALSE(doc.show().isModified());
    EXPECT_EQ(doc.title(true), path);
    // Asking for the title changes nothing; the switch into browser mode makes the show's
    // folder the image folder.
    app.setImageFolder(dir.str("pics"));
    EXPECT_EQ(doc.title(false), dir.str("pics"));
    doc.enterBrowserMode();
    EXPECT_EQ(doc.title(false), dir.str());
    EXPECT_EQ(app.imageFolder(), dir.str());
}

// A file that is not a show costs no question and leaves the current show as it was.
TEST_F(QuilletDocTest, AFileThatIsNoShowIsRefusedWithItsReason) {
    // The section is not a show's, so open refuses with kNotAShowFile before any change question.
    // The modified show stays bound and changed.
    writeFile(dir / "notes.ini", "[Other]\r\nKey=1\r\n");
    CQuilletDoc doc(app, prompter, hooks);
    modifiedShowAt(doc, "own.ini");
    const platform::Result opened = doc.open(dir.str("notes.ini"));
    EXPECT_TRUE(opened.failed());
    EXPECT_EQ(opened.message(), textWith(kNotAShowFile, dir.str("notes.ini")));
    EXPECT_EQ(prompter.events().size(), 0u);
    EXPECT_EQ(doc.show().showFilePath(), dir.str("own.ini"));
    EXPECT_EQ(doc.show().settings().title, "changed");
    EXPECT_TRUE(doc.show().isModified());
}

TEST_F(QuilletDocTest, ADeclinedImportOfThePreviousVersionKeepsTheShow) {
    // The file declares FILEVERSION=025000. Its one question is answered No, so open is cancelled,
    // the document keeps own.ini, and v2.ini stays byte for byte as written.
    writeFile(dir / "v2.ini",
              "[Orvane]\r\nInternet=http://www.orvane.example\r\nFILEVERSION=025000\r\n");
    ScriptedPrompter answers({Answer::No});
    CQuilletDoc doc(app, answers, hooks);
    ASSERT_TRUE(doc.saveUnder({dir.str("own.ini"), false, false}));
    EXPECT_TRUE(doc.open(dir.str("v2.ini")).wasCancelled());
    EXPECT_EQ(doc.show().showFilePath(), dir.str("own.ini"));
    ASSERT_TRUE(doc.save()); // still goes to its own file
    EXPECT_EQ(readFile(dir / "v2.ini"),
              "[Orvane]\r\nInternet=http://www.orvane.example\r\nFILEVERSION=025000\r\n");
}

// A failed save says why, keeps the show modified and bound where it was.
TEST_F(QuilletDocTest, AFailedSaveKeepsTheShowModifiedWithTheReason) {
    CQuilletDoc doc(app, prompter, hooks);
    modifiedShowAt(doc, "own.ini");
    // Saving into a missing folder fails with a message naming that folder. The binding and the
    // modified flag are left as they were.
    const platform::Result moved = doc.saveUnder({dir.str("missing-folder/new.ini"), false, false});
    EXPECT_TRUE(moved.failed());
    EXPECT_NE(moved.message().find("missing-folder"), std::string::npos) << moved.message();
    EXPECT_EQ(doc.show().showFilePath(), dir.str("own.ini"));
    EXPECT_TRUE(doc.show().isModified());

    // A folder now sits at own.ini's path, so an in-place save fails too and still keeps the show
    // modified.
    std::filesystem::remove(dir / "own.ini");
    std::filesystem::create_directories(dir / "own.ini"); // the file's place is taken by a folder
    const platform::Result inPlace = doc.save();
    EXPECT_TRUE(inPlace.failed());
    EXPECT_FALSE(inPlace.message().empty());
    EXPECT_TRUE(doc.show().isModified());
}

// An unbound show opens the Save As dialog on the image folder. Cancel leaves the show unbound.
TEST_F(QuilletDocTest, SaveOfANeverSavedShowAsksForANameOnce) {
    app.setImageFolder(dir.str("pics"));
    CQuilletDoc doc(app, prompter, hooks);
    EXPECT_TRUE(doc.save().wasCancelled());
    EXPECT_EQ(dialogFolders, (std::vector<std::string>{dir.str("pics")}));
    EXPECT_FALSE(doc.show().isBound());

    // Once the show is saved, the path is recorded as LASTRECENTFILE and the user settings file is
    // written. The next save goes in place. That gives two dialog calls: the cancelled one and the
    // answered one.
    saveAsAnswer = SaveAsChoice{dir.str("pics/show.ini"), true, false};
    ASSERT_TRUE(doc.save());
    EXPECT_EQ(doc.show().showFilePath(), dir.str("pics/show.ini"));
    EXPECT_EQ(app.settings().readString(kSettingsSection, "LASTRECENTFILE", ""),
              dir.str("pics/show.ini"));
    EXPECT_TRUE(std::filesystem::exists(app.userSettingsLocation().file));
    ASSERT_TRUE(doc.save()); // in place now
    EXPECT_EQ(dialogFolders.size(), 2u);
}

// With the last SaveAsChoice flag set, Autorun.inf is written beside the show. If a folder blocks
// that name, the save fails with kAutorunNotWritten naming the show's folder.
TEST_F(QuilletDocTest, SaveAsForACdWritesTheAutorunFileOrSaysItCouldNot) {
    CQuilletDoc doc(app, prompter, hooks);
    std::filesystem::create_directories(dir / "cd");
    ASSERT_TRUE(doc.saveUnder({dir.str("cd/show.ini"), false, true}));
    EXPECT_TRUE(std::filesystem::exists(dir / "cd/Autorun.inf"));

    std::filesystem::create_directories(dir / "blocked/Autorun.inf"); // a folder in its place
    const platform::Result blocked = doc.saveUnder({dir.str("blocked/show.ini"), false, true});
    EXPECT_TRUE(blocked.failed());
    EXPECT_EQ(blocked.message(), textWith(kAutorunNotWritten, dir.str("blocked")));
}

// The hook gets the face and the show folder. saveUnder runs before setSaveFont(true), so only the
// two later saves call it, each with "Arial".
TEST_F(QuilletDocTest, EverySaveWritesTheInfoFontFileWhenAsked) {
    std::vector<std::string> fonts;
    hooks.writeInfoFontFile = [&](const std::string& face, const std::string& folder) {
        fonts.push_back(folder + "/" + face);
    };
    CQuilletDoc doc(app, prompter, hooks);
    ASSERT_TRUE(doc.saveUnder({dir.str("own.ini"), false, false}));
    doc.setSaveFont(true);
    ASSERT_TRUE(doc.save());
    ASSERT_TRUE(doc.save());
    EXPECT_EQ(fonts, (std::vector<std::string>{dir.str("Arial"), dir.str("Arial")}));
}

TEST_F(QuilletDocTest, ClosingAsksForAModifiedShow) {
    struct Case {
        const char* what;
        std::vector<Answer> answers;
        bool bindSomewhereWritable;
        bool mayClose;
        bool failed;
    };
    // A missing folder makes the Yes save fail: the result is failed and not ok, so the document
    // stays open. Every case asks the unnamed kSaveChangedShowQuestion exactly once. An unmodified
    // document closes without asking.
    const Case cases[] = {
        {"Cancel stays", {Answer::Cancel}, true, false, false},
        {"No closes", {Answer::No}, true, true, false},
        {"Yes saves and closes", {Answer::Yes}, true, true, false},
        {"Yes with a failing save stays, with the reason", {Answer::Yes}, false, false, true},
    };
    for (const Case& c : cases) {
        ScriptedPrompter answers(c.answers);
        CQuilletDoc doc(app, answers, hooks);
        doc.show().bindToFile(c.bindSomewhereWritable ? dir.str("own.ini")
                                                      : dir.str("missing/own.ini"));
        doc.show().setModified(true);
        const platform::Result closing = doc.queryClose();
        EXPECT_EQ(closing.ok(), c.mayClose) << c.what;
        EXPECT_EQ(closing.failed(), c.failed) << c.what;
        ASSERT_EQ(answers.questionCount(), 1u) << c.what;
        EXPECT_EQ(answers.events()[0].text, text(kSaveChangedShowQuestion)) << c.what;
    }
    CQuilletDoc unchanged(app, prompter, hooks);
    EXPECT_TRUE(unchanged.queryClose());
    EXPECT_EQ(prompter.events().size(), 0u);
}

// With true and an empty folder, newShow uses the current image folder. The change question is
// answered No, and the untitled show then takes both images in order. Its first thumbnail shares
// the picture already loaded in the folder list, and the folder's password carries over.
TEST_F(QuilletDocTest, NewShowFromTheCurrentFolderTakesTheFolderListsImages) {
    app.setImageFolder(dir.str("pics"));
    ScriptedPrompter answers({Answer::No});
    CQuilletDoc doc(app, answers, hooks);
    modifiedShowAt(doc, "own.ini");
    ASSERT_TRUE(doc.folderThumbs().scan(dir.str("pics")));
    doc.folderThumbs().item(0)->load(doc.folderThumbs().cellSize(), "");
    doc.folderThumbs().setPassword("pw", dir.str("pics"));

    ASSERT_TRUE(doc.newShow({true, ""}));
    EXPECT_EQ(answers.questionCount(), 1u); // the change question for own.ini
    EXPECT_EQ(doc.show().showFilePath(), "Untitled.ini");
    EXPECT_EQ(doc.newShowFolder(), dir.str("pics"));
    ASSERT_EQ(doc.show().entryCount(), 2u);
    EXPECT_EQ(doc.show().showList().at(0)->image, dir.str("pics/a.jpg"));
    ASSERT_EQ(doc.showThumbs().count(), 2u);
    EXPECT_EQ(doc.showThumbs().item(0)->content.picture,
              doc.folderThumbs().item(0)->content.picture);
    EXPECT_EQ(doc.showThumbs().password(), "pw");

    // Cancel on the change question leaves kept.ini bound. The call with false and a folder that
    // does not exist also returns cancelled.
    ScriptedPrompter cancel({Answer::Cancel});
    CQuilletDoc kept(app, cancel, hooks);
    modifiedShowAt(kept, "kept.ini");
    EXPECT_TRUE(kept.newShow({true, ""}).wasCancelled());
    EXPECT_EQ(kept.show().showFilePath(), dir.str("kept.ini"));
    EXPECT_TRUE(kept.newShow({false, dir.str("no/such/folder")}).wasCancelled());
}

// The wizard's settings are applied and saved under the given name without any question, leaving
// the show unmodified with the title in the file.
TEST_F(QuilletDocTest, TheWizardsFinishSavesTheNewShowUnderItsName) {
    CQuilletDoc doc(app, prompter, hooks);
    ShowSettings settings;
    settings.title = "From the wizard";
    ASSERT_TRUE(doc.finishSettingsWizard(settings, {dir.str("pics/new.ini"), false, false}));
    EXPECT_EQ(prompter.events().size(), 0u);
    EXPECT_EQ(doc.show().showFilePath(), dir.str("pics/new.ini"));
    EXPECT_FALSE(doc.show().isModified());
    EXPECT_NE(readFile(dir / "pics/new.ini").find("TITLE=From the wizard"), std::string::npos);
}

// Presenting a never-saved show whose Save As is cancelled starts nothing (the player would get
// "Untitled.ini", a file that does not exist); a saved show is presented after its save.
TEST_F(QuilletDocTest, PresentingStartsThePlayerOnlyOnASavedShow) {
    // The launcher only records starts. With saveAsAnswer unset, the unbound show's Save As is
    // cancelled, so present is cancelled. Bound to a missing folder, the save fails and nothing
    // starts.
    publish_test::RecordingLauncher launcher;
    CQuilletDoc doc(app, prompter, hooks);
    EXPECT_TRUE(doc.present(launcher, true).wasCancelled());
    EXPECT_TRUE(launcher.starts.empty());

    doc.show().bindToFile(dir.str("missing/show.ini"));
    EXPECT_TRUE(doc.present(launcher, true).failed());
    EXPECT_TRUE(launcher.starts.empty());

    saveAsAnswer = SaveAsChoice{dir.str("pics/show.ini"), false, false};
    doc.show().bindAsNew(app.fileVersion());
    EXPECT_TRUE(doc.present(launcher, true));
    ASSERT_EQ(launcher.starts.size(), 1u);
    EXPECT_EQ(launcher.starts[0].arguments,
              (std::vector<std::string>{"/view", dir.str("pics/show.ini")}));
}

// After an open, an older player in the show folder is offered an update from the installed one.
TEST_F(QuilletDocTest, AnOlderPlayerInTheShowFolderIsOfferedAnUpdate) {
    struct Case {
        const char* what;
        std::optional<PlayerVersion> local;
        std::vector<Answer> answers;
        std::size_t questions;
        bool copied;
    };
    // Any other player path reports 3.20.0.0. Only a lower local version asks the question; the
    // same, a newer version, none, or major 0 ask nothing.
    const Case cases[] = {
        {"older, Yes", PlayerVersion{3, 10, 0, 0}, {Answer::Yes}, 1, true},
        {"older, No", PlayerVersion{3, 10, 0, 0}, {Answer::No}, 1, false},
        {"the same", PlayerVersion{3, 20, 0, 0}, {}, 0, false},
        {"newer", PlayerVersion{3, 20, 0, 1}, {}, 0, false},
        {"no version", std::nullopt, {}, 0, false},
        {"version 0", PlayerVersion{0, 9, 0, 0}, {}, 0, false},
    };
    const std::string path = writeShow("show.ini", "Trip");
    for (const Case& c : cases) {
        // The old player is rewritten in each case, so a copy made by an earlier Yes does not
        // carry over.
        writeFile(dir / "Orvane.exe", "old player");
        // The hook captures c by reference and is reassigned in each case, so it always answers
        // with the current case's local version.
        hooks.readPlayerVersion = [&](const std::string& player) -> std::optional<PlayerVersion> {
            if (player == dir.str("Orvane.exe")) return c.local;
            return PlayerVersion{3, 20, 0, 0};
        };
        ScriptedPrompter answers(c.answers);
        CQuilletDoc doc(app, answers, hooks);
        EXPECT_TRUE(doc.open(path)) << c.what;
        ASSERT_EQ(answers.questionCount(), c.questions) << c.what;
        if (c.questions) {
            EXPECT_EQ(answers.events()[0].text, text(kUpdateLocalPlayerQuestion)) << c.what;
        }
        EXPECT_EQ(readFile(dir / "Orvane.exe"), c.copied ? "#!/bin/sh\n" : "old player") << c.what;
    }
}

} // namespace
