#include "skinc/build/PlayerConfig.h"
#include "tests/skinc/build/SkinBuildFixture.h"
#include "skinc/res/Strings.h"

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
    EXPECT_TRUE(std::filesystem::exists(project.projectFilePath())) << "the build saves the project first";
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
    EXPECT_EQ(changed, (std::vector<std::string>{"BACKGROUND_1_1", "PLAYER_CONFIG_1", "SLIDER_BG_1", "SLIDER_BUT_1"}));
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
