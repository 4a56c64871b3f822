/*
 * Builds the fixture's project into a skin library taken from a template and reads the result
 * back: resources written from the project hold "image " and a file name, those left alone hold
 * "template " and the resource name. The tests check which resources a build replaces, that
 * validation and image-size failures leave the previous library and no dot-named temporary file,
 * the messages and their order, progress reports, and stops asked from the progress callback or
 * from another thread. The build functions, project and folders come from the SkinBuildTest
 * fixture.
 */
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
    ASSERT_TRUE(build());
    EXPECT_TRUE(project.compiled);

    const std::string config = readFile(project_folder / "PlayerConfig.ini");
    // The configuration resource is the text of the written PlayerConfig.ini, padded by
    // padToResourceSize, so a difference in either the file or the padding shows here.
    EXPECT_EQ(resource("PLAYER_CONFIG_1", kTextType), padToResourceSize(config));
    EXPECT_EQ(resource("BACKGROUND_1_1"), "image back.bmp");
    EXPECT_EQ(resource("BUT_FIRST_1_I"), "image first_i.bmp");
    EXPECT_EQ(resource("BUT_FIRST_1_F"), "image first_f.bmp");
    EXPECT_EQ(resource("BUT_FIRST_1_D"), "image first_d.bmp");
    EXPECT_EQ(resource("BUT_SPEAKERON_1_F"), "image speaker_f.bmp");
    EXPECT_EQ(resource("SLIDER_BG_1"), "image slider_bg.bmp");
    EXPECT_EQ(resource("SLIDER_BUT_1"), "image slider_but.gif");
    EXPECT_EQ(resource("LOGO"), "image logo.gif");
    // Only the first background slot of the template is replaced; the second still holds the
    // template's bytes.
    EXPECT_EQ(resource("BACKGROUND_1_2"), "template BACKGROUND_1_2") << "never written";
    EXPECT_TRUE(std::filesystem::exists(project.projectFilePath()))
        << "the build saves the project first";
}

// A button with design 0 keeps its template images even when an idle image is set: the only
// resources that change are the background, the configuration and the two slider images.
TEST_F(SkinBuildTest, BuiltInButtonsKeepTheTemplateImages) {
    project.buttons[2].design = 0;
    project.buttons[2].idleImage = image("stop_i.bmp");
    ASSERT_TRUE(build());
    const auto lib = library();
    ASSERT_TRUE(lib);
    std::vector<std::string> changed;
    // rfind with position 0 is a prefix test: any resource whose bytes do not start with "template
    // " was written by this build.
    for (const auto& [key, data] : lib->resources().entries())
        if (data.bytes.rfind("template ", 0) != 0) changed.push_back(key.name.display());
    std::sort(changed.begin(), changed.end());
    EXPECT_EQ(changed, (std::vector<std::string>{"BACKGROUND_1_1", "PLAYER_CONFIG_1", "SLIDER_BG_1",
                                                 "SLIDER_BUT_1"}));
    EXPECT_EQ(resource("LOGO"), "template LOGO") << "no logo unless type 2";
}

// Two builds in a row: the second must bring the template image back, so each build starts from
// the template and not from the library the first one left.
TEST_F(SkinBuildTest, EveryBuildStartsFromAFreshTemplateCopy) {
    giveOwnImages(project.buttons[1], "back");
    ASSERT_TRUE(build());
    EXPECT_EQ(resource("BUT_BACK_1_I"), "image back_i.bmp");
    project.buttons[1].design = 0;
    ASSERT_TRUE(build());
    EXPECT_EQ(resource("BUT_BACK_1_I"), "template BUT_BACK_1_I");
}

// Each case breaks one input and expects its own message, with the library file and the compiled
// flag showing whether anything went further.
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
        // SetUp is called again by hand because all cases run in one test; this gives each case an
        // unbroken project before its own break is applied.
        SetUp();
        writeFile(project_folder / kLibraryName, "previous build");
        c.breakIt(*this);
        // Set beforehand, so that only a failed build clearing it makes the next check pass.
        project.compiled = true;
        const platform::Result built = build();
        EXPECT_TRUE(built.failed()) << c.what;
        EXPECT_FALSE(project.compiled) << c.what;
        EXPECT_EQ(built.message(), c.message) << c.what;
        EXPECT_EQ(readFile(project_folder / kLibraryName), "previous build") << c.what;
    }
}

TEST_F(SkinBuildTest, MissingImagesOfBuiltInButtonsAreNotReported) {
    project.buttons[4].design = 0;
    project.buttons[4].idleImage = "not_there.bmp";
    EXPECT_TRUE(build());
}

