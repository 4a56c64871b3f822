/*
 * Tests the CSkinProject model against real files in a temporary folder. The constructor's start
 * values differ from the defaults that load() applies when the project file or a key is missing.
 * save() writes every section and key in a fixed order and clears modified, and load() reads them
 * back. acceptFile() copies outside images into the project folder and returns their bare names.
 * The remaining tests cover resolve(), the askToSave() prompt, the folder remembered in the
 * settings, and seedFromTemplate().
 */
#include "skinc/project/CSkinProject.h"
#include "skinc/res/Strings.h"

#include "platform/ini/IniDocument.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace tessel;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

// Section and key names of an INI text in file order, as "SECTION" and "SECTION/KEY".
std::vector<std::string> layoutOf(const std::string& text) {
    std::vector<std::string> out;
    std::string section;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        // Stripping a trailing '\r' lets CRLF files split the same as LF files, so
        // "[CANVAS]\r\nX1=5\r\n" gives "CANVAS" and "CANVAS/X1".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (line.front() == '[') {
            // Drops the first and last characters, so "[LOGO]" becomes "LOGO".
            section = line.substr(1, line.size() - 2);
            out.push_back(section);
        } else {
            // Keeps the text before '='; a line with no '=' is kept whole, because find returns
            // npos and substr then runs to the end.
            out.push_back(section + "/" + line.substr(0, line.find('=')));
        }
    }
    return out;
}

} // namespace

TEST(CSkinProject, StartValuesAndButtonTable) {
    const CSkinProject project;
    EXPECT_EQ(project.statusBar.y2, -10);
    EXPECT_EQ(project.infoArea.y1, -150);
    EXPECT_EQ(project.sliderLeft, -310);
    EXPECT_EQ(project.alignSpacing, kAlignmentNotSet);
    // The expected ids in table order; 1117 comes before 1116 at the last two places, and the
    // check holds them to that order.
    const int ids[] = {1105, 1106, 1107, 1108, 1109, 1110, 1111, 1112, 1113, 1117, 1116};
    for (std::size_t i = 0; i < kButtonCount; ++i) {
        EXPECT_EQ(project.buttons[i].resourceId, ids[i]);
        // Buttons are 25 apart: button 0 at -300, button 10 at -300 + 250 = -50.
        EXPECT_EQ(project.buttons[i].left, -300 + 25 * static_cast<int>(i));
        EXPECT_EQ(project.buttons[i].top, -30);
        EXPECT_EQ(project.buttons[i].design, 0);
    }
    EXPECT_EQ(project.buttons[kSpeakerOffButton].section, "BUTTON_SPEAKEROFF");
}

TEST(CSkinProject, SaveWritesEverySectionAndKeyInOrder) {
    TempDir dir;
    CSkinProject project;
    project.folder = dir.str();
    // Only one button differs from its start values, yet the expected layout below still lists
    // every key of every button.
    project.buttons[5].design = 1; // only one button edited
    project.buttons[5].idleImage = "info_i.bmp";
    project.modified = true;
    ASSERT_TRUE(project.save());
    EXPECT_FALSE(project.modified);

    // Canvas keys run X1, Y1, X2, Y2, while the status bar and info window below run X1, X2, Y1,
    // Y2; each order is checked as written.
    std::vector<std::string> expected = {"BACKGROUND", "BACKGROUND/FILE", "CANVAS",
                                         "CANVAS/X1",  "CANVAS/Y1",       "CANVAS/X2",
                                         "CANVAS/Y2",  "CANVAS/BGCOLOR"};
    for (const char* section : {"STATUSBAR", "INFOWND"}) {
        expected.push_back(section);
        for (const char* key : {"ENABLE", "X1", "X2", "Y1", "Y2", "TEXTCOLOR"})
            expected.push_back(std::string(section) + "/" + key);
    }
    for (const CSkinButton& button : project.buttons) {
        expected.push_back(button.section);
        for (const char* key : {"DESIGN", "LEFT", "TOP", "IDLE", "OVER", "DOWN"})
            expected.push_back(button.section + "/" + key);
    }
    for (const char* entry :
         {"SLIDER", "SLIDER/BG", "SLIDER/BUTTON", "SLIDER/LEFT", "SLIDER/TOP", "LOGO", "LOGO/TYPE",
          "LOGO/LEFT", "LOGO/TOP", "LOGO/CENTER", "LOGO/FILE"})
        expected.push_back(entry);
    // The whole vector is compared, so any reordered, missing or extra section or key fails the
    // test.
    EXPECT_EQ(layoutOf(readFile(project.projectFilePath())), expected);
}

