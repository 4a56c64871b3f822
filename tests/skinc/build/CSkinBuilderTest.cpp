#include "skinc/build/PlayerConfig.h"
#include "skinc/res/Strings.h"
#include "tests/skinc/build/SkinBuildFixture.h"

#include <latch>
#include <thread>

using namespace tessel;
using tessel::testing::SkinBuildTest;
using testing_support::readFile;
using testing_support::writeFile;

TEST_F(SkinBuildTest, OwnImagesAndTheConfigurationGoIntoTheLibrary) {
    giveOwnImages(project.buttons[0], "first");
    giveOwnImages(project.buttons[kSpeakerOnButton], "speaker");
    project.logoType = 2;
    project.logoFile = image("logo.gif");
    platform::ScriptedPrompter prompter;
    ASSERT_TRUE(build(prompter));
    EXPECT_TRUE(project.compiled);
    ASSERT_EQ(prompter.events().size(), 1u);
    EXPECT_EQ(prompter.events()[0].text, text(kCompiledSuccessfully));

    const std::string config = readFile(project_folder / "PlayerConfig.ini");
    EXPECT_EQ(resource("PLAYER_CONFIG_1", kTextType), padToResourceSize(config));
    EXPECT_EQ(resource("BACKGROUND_1_1"), "image back.bmp");
    EXPECT_EQ(resource("BUT_FIRST_1_I"), "image first_i.bmp");
    EXPECT_EQ(resource("BUT_FIRST_1_F"), "image first_f.bmp");
    EXPECT_EQ(resource("BUT_FIRST_1_D"), "image first_d.bmp");
    EXPECT_EQ(resource("BUT_SPEAKERON_1_F"), "image speaker_f.bmp");
    EXPECT_EQ(resource("SLIDER_BG_1"), "image slider_bg.bmp");
    EXPECT_EQ(resource("SLIDER_BUT_1"), "image slider_but.gif");
    EXPECT_EQ(resource("LOGO"), "image logo.gif");
    EXPECT_EQ(resource("BACKGROUND_1_2"), "template BACKGROUND_1_2") << "never written";
    EXPECT_TRUE(std::filesystem::exists(project.projectFilePath()))
        << "the build saves the project first";
}

TEST_F(SkinBuildTest, BuiltInButtonsKeepTheTemplateImages) {
    project.buttons[2].design = 0;
    project.buttons[2].idleImage = image("stop_i.bmp");
    platform::ScriptedPrompter prompter;
    ASSERT_TRUE(build(prompter));
    const auto lib = library();
    ASSERT_TRUE(lib);
    std::vector<std::string> changed;
    for (const auto& [key, data] : lib->resources().entries())
        if (data.bytes.rfind("template ", 0) != 0) changed.push_back(key.name.display());
    std::sort(changed.begin(), changed.end());
    EXPECT_EQ(changed, (std::vector<std::string>{"BACKGROUND_1_1", "PLAYER_CONFIG_1", "SLIDER_BG_1",
                                                 "SLIDER_BUT_1"}));
    EXPECT_EQ(resource("LOGO"), "template LOGO") << "no logo unless type 2";
}

TEST_F(SkinBuildTest, EveryBuildStartsFromAFreshTemplateCopy) {
    giveOwnImages(project.buttons[1], "back");
    platform::ScriptedPrompter first;
    ASSERT_TRUE(build(first));
    EXPECT_EQ(resource("BUT_BACK_1_I"), "image back_i.bmp");
    project.buttons[1].design = 0;
    platform::ScriptedPrompter second;
    ASSERT_TRUE(build(second));
    EXPECT_EQ(resource("BUT_BACK_1_I"), "template BUT_BACK_1_I");
}

TEST_F(SkinBuildTest, ValidationStopsBeforeTheLibraryIsTouched) {
    struct Case {
        const char* what;
        std::function<void(SkinBuildTest&)> breakIt;
        std::string message;
    };
    const Case cases[] = {
        {"missing project folder",
         [](SkinBuildTest& t) { t.project.folder = (t.dir / "nowhere").string(); },
         std::string(text(kProjectFolderMissing))},
        {"missing background", [](SkinBuildTest& t) { t.project.backgroundFile = "gone.bmp"; },
         std::string(text(kBackgroundMissing))},
        {"no background at all", [](SkinBuildTest& t) { t.project.backgroundFile.clear(); },
         std::string(text(kBackgroundMissing))},
        {"own button with a missing over image",
         [](SkinBuildTest& t) {
             t.giveOwnImages(t.project.buttons[3], "next");
             t.project.buttons[3].overImage = "next_missing.bmp";
         },
         textWith(kButtonImagesMissing, "BUTTON_NEXT")},
        {"missing slide bar", [](SkinBuildTest& t) { t.project.sliderButtonFile = "gone.gif"; },
         std::string(text(kVolumeBarImagesMissing))},
        {"own logo missing",
         [](SkinBuildTest& t) {
             t.project.logoType = 2;
             t.project.logoFile = "logo_gone.gif";
         },
         std::string(text(kLogoImageMissing))},
    };
    for (const Case& c : cases) {
        SetUp();
        writeFile(project_folder / kLibraryName, "previous build");
        c.breakIt(*this);
        project.compiled = true;
        platform::ScriptedPrompter prompter;
        EXPECT_FALSE(build(prompter)) << c.what;
        EXPECT_FALSE(project.compiled) << c.what;
        ASSERT_EQ(prompter.events().size(), 1u) << c.what;
        EXPECT_EQ(prompter.events()[0].text, c.message) << c.what;
        EXPECT_EQ(readFile(project_folder / kLibraryName), "previous build") << c.what;
    }
}