// Only names from the Windows 95, 98 and ME family are refused; the NT line, an empty " - " name
// and a Linux name with "98" and "ME" in its version are built.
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
        const platform::Result built = build(c.name);
        EXPECT_EQ(built.ok(), !c.refused) << c.name;
        // A build that goes through has an empty message, so a refusal is the only source of the
        // NT text.
        EXPECT_EQ(built.message(), c.refused ? text(kNeedsWindowsNt) : "") << c.name;
    }
}

// reportBuild shows the success text only when asked to, shows every failure's own message even
// with the flag off, and shows nothing for a cancelled build even with the flag on.
TEST(SkinBuildReport, TheUserHearsOfSuccessUnlessSuppressedAndOfEveryFailure) {
    struct Case {
        const char* what;
        platform::Result outcome;
        bool successMessage;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"success", platform::Result::success(), true, {std::string(text(kCompiledSuccessfully))}},
        {"success before a test", platform::Result::success(), false, {}},
        {"failure", platform::Result::failure("broken"), false, {"broken"}},
        {"stopped", platform::Result::cancelled(), true, {}},
    };
    for (const Case& c : cases) {
        platform::ScriptedPrompter prompter;
        reportBuild(c.outcome, prompter, c.successMessage);
        std::vector<std::string> shown;
        for (const auto& event : prompter.events())
            shown.push_back(event.text);
        EXPECT_EQ(shown, c.shown) << c.what;
    }
}

// A template that starts like an executable but stops there cannot be read.
TEST_F(SkinBuildTest, BrokenOrMissingTemplateFailsWithAMessage) {
    writeFile(compiler_folder / kTemplateLibraryName, "MZ but nothing else");
    const platform::Result broken = build();
    EXPECT_TRUE(broken.failed());
    EXPECT_FALSE(project.compiled);
    // Both messages, in the order they arose.
    const std::string& message = broken.message();
    // The message starts with the unreadable-library text, built here with an empty file name.
    EXPECT_EQ(message.rfind(textWith(kLibraryUnreadable, ""), 0), 0u) << message;
    // It ends with a blank line and the not-all-resources text, so both parts are joined in the
    // order they arose.
    const std::string last = "\n\n" + std::string(text(kNotAllResourcesCompiled));
    ASSERT_GE(message.size(), last.size());
    EXPECT_EQ(message.substr(message.size() - last.size()), last) << message;

    std::filesystem::remove(compiler_folder / kTemplateLibraryName);
    const platform::Result missing = build();
    EXPECT_TRUE(missing.failed());
    // With no template at all, the message names the template's full path in the compiler folder.
    EXPECT_EQ(missing.message(),
              textWith(kTemplateLibraryMissing, (compiler_folder / "_OrvaneRes.dll").string()));
}

// A folder with an image's name does not count as the image, so the button is named as having
// missing images.
TEST_F(SkinBuildTest, AFolderInPlaceOfAnImageCountsAsMissing) {
    giveOwnImages(project.buttons[0], "first");
    std::filesystem::remove(project_folder / "first_f.bmp");
    std::filesystem::create_directory(project_folder / "first_f.bmp");
    EXPECT_EQ(build().message(), textWith(kButtonImagesMissing, "BUTTON_FIRST"));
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

// A 5000-byte slide bar against a 4096-byte limit fails the build after the earlier images have
// been staged, which tests that staged work never reaches the library.
TEST_F(SkinBuildTest, AFailedBuildLeavesThePreviousLibraryIntact) {
    ASSERT_TRUE(build());
    const std::string previous = readFile(project_folder / kLibraryName);

    // The slide bar is the last image: everything before it has gone into the update.
    giveOwnImages(project.buttons[0], "first");
    writeFile(project_folder / "huge.gif", std::string(5000, 'x'));
    project.sliderButtonFile = "huge.gif";
    BuildEnvironment env = environment();
    env.largestImageBytes = 4096;
    CSkinBuilder builder(project, env);
    const platform::Result built = builder.build();
    EXPECT_TRUE(built.failed());
    EXPECT_FALSE(project.compiled);
    // The message joins the too-large text for the file and the not-all-resources text with a
    // blank line.
    EXPECT_EQ(built.message(), textWith(kImageTooLarge, (project_folder / "huge.gif").string()) +
                                   "\n\n" + std::string(text(kNotAllResourcesCompiled)));
    EXPECT_EQ(readFile(project_folder / kLibraryName), previous)
        << "the previous library must stay";
    // Temporary files are recognised by a leading dot; none may remain after the failure.
    const auto names = folderNames(project_folder);
    EXPECT_TRUE(std::none_of(names.begin(), names.end(),
                             [](const std::string& n) { return n.front() == '.'; }));
}

// The limit counts all images together, not each one alone.
TEST_F(SkinBuildTest, ImagesTogetherMayNotExceedTheLimit) {
    BuildEnvironment env = environment();
    // back.bmp, slider_bg.bmp and slider_but.gif: "image " and the name, 53 bytes together.
    env.largestImageBytes = 50;
    CSkinBuilder builder(project, env);
    const platform::Result built = builder.build();
    EXPECT_TRUE(built.failed());
    // With a limit of 50 the running total passes the limit only when slider_but.gif is added, the
    // last of the three, so that file is the one named.
    EXPECT_EQ(built.message().rfind(
                  textWith(kImageTooLarge, (project_folder / "slider_but.gif").string()), 0),
              0u)
        << built.message();
    // A limit equal to the 53-byte total is accepted, so the limit is inclusive.
    env.largestImageBytes = 53;
    CSkinBuilder fits(project, env);
    EXPECT_TRUE(fits.build());
}

// The project adds three own button images and a logo, giving ten reports for ten steps.
TEST_F(SkinBuildTest, ProgressReportsEveryStepInOrder) {
    giveOwnImages(project.buttons[0], "first");
    project.logoType = 2;
    project.logoFile = image("logo.gif");
    std::vector<BuildProgress> reports;
    BuildControl control;
    control.progress = [&](const BuildProgress& p) { reports.push_back(p); };
    CSkinBuilder builder(project, environment());
    ASSERT_TRUE(builder.build(control));

    const std::string in = project_folder.string() + "/";
    const std::string library = (project_folder / kLibraryName).string();
    // Each report names the file being worked on: the configuration, then each image, then the
    // library twice for its last two steps.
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
        // The total is the step count minus one, so the last report has done equal to total: 9 of
        // 9 here.
        EXPECT_EQ(reports[i].total, static_cast<int>(files.size()) - 1) << i;
        EXPECT_EQ(reports[i].currentFile, files[i]) << i;
    }
}