TEST(CSkinProject, SaveAndLoadKeepEveryValue) {
    TempDir dir;
    CSkinProject saved;
    saved.folder = dir.str();
    saved.backgroundFile = "back.bmp";
    saved.canvas = {1, 2, 3, 4};
    saved.canvasColor = rgb(255, 0, 0);
    saved.statusBarOn = false;
    saved.statusBar = {7, -20, 250, -5};
    saved.statusTextColor = rgb(0, 128, 255);
    saved.infoArea = {9, -170, -9, -120};
    // The aggregate fields are given in declaration order; the checks below read back design,
    // overImage and left.
    saved.buttons[3] = {1108, 1, "n_i.bmp", "n_f.bmp", "n_d.bmp", "BUTTON_NEXT", -220, -33};
    // A Windows-style full path is stored as plain text and must come back unchanged.
    saved.sliderBackgroundFile = "C:\\pics\\bg.bmp";
    saved.sliderButtonFile = "sb.gif";
    saved.sliderLeft = -400;
    saved.sliderTop = -28;
    saved.logoType = 2;
    saved.logoFile = "logo.gif";
    saved.logoLeft = 12;
    saved.logoTop = 13;
    saved.logoCentered = true;
    ASSERT_TRUE(saved.save());
    // Red is written as lowercase hex, red first.
    EXPECT_NE(readFile(saved.projectFilePath()).find("BGCOLOR=#ff0000"), std::string::npos);

    CSkinProject loaded;
    // Set before load() to show that load() clears it.
    loaded.modified = true;
    ASSERT_TRUE(loaded.load(dir.str() + "/"));
    EXPECT_EQ(loaded.folder, dir.str());
    EXPECT_FALSE(loaded.modified);
    EXPECT_EQ(loaded.backgroundFile, "back.bmp");
    EXPECT_EQ(loaded.canvas.y2, 4);
    EXPECT_EQ(loaded.canvasColor, rgb(255, 0, 0));
    EXPECT_FALSE(loaded.statusBarOn);
    EXPECT_EQ(loaded.statusBar.x2, 250);
    EXPECT_EQ(loaded.statusTextColor, rgb(0, 128, 255));
    EXPECT_EQ(loaded.infoArea.y1, -170);
    EXPECT_EQ(loaded.buttons[3].design, 1);
    EXPECT_EQ(loaded.buttons[3].overImage, "n_f.bmp");
    EXPECT_EQ(loaded.buttons[3].left, -220);
    EXPECT_EQ(loaded.sliderBackgroundFile, "C:\\pics\\bg.bmp");
    EXPECT_EQ(loaded.sliderLeft, -400);
    EXPECT_EQ(loaded.logoType, 2);
    EXPECT_TRUE(loaded.logoCentered);
    EXPECT_EQ(loaded.logoFile, "logo.gif");
}

