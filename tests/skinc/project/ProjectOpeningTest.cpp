#include "skinc/project/ProjectOpening.h"
#include "skinc/res/Strings.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

using namespace tessel;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

const std::string kNewProject(text(kNewProjectQuestion));

struct Folders {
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
    ASSERT_EQ(yes.events().size(), 1u);
    EXPECT_EQ(yes.events()[0].text, kNewProject);
    EXPECT_EQ(project.backgroundFile, "back.bmp");
    EXPECT_EQ(project.folder, (f.dir / "skin").string());
    EXPECT_EQ(rememberedProjectFolder(), (f.dir / "skin").string());
}

TEST(ProjectOpening, DecliningTheTemplateOpensAnEmptyProject) {
    Folders f;
    CSkinProject project;
    platform::ScriptedPrompter no({platform::Answer::No});
    ASSERT_TRUE(openProjectFolder(project, (f.dir / "skin").string(), FolderChoice::AtStart, no,
                                  f.dir / "template"));
    EXPECT_EQ(project.backgroundFile, "");
    EXPECT_FALSE(std::filesystem::exists(f.dir / "skin" / "back.bmp"));
}

TEST(ProjectOpening, BrowsingLaterAsksToSaveAndNeverOffersTheTemplate) {
    Folders f;
    std::filesystem::create_directories(f.dir / "old");
    CSkinProject project;
    project.folder = (f.dir / "old").string();
    project.backgroundFile = "changed.bmp";
    project.modified = true;
    platform::ScriptedPrompter yes({platform::Answer::Yes, platform::Answer::Yes});
    ASSERT_TRUE(openProjectFolder(project, (f.dir / "skin").string(), FolderChoice::Later, yes,
                                  f.dir / "template"));
    ASSERT_EQ(yes.events().size(), 1u);
    EXPECT_EQ(yes.events()[0].text, text(kSaveProjectQuestion));
    EXPECT_TRUE(std::filesystem::exists(f.dir / "old" / "OrvaneResProject.ini"));
    EXPECT_FALSE(std::filesystem::exists(f.dir / "skin" / "back.bmp"));
}