TEST_F(SkinBuildTest, MissingImagesOfBuiltInButtonsAreNotReported) {
    project.buttons[4].design = 0;
    project.buttons[4].idleImage = "not_there.bmp";
    platform::ScriptedPrompter prompter;
    EXPECT_TRUE(build(prompter));
}

TEST_F(SkinBuildTest, OnlyTheOldWindowsFamilyIsRefused) {
    struct Case {
        const char* name;
        bool refused;
    };
    const Case cases[] = {
        {"Microsoft Windows ME - 4.90", true},
        {"Windows 98 - 4.10 - A", true},
        {"Microsoft Windows 95 - 4.00", true},
        {"Microsoft Windows NT - 4.0", false},
        {"Microsoft Windows 2000 - 5.0", false},
        {"Microsoft Windows XP - 5.1", false},
        {"Microsoft Windows Server 2003 - 5.2", false},
        {" - ", false},
        {"Debian GNU/Linux 12 (bookworm) - 6.1.0-18-amd64", false},
        {"Linux - 98.0-ME", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(operatingSystemRefused(c.name), c.refused) << c.name;
        platform::ScriptedPrompter prompter;
        EXPECT_EQ(build(prompter, true, c.name), !c.refused) << c.name;
        if (c.refused) {
            ASSERT_EQ(prompter.events().size(), 1u);
            EXPECT_EQ(prompter.events()[0].text, text(kNeedsWindowsNt));
        }
    }
}

TEST_F(SkinBuildTest, SuccessMessageCanBeSuppressed) {
    platform::ScriptedPrompter prompter;
    EXPECT_TRUE(build(prompter, true));
    EXPECT_TRUE(prompter.events().empty());
}

TEST_F(SkinBuildTest, BrokenOrMissingTemplateFailsWithAMessage) {
    writeFile(compiler_folder / kTemplateLibraryName, "MZ but nothing else");
    platform::ScriptedPrompter broken;
    EXPECT_FALSE(build(broken));
    EXPECT_FALSE(project.compiled);
    ASSERT_FALSE(broken.events().empty());
    EXPECT_EQ(broken.events().front().text.rfind(textWith(kLibraryUnreadable, ""), 0), 0u);
    EXPECT_EQ(broken.events().back().text, text(kNotAllResourcesCompiled));

    std::filesystem::remove(compiler_folder / kTemplateLibraryName);
    platform::ScriptedPrompter missing;
    EXPECT_FALSE(build(missing));
    ASSERT_EQ(missing.events().size(), 1u);
    EXPECT_NE(missing.events()[0].text.find("_OrvaneRes.dll"), std::string::npos);
}

TEST_F(SkinBuildTest, AFolderInPlaceOfAnImageCountsAsMissing) {
    giveOwnImages(project.buttons[0], "first");
    std::filesystem::remove(project_folder / "first_f.bmp");
    std::filesystem::create_directory(project_folder / "first_f.bmp");
    platform::ScriptedPrompter prompter;
    EXPECT_FALSE(build(prompter));
    EXPECT_EQ(prompter.events().front().text, textWith(kButtonImagesMissing, "BUTTON_FIRST"));
}

namespace {

// The files of the project folder, so that a test sees no temporary file left behind.
std::vector<std::string> folderNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST_F(SkinBuildTest, AFailedBuildLeavesThePreviousLibraryIntact) {
    platform::ScriptedPrompter first;
    ASSERT_TRUE(build(first));
    const std::string previous = readFile(project_folder / kLibraryName);

    // The slide bar is the last image: everything before it has gone into the update.
    giveOwnImages(project.buttons[0], "first");
    writeFile(project_folder / "huge.gif", std::string(5000, 'x'));
    project.sliderButtonFile = "huge.gif";
    BuildEnvironment env = environment();
    env.largestImageBytes = 4096;
    platform::ScriptedPrompter prompter;
    CSkinBuilder builder(project, prompter, env);
    EXPECT_FALSE(builder.build());
    EXPECT_FALSE(project.compiled);
    ASSERT_EQ(prompter.events().size(), 2u);
    EXPECT_EQ(prompter.events()[0].text,
              "Error:\nThe image file is too large for the resource library:\n" +
                  (project_folder / "huge.gif").string());
    EXPECT_EQ(prompter.events()[1].text,
              "Error:\nIt was not possible to compile all the resources !");
    EXPECT_EQ(readFile(project_folder / kLibraryName), previous)
        << "the previous library must stay";
    const auto names = folderNames(project_folder);
    EXPECT_TRUE(std::none_of(names.begin(), names.end(),
                             [](const std::string& n) { return n.front() == '.'; }));
}

TEST_F(SkinBuildTest, ImagesTogetherMayNotExceedTheLimit) {
    BuildEnvironment env = environment();
    // back.bmp, slider_bg.bmp and slider_but.gif: "image " and the name, 53 bytes together.
    env.largestImageBytes = 50;
    platform::ScriptedPrompter prompter;
    CSkinBuilder builder(project, prompter, env);
    EXPECT_FALSE(builder.build());
    ASSERT_FALSE(prompter.events().empty());
    EXPECT_EQ(prompter.events()[0].text,
              "Error:\nThe image file is too large for the resource library:\n" +
                  (project_folder / "slider_but.gif").string());
    env.largestImageBytes = 53;
    platform::ScriptedPrompter enough;
    CSkinBuilder fits(project, enough, env);
    EXPECT_TRUE(fits.build(true));
}

TEST_F(SkinBuildTest, ProgressReportsEveryStepInOrder) {
    giveOwnImages(project.buttons[0], "first");
    project.logoType = 2;
    project.logoFile = image("logo.gif");
    std::vector<BuildProgress> reports;
    BuildControl control;
    control.progress = [&](const BuildProgress& p) { reports.push_back(p); };
    platform::ScriptedPrompter prompter;
    CSkinBuilder builder(project, prompter, environment());
    ASSERT_TRUE(builder.build(true, control));

    const std::string in = project_folder.string() + "/";
    const std::string library = (project_folder / kLibraryName).string();
    const std::vector<std::string> files = {in + "PlayerConfig.ini",
                                            in + "back.bmp",
                                            in + "first_i.bmp",
                                            in + "first_f.bmp",
                                            in + "first_d.bmp",
                                            in + "slider_bg.bmp",
                                            in + "slider_but.gif",
                                            in + "logo.gif",
                                            library,
                                            library};
    ASSERT_EQ(reports.size(), files.size());
    for (std::size_t i = 0; i < reports.size(); ++i) {
        EXPECT_EQ(reports[i].done, static_cast<int>(i)) << i;
        EXPECT_EQ(reports[i].total, static_cast<int>(files.size()) - 1) << i;
        EXPECT_EQ(reports[i].currentFile, files[i]) << i;
    }
}

TEST_F(SkinBuildTest, AStopMidBuildLeavesThePreviousLibraryIntact) {
    platform::ScriptedPrompter first;
    ASSERT_TRUE(build(first));
    const std::string previous = readFile(project_folder / kLibraryName);
    giveOwnImages(project.buttons[0], "first");

    for (int stopAt : {0, 2, 6}) { // before the first step, among the buttons, before the library
        std::stop_source source;
        std::vector<int> seen;
        BuildControl control;
        control.stop = source.get_token();
        control.progress = [&](const BuildProgress& p) {
            seen.push_back(p.done);
            if (p.done == stopAt) source.request_stop();
        };
        platform::ScriptedPrompter prompter;
        CSkinBuilder builder(project, prompter, environment());
        EXPECT_FALSE(builder.build(false, control)) << stopAt;
        EXPECT_TRUE(builder.stopped()) << stopAt;
        EXPECT_FALSE(project.compiled) << stopAt;
        EXPECT_TRUE(prompter.events().empty()) << "a stop asked for is no failure";
        EXPECT_EQ(seen.back(), stopAt) << "nothing goes on after the stop";
        EXPECT_EQ(readFile(project_folder / kLibraryName), previous) << stopAt;
    }
    const auto names = folderNames(project_folder);
    EXPECT_TRUE(std::none_of(names.begin(), names.end(),
                             [](const std::string& n) { return n.front() == '.'; }));
}

TEST_F(SkinBuildTest, AStopFromAnotherThreadEndsABuildOnAWorker) {
    platform::ScriptedPrompter first;
    ASSERT_TRUE(build(first));
    const std::string previous = readFile(project_folder / kLibraryName);
    giveOwnImages(project.buttons[0], "first");
    const BuildEnvironment env = environment();

    // The worker waits at step 2 until the stop has been asked, as a window's Cancel would.
    std::latch atStep(1);
    std::latch stopAsked(1);
    std::vector<int> seen;
    bool built = true;
    bool stopped = false;
    platform::ScriptedPrompter prompter;
    std::jthread worker([&](std::stop_token token) {
        BuildControl control;
        control.stop = token;
        control.progress = [&](const BuildProgress& progress) {
            seen.push_back(progress.done);
            if (progress.done != 2) return;
            atStep.count_down();
            stopAsked.wait();
        };
        CSkinBuilder builder(project, prompter, env);
        built = builder.build(false, control);
        stopped = builder.stopped();
    });
    atStep.wait();
    worker.request_stop();
    stopAsked.count_down();
    worker.join();

    EXPECT_FALSE(built);
    EXPECT_TRUE(stopped);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(prompter.events().empty());
    EXPECT_EQ(readFile(project_folder / kLibraryName), previous);
}