TEST(CSkinProject, MissingFileAndMissingSectionsGiveTheFileDefaults) {
    TempDir dir;
    CSkinProject none;
    ASSERT_TRUE(none.load(dir.str()));
    // The constructor's start values and load()'s defaults differ, so a load without a file
    // changes y2 from -10 to 17.
    EXPECT_EQ(none.statusBar.y2, 17); // the file default, while a fresh model holds -10
    EXPECT_EQ(none.infoArea.y1, -160);
    EXPECT_EQ(none.infoArea.y2, -110);
    EXPECT_EQ(none.sliderLeft, 0);
    EXPECT_EQ(none.buttons[0].left, 0);
    EXPECT_EQ(none.canvas.x1, 5);
    EXPECT_TRUE(none.statusBarOn);
    EXPECT_EQ(CSkinProject().statusBar.y2, -10);

    // A partial CRLF file: "#F00" is too short to parse, so the color falls back to 0, and the
    // 250-character IDLE value is cut to 199.
    writeFile(dir / "OrvaneResProject.ini",
              "[CANVAS]\r\nX1=20\r\nBGCOLOR=#F00\r\n[BUTTON_NEXT]\r\nIDLE=" +
                  std::string(250, 'a') + "\r\n");
    CSkinProject partial;
    ASSERT_TRUE(partial.load(dir.str()));
    EXPECT_EQ(partial.canvas.x1, 20);
    EXPECT_EQ(partial.canvas.y1, 5);
    EXPECT_EQ(partial.canvasColor, 0u);
    EXPECT_EQ(partial.statusBar.y2, 17);
    EXPECT_EQ(partial.buttons[3].idleImage.size(), 199u); // the button reference limit
}

TEST(CSkinProject, UnreadableProjectFileIsReported) {
    TempDir dir;
    std::filesystem::create_directory(dir / "OrvaneResProject.ini");
    CSkinProject project;
    const platform::Result loaded = project.load(dir.str());
    EXPECT_TRUE(loaded.failed());
    EXPECT_FALSE(loaded.message().empty());
}

TEST(CSkinProject, AcceptFileStoresBareNamesAndCopiesForeignFiles) {
    TempDir dir;
    const auto projectFolder = dir / "project";
    std::filesystem::create_directories(projectFolder);
    std::filesystem::create_directories(dir / "pics");
    writeFile(projectFolder / "back.bmp", "mine");
    writeFile(dir / "pics" / "back.bmp", "from pics");
    writeFile(dir / "pics" / "logo.gif", "logo");
    CSkinProject project;
    project.folder = projectFolder.string();

    // A file already in the project folder is not copied; its bare name comes back and its content
    // stays "mine".
    EXPECT_EQ(project.acceptFile((projectFolder / "back.bmp").string()), "back.bmp");
    EXPECT_EQ(readFile(projectFolder / "back.bmp"), "mine");
    EXPECT_EQ(project.acceptFile((dir / "pics" / "back.bmp").string()), "back.bmp");
    // The same bare name from another folder replaces the project's copy.
    EXPECT_EQ(readFile(projectFolder / "back.bmp"), "from pics")
        << "overwritten without a question";
    EXPECT_EQ(project.acceptFile((dir / "pics" / "logo.gif").string()), "logo.gif");
    EXPECT_TRUE(std::filesystem::exists(projectFolder / "logo.gif"));
    // A missing source gives a false result and leaves no file behind.
    EXPECT_FALSE(project.acceptFile((dir / "pics" / "missing.bmp").string()));
    EXPECT_FALSE(std::filesystem::exists(projectFolder / "missing.bmp"));
}

TEST(CSkinProject, AnInterruptedAcceptedCopyKeepsTheEarlierFile) {
    TempDir dir;
    const auto projectFolder = dir / "project";
    std::filesystem::create_directories(projectFolder);
    writeFile(projectFolder / "back.bmp", "mine");
    writeFile(dir / "pics" / "back.bmp", std::string(200000, 'b'));
    CSkinProject project;
    project.folder = projectFolder.string();

    // A 100000-byte file size limit under the 200000-byte source makes the copy fail partway.
    // Ignoring SIGXFSZ turns the oversized write into an error instead of ending the process. Both
    // the limit and the handler are restored before the checks run.
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 100000;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const auto accepted = project.acceptFile((dir / "pics" / "back.bmp").string());
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(accepted);
    EXPECT_EQ(readFile(projectFolder / "back.bmp"), "mine");
    // Exactly one entry in the folder shows that no partial or temporary copy was left beside
    // back.bmp.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(projectFolder), {}), 1);
}

