// Naming a show: the one name rule of the save dialog and the wizard, the list of the shows in
// a folder, the overwrite question, the wizard's settings source, and the sheet's OK and Cancel
// on the document.
#include "editor/sheet/ShowNaming.h"

#include "editor/app/CQuilletApp.h"
#include "editor/doc/CQuilletDoc.h"
#include "editor/model/CShowProject.h"
#include "editor/res/Strings.h"
#include "editor/sheet/SheetOutcome.h"
#include "platform/ini/SettingsStore.h"
#include "platform/ui/Prompter.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

using namespace quillet;
using platform::Answer;
using platform::ScriptedPrompter;
using testing_support::writeFile;

namespace {

// showNameFromTyped drops one trailing .ini in any letter case and nothing else: a.ini.ini keeps
// a.ini, other endings such as .show stay, and a bare .ini leaves an empty name.
TEST(ShowNaming, ATypedIniEndingIsCutOnce) {
    const std::pair<const char*, const char*> cases[] = {
        {"a.ini", "a"},   {"a.INI", "a"},         {"a.ini.ini", "a.ini"},
        {"Show", "Show"}, {"my.show", "my.show"}, {".ini", ""},
    };
    for (const auto& [typed, name] : cases)
        EXPECT_EQ(showNameFromTyped(typed), name) << typed;
}

TEST(ShowNaming, TheFolderListShowsEveryShowFileByItsName) {
    testing_support::TempDir dir;
    // Only files whose names end in .ini, in any case, are listed, not picture.jpg or the
    // folder.ini directory. c.ini.bak.ini shows as c, while a file named just .ini keeps its whole
    // name.
    for (const char* name : {"b.ini", "A.INI", "c.ini.bak.ini", "picture.jpg", ".ini"})
        writeFile(dir / "shows" / name, "");
    std::filesystem::create_directories(dir / "shows" / "folder.ini");
    EXPECT_EQ(showNamesInFolder(dir.str("shows")),
              (std::vector<std::string>{".ini", "A", "b", "c"}));
    EXPECT_TRUE(showNamesInFolder("").empty());
}

TEST(ShowNaming, AnExistingShowIsReplacedOnlyAfterYes) {
    testing_support::TempDir dir;
    writeFile(dir / "taken.ini", "x");
    // Each case gives the typed name, the scripted answers, whether a choice returns, the counts
    // of questions and messages the prompter should see, and the expected file inside dir.
    struct Case {
        const char* typed;
        std::vector<Answer> answers;
        bool chosen;
        std::size_t questions, messages;
        const char* file;
    };
    // Only the existing taken.ini raises the question, and only Yes returns it, as taken.ini even
    // when INI was typed. Empty, blank and ../up names get one message and no question, and spaces
    // around a letter stay in the file name.
    const Case cases[] = {
        {"new", {}, true, 0, 0, "new.ini"},
        {"new.ini", {}, true, 0, 0, "new.ini"}, // never "new.ini.ini"
        {"taken", {Answer::No}, false, 1, 0, ""},
        {"taken.INI", {Answer::Yes}, true, 1, 0, "taken.ini"},
        {"", {}, false, 0, 1, ""},
        {"../up", {}, false, 0, 1, ""},
        // Blanks name no show: no "  .ini" is made.
        {"  ", {}, false, 0, 1, ""},
        {" \t ", {}, false, 0, 1, ""},
        {"  .ini", {}, false, 0, 1, ""},
        {" a ", {}, true, 0, 0, " a .ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ScriptedPrompter prompter(c.answers);
        const auto choice = confirmShowName({dir.str(), c.typed, true, false}, prompter);
        EXPECT_EQ(choice.has_value(), c.chosen);
        if (choice) {
            EXPECT_EQ(choice->path, dir.str(c.file));
            EXPECT_TRUE(choice->alsoUserSettings);
        }
        EXPECT_EQ(prompter.questionCount(), c.questions);
        EXPECT_EQ(prompter.messageCount(), c.messages);
        if (c.messages == 1) {
            // The message is kShowNameNotValid filled with the name exactly as typed.
            EXPECT_EQ(prompter.events().back().text, textWith(kShowNameNotValid, c.typed));
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "  .ini"));
}

// Spaces or tabs alone do not finish, and a leading space before a letter does, as the dialog
// above also accepts.
TEST(ShowNaming, TheWizardFinishesOnlyWithANameThatIsNotBlank) {
    const std::pair<const char*, bool> cases[] = {
        {"", false}, {"   ", false}, {"\t", false}, {"a", true}, {" a", true}};
    for (const auto& [typed, finishes] : cases)
        EXPECT_EQ(wizardCanFinish(typed), finishes) << '"' << typed << '"';
}

// Each test gets a fresh temporary folder and an application made from a program path inside it.
class WizardRules : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    CQuilletApp app{dir.str("bin/quillet")};
};

TEST_F(WizardRules, SettingsComeFromPresetsUserPresetsOrStayAsTheyAre) {
    ShowSettings changed;
    changed.title = "mine";
    changed.timer = 9;

    // Presets resets every field, title and timer included, to a default ShowSettings.
    ShowSettings settings = changed;
    applySettingsSource(SettingsSource::Presets, settings, app);
    EXPECT_EQ(settings, ShowSettings{});

    settings = changed;
    applySettingsSource(SettingsSource::UserPresets, settings, app); // no file yet
    EXPECT_EQ(settings.title, "");

    CShowProject user;
    user.bindToFile(app.userSettingsLocation().file);
    // The comma joins both assignments into one statement, so title and skin are both set.
    user.editSettings([](ShowSettings& s) { s.title = "user", s.skin = 2005; });
    // The folder is made first so the save has a place to write the file.
    std::filesystem::create_directories(app.userSettingsLocation().folder);
    ASSERT_TRUE(user.save(app.fileVersion()));
    applySettingsSource(SettingsSource::UserPresets, settings, app);
    EXPECT_EQ(settings.title, "user");
    EXPECT_EQ(settings.skin, 2005);

    settings = changed;
    applySettingsSource(SettingsSource::Manual, settings, app);
    EXPECT_EQ(settings, changed);
}

TEST_F(WizardRules, StartShowIsRememberedThroughOneCommit) {
    EXPECT_TRUE(readStartShowAfterClosing(app.settings()));
    platform::SettingsTransaction transaction;
    writeStartShowAfterClosing(transaction, false);
    EXPECT_TRUE(readStartShowAfterClosing(app.settings())); // nothing before the commit
    // Only the commit carries the written value into the application's settings.
    ASSERT_TRUE(app.settings().commit(transaction));
    EXPECT_FALSE(readStartShowAfterClosing(app.settings()));
}

TEST_F(WizardRules, TheProposedNameIsTheLastShowOfTheFolder) {
    // With no recent show the proposal is Show. A recent show in the asked folder is proposed by
    // its name without .ini, and one in another folder is ignored.
    EXPECT_EQ(proposedShowName(app, dir.str("shows")), "Show");
    app.setLastRecentShow(dir.str("shows/holiday.ini"));
    EXPECT_EQ(proposedShowName(app, dir.str("shows")), "holiday");
    EXPECT_EQ(proposedShowName(app, dir.str("other")), "Show");
}

TEST_F(WizardRules, SheetOkMarksTheShowModifiedAndKeepsTheFontFlag) {
    ScriptedPrompter prompter;
    CQuilletDoc doc(app, prompter);
    ASSERT_FALSE(doc.show().isModified());
    acceptSheet(doc, doc.show().settings(), true); // nothing changed: still modified
    EXPECT_TRUE(doc.show().isModified());
    // The last argument of acceptSheet becomes the document's saveFont flag, true here and false
    // after the second call.
    EXPECT_TRUE(doc.saveFont());
    ShowSettings edited = doc.show().settings();
    edited.title = "new";
    acceptSheet(doc, edited, false);
    EXPECT_EQ(doc.show().settings().title, "new");
    EXPECT_FALSE(doc.saveFont());
}

} // namespace
