/*
 * Tests the project-opening flow. openProjectFolder() is checked with scripted answers against a
 * fixture holding a template and an empty skin folder. Choosing a folder at start offers to seed
 * it from the template; choosing one later instead asks to save the current modified project.
 * StartupChoice picks the folder that the startup dialog's Ok button would open.
 * projectFolderFromArgument() turns a command-line argument into a project folder, or into an
 * empty string.
 */
#include "skinc/project/ProjectOpening.h"
#include "skinc/res/Strings.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

using namespace tessel;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

// The question openProjectFolder() asks when offering the template; compared against the
// prompter's recorded events.
const std::string kNewProject(text(kNewProjectQuestion));

struct Folders {
    // The template's project file names back.bmp, so a seeded project shows that name as its
    // background.
    Folders() {
        std::filesystem::create_directories(dir / "template");
        std::filesystem::create_directories(dir / "skin");
        writeFile(dir / "template" / "back.bmp", "template background");
        writeFile(dir / "template" / "OrvaneResProject.ini", "[BACKGROUND]\r\nFILE=back.bmp\r\n");
    }
    TempDir dir;
};

} // namespace

TEST(ProjectOpening, NewFolderAtStartIsOfferedTheTemplate) {
    Folders f;
    CSkinProject project;
    platform::ScriptedPrompter yes({platform::Answer::Yes});
    ASSERT_TRUE(openProjectFolder(project, (f.dir / "skin").string(), FolderChoice::AtStart, yes,
                                  f.dir / "template"));
    // Exactly one question: the template offer.
    ASSERT_EQ(yes.events().size(), 1u);
    EXPECT_EQ(yes.events()[0].text, kNewProject);
    EXPECT_EQ(project.backgroundFile, "back.bmp");
    EXPECT_EQ(project.folder, (f.dir / "skin").string());
    // Opening a folder also stores it as the remembered folder.
    EXPECT_EQ(rememberedProjectFolder(), (f.dir / "skin").string());
}

TEST(ProjectOpening, DecliningTheTemplateOpensAnEmptyProject) {
    Folders f;
    CSkinProject project;
    platform::ScriptedPrompter no({platform::Answer::No});
    ASSERT_TRUE(openProjectFolder(project, (f.dir / "skin").string(), FolderChoice::AtStart, no,
                                  f.dir / "template"));
    EXPECT_EQ(project.backgroundFile, "");
    // Declining copies nothing into the skin folder.
    EXPECT_FALSE(std::filesystem::exists(f.dir / "skin" / "back.bmp"));
}

TEST(ProjectOpening, BrowsingLaterAsksToSaveAndNeverOffersTheTemplate) {
    Folders f;
    std::filesystem::create_directories(f.dir / "old");
    CSkinProject project;
    project.folder = (f.dir / "old").string();
    project.backgroundFile = "changed.bmp";
    project.modified = true;
    // Two Yes answers are scripted but only one is used, which shows the template question is
    // never asked when browsing later.
    platform::ScriptedPrompter yes({platform::Answer::Yes, platform::Answer::Yes});
    ASSERT_TRUE(openProjectFolder(project, (f.dir / "skin").string(), FolderChoice::Later, yes,
                                  f.dir / "template"));
    ASSERT_EQ(yes.events().size(), 1u);
    EXPECT_EQ(yes.events()[0].text, text(kSaveProjectQuestion));
    // The save went to the old folder before the switch to the new one.
    EXPECT_TRUE(std::filesystem::exists(f.dir / "old" / "OrvaneResProject.ini"));
    EXPECT_FALSE(std::filesystem::exists(f.dir / "skin" / "back.bmp"));
}

TEST(ProjectOpening, StartupOkTakesTheRememberedFolderWhileItExists) {
    Folders f;
    const std::string skin = (f.dir / "skin").string();
    const std::string other = (f.dir / "template").string();
    const std::string gone = (f.dir / "gone").string();
    struct Case {
        std::string remembered;
        std::string chosen;
        std::string candidate;
    };
    // Each case gives the remembered folder, the folder chosen in the dialog, and the expected
    // candidate; an empty candidate means nothing to open.
    const Case cases[] = {
        {"", "", ""},         // nothing remembered: Ok waits for a choice
        {gone, "", ""},       // a remembered folder that is gone counts as none
        {skin, "", skin},     // the remembered folder is ready as it is
        {skin, other, other}, // a folder chosen in the dialog wins
        {gone, other, other},
    };
    for (const Case& c : cases) {
        const StartupChoice choice{c.remembered, c.chosen};
        EXPECT_EQ(choice.candidate(), c.candidate) << c.remembered << " / " << c.chosen;
        // Ok is enabled exactly when there is a candidate.
        EXPECT_EQ(choice.okEnabled(), !c.candidate.empty()) << c.remembered << " / " << c.chosen;
    }
}

TEST(ProjectOpening, TheCommandLineNamesAFolderOrItsProjectFile) {
    Folders f;
    const std::string skin = (f.dir / "skin").string();
    writeFile(f.dir / "skin" / "OrvaneResProject.ini", "");
    writeFile(f.dir / "skin" / "other.ini", "");
    writeFile(f.dir / "template" / "orvaneresproject.INI", "");
    // The project file's name matches regardless of case, a trailing slash is dropped, and another
    // INI file, a missing path or an empty argument each give an empty string.
    const std::pair<std::string, std::string> cases[] = {
        {skin, skin},
        {skin + "/", skin},
        {skin + "/OrvaneResProject.ini", skin},
        {(f.dir / "template" / "orvaneresproject.INI").string(), (f.dir / "template").string()},
        {skin + "/other.ini", ""},
        {(f.dir / "gone").string(), ""},
        {"", ""},
    };
    for (const auto& [argument, folder] : cases)
        EXPECT_EQ(projectFolderFromArgument(argument), folder) << argument;
    // A relative argument is taken against the working folder.
    const auto previous = std::filesystem::current_path();
    // The working folder is changed for the relative case and restored right after.
    std::filesystem::current_path(f.dir.path());
    EXPECT_EQ(projectFolderFromArgument("skin"), skin);
    std::filesystem::current_path(previous);
}