TEST_F(SkinBuildTest, AStopMidBuildLeavesThePreviousLibraryIntact) {
    ASSERT_TRUE(build());
    const std::string previous = readFile(project_folder / kLibraryName);
    giveOwnImages(project.buttons[0], "first");

    // The stop is asked from inside the progress callback, on the same thread as the build.
    for (int stopAt : {0, 2, 6}) { // before the first step, among the buttons, before the library
        std::stop_source source;
        std::vector<int> seen;
        BuildControl control;
        control.stop = source.get_token();
        control.progress = [&](const BuildProgress& p) {
            seen.push_back(p.done);
            if (p.done == stopAt) source.request_stop();
        };
        CSkinBuilder builder(project, environment());
        const platform::Result built = builder.build(control);
        // A stop gives a cancelled result, not a failed one.
        EXPECT_TRUE(built.wasCancelled()) << "a stop asked for is no failure: " << stopAt;
        EXPECT_FALSE(project.compiled) << stopAt;
        // The last report seen is the one that asked for the stop, so the build checks the token
        // before the next report.
        EXPECT_EQ(seen.back(), stopAt) << "nothing goes on after the stop";
        EXPECT_EQ(readFile(project_folder / kLibraryName), previous) << stopAt;
    }
    const auto names = folderNames(project_folder);
    EXPECT_TRUE(std::none_of(names.begin(), names.end(),
                             [](const std::string& n) { return n.front() == '.'; }));
}

// The stop comes through the std::jthread's own stop token, which the thread hands to its function
// as the first argument.
TEST_F(SkinBuildTest, AStopFromAnotherThreadEndsABuildOnAWorker) {
    ASSERT_TRUE(build());
    const std::string previous = readFile(project_folder / kLibraryName);
    giveOwnImages(project.buttons[0], "first");
    const BuildEnvironment env = environment();

    // The worker waits at step 2 until the stop has been asked, as a window's Cancel would.
    std::latch atStep(1);
    std::latch stopAsked(1);
    std::vector<int> seen;
    platform::Result built;
    std::jthread worker([&](std::stop_token token) {
        BuildControl control;
        control.stop = token;
        control.progress = [&](const BuildProgress& progress) {
            seen.push_back(progress.done);
            if (progress.done != 2) return;
            atStep.count_down();
            // The worker blocks inside the step-2 report until the main thread has asked for the
            // stop, so the request always lands at the same step.
            stopAsked.wait();
        };
        CSkinBuilder builder(project, env);
        built = builder.build(control);
    });
    atStep.wait();
    // The stop is asked before the worker is released, so the token is already set when the build
    // goes on; in the other order the worker could run on past step 2.
    worker.request_stop();
    stopAsked.count_down();
    // Joining before reading built and seen, which the worker writes without a lock, makes those
    // writes visible to this thread.
    worker.join();

    EXPECT_TRUE(built.wasCancelled());
    // Reports 0, 1 and 2 only: the build notices the stop right after the step at which it was
    // asked.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(readFile(project_folder / kLibraryName), previous);
}