TEST(CSkinProject, ResolveKeepsFullPathsAndJoinsRelativeOnes) {
    TempDir dir;
    std::filesystem::create_directories(dir / "project" / "sub");
    writeFile(dir / "project" / "sub" / "b.bmp", "b");
    CSkinProject project;
    project.folder = (dir / "project").string();
    // A path with a drive letter or a leading slash counts as full and comes back unchanged.
    EXPECT_EQ(project.resolve("C:\\pics\\b.bmp"), "C:\\pics\\b.bmp");
    EXPECT_EQ(project.resolve("/srv/pics/b.bmp"), "/srv/pics/b.bmp");
    EXPECT_EQ(project.resolve("sub\\b.bmp"), (dir / "project" / "sub" / "b.bmp").string());
    EXPECT_EQ(project.resolve("SUB\\B.BMP"), (dir / "project" / "sub" / "b.bmp").string())
        << "made on Windows";
    // A name with no file on disk is still joined to the project folder.
    EXPECT_EQ(project.resolve("back.bmp"), (dir / "project" / "back.bmp").string());
    EXPECT_EQ(project.resolve(""), "");
}

TEST(CSkinProject, AskToSaveOnlyWhenModified) {
    TempDir dir;
    CSkinProject project;
    project.folder = dir.str();
    // With no answers scripted, an unmodified project must return true without asking anything.
    platform::ScriptedPrompter quiet;
    EXPECT_TRUE(project.askToSave(quiet));
    EXPECT_EQ(quiet.questionCount(), 0u);

    project.modified = true;
    platform::ScriptedPrompter no({platform::Answer::No});
    // Answering No still returns true but writes no file.
    EXPECT_TRUE(project.askToSave(no));
    EXPECT_EQ(no.events().at(0).text, text(kSaveProjectQuestion));
    EXPECT_FALSE(std::filesystem::exists(project.projectFilePath()));

    platform::ScriptedPrompter yes({platform::Answer::Yes});
    EXPECT_TRUE(project.askToSave(yes));
    EXPECT_TRUE(std::filesystem::exists(project.projectFilePath()));
    EXPECT_FALSE(project.modified);
}

TEST(CSkinProject, RememberedFolderLivesInTheTesselSettings) {
    TempDir dir; // points the settings into the temporary folder
    EXPECT_EQ(rememberedProjectFolder(), "");
    ASSERT_TRUE(rememberProjectFolder("/home/me/skins/blue"));
    EXPECT_EQ(rememberedProjectFolder(), "/home/me/skins/blue");
    // The remembered folder is stored as PROJECT/PATH in the settings INI under the temporary
    // .config folder.
    const auto settings =
        platform::IniDocument::loadFile(dir / ".config" / "Maruvo" / "Tessel.ini");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->readString("PROJECT", "PATH", ""), "/home/me/skins/blue");
}

TEST(SeedFromTemplate, CopiesImagesAndIniFilesOnly) {
    TempDir dir;
    const auto templ = dir / "Skin-Template";
    std::filesystem::create_directories(templ / "folder.bmp");
    writeFile(templ / "a.GIF", "gif");
    writeFile(templ / "b.bmp", "bmp");
    writeFile(templ / "OrvaneResProject.ini", "[BACKGROUND]\r\n");
    writeFile(templ / "notes.txt", "text");
    std::filesystem::create_directories(dir / "project");
    writeFile(dir / "project" / "b.bmp", "old");

    // The count is 3: a.GIF, b.bmp and the project INI. Extensions match regardless of case, the
    // directory named folder.bmp and notes.txt are skipped, and the existing b.bmp is overwritten.
    EXPECT_EQ(seedFromTemplate(templ, dir / "project"), 3);
    EXPECT_EQ(readFile(dir / "project" / "b.bmp"), "bmp");
    EXPECT_TRUE(std::filesystem::exists(dir / "project" / "a.GIF"));
    EXPECT_TRUE(std::filesystem::exists(dir / "project" / "OrvaneResProject.ini"));
    EXPECT_FALSE(std::filesystem::exists(dir / "project" / "notes.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir / "project" / "folder.bmp"));
    // A missing template folder copies nothing and returns 0.
    EXPECT_EQ(seedFromTemplate(dir / "no-template", dir / "project"), 0);
}
