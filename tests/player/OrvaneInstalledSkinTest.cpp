// A show that names an installed skin (SKINNAME) plays with it; a name that is not installed,
// cannot be read or is not a plain name leaves the show with its built-in design and a problem
// line in the trace. The skin is built and installed by tessel-cli ("install", the command line
// of Tessel's "Install skin"): its two files in $XDG_DATA_HOME/orvane/skins/<name>/.
#include "platform/player/InstalledSkins.h"
#include "player/res/Strings.h"
#include "tests/player/PlayerRuns.h"
#include "tests/player/ShowFixtures.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing_fixtures::copyTestPicture;
using testing_fixtures::readTrace;
using testing_fixtures::runPlayer;
using testing_fixtures::shownNames;
using testing_support::TempDir;

// What one run left in its trace: the skin event, the problems and the canvas of the picture.
struct RunOutcome {
    std::optional<nlohmann::json> skin;
    std::vector<std::string> problems;
    std::vector<std::string> shown;
    std::pair<int, int> canvas{0, 0};
};

RunOutcome playShowNaming(const TempDir& dir, const std::string& skinName) {
    static std::string name; // the show writer's adjust hook takes no captures
    name = skinName;
    const std::string picture = copyTestPicture(dir, "quarters.bmp", "a.bmp");
    testing_fixtures::writeShow(dir / "show.ini", {{picture}}, [](quillet::ShowSettings& s) {
        testing_fixtures::quickShow(s);
        s.skinName = name;
    });
    const auto result = runPlayer(dir, {"/view", dir.str("show.ini")});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    RunOutcome outcome;
    for (const auto& e : readTrace(dir / "trace.jsonl")) {
        if (e["event"] == "skin") outcome.skin = e;
        if (e["event"] == "problem") outcome.problems.push_back(e["what"]);
        if (e["event"] == "drawn")
            outcome.canvas = {e["canvasWidth"].get<int>(), e["canvasHeight"].get<int>()};
    }
    outcome.shown = shownNames(readTrace(dir / "trace.jsonl"));
    return outcome;
}

// The template skin built and installed by tessel-cli; the project folder's name is the skin's.
void installTemplateSkin(const TempDir& dir, const std::string& name) {
    const fs::path project = dir / name;
    ASSERT_EQ(testing_support::runProgram("tessel-cli", {"init", project.string()}).exitCode, 0);
    const auto build = testing_support::runProgram("tessel-cli", {"build", project.string()},
                                                   {{"ASAN_OPTIONS", "detect_leaks=0"}});
    ASSERT_EQ(build.exitCode, 0) << build.err;
    const auto install = testing_support::runProgram("tessel-cli", {"install", project.string()},
                                                     {{"ASAN_OPTIONS", "detect_leaks=0"}});
    ASSERT_EQ(install.exitCode, 0) << install.err;
    ASSERT_TRUE(fs::exists(platform::installedSkinsFolder() / name / "OrvaneRes.dll"));
}

// The message of a fallback, whatever the reason after the name.
bool isFallbackFor(const std::string& problem, const std::string& name) {
    const std::string marked = textWith(kInstalledSkinMissing, {name, "\x01"});
    const std::size_t mark = marked.find('\x01');
    return problem.starts_with(marked.substr(0, mark)) &&
           problem.ends_with(marked.substr(mark + 1));
}

TEST(OrvaneInstalledSkin, AShowThatNamesAnInstalledSkinPlaysWithIt) {
    TempDir plain;
    const RunOutcome builtIn = playShowNaming(plain, "");
    EXPECT_FALSE(builtIn.skin);
    EXPECT_TRUE(builtIn.problems.empty());

    TempDir dir;
    installTemplateSkin(dir, "Sea Breeze");
    const RunOutcome skinned = playShowNaming(dir, "Sea Breeze");
    ASSERT_TRUE(skinned.skin);
    EXPECT_EQ((*skinned.skin)["name"], "Sea Breeze");
    EXPECT_EQ((*skinned.skin)["folder"],
              (platform::installedSkinsFolder() / "Sea Breeze").string());
    EXPECT_TRUE(skinned.problems.empty());
    EXPECT_EQ(skinned.shown, std::vector<std::string>{"a.bmp"});
    // The skin's canvas, not the built-in design's.
    EXPECT_NE(skinned.canvas, builtIn.canvas);
}

TEST(OrvaneInstalledSkin, ASkinThatIsMissingBrokenOrNoPlainNameFallsBackWithATraceLine) {
    struct Case {
        const char* what;
        std::string name;
        void (*prepare)(const fs::path& skins);
    };
    const std::vector<Case> cases = {
        {"not installed", "Nowhere", [](const fs::path&) {}},
        {"a broken library", "Broken",
         [](const fs::path& skins) {
             fs::create_directories(skins / "Broken");
             testing_support::writeFile(skins / "Broken" / "PlayerConfig.ini", "[CANVAS-1]\r\n");
             testing_support::writeFile(skins / "Broken" / "OrvaneRes.dll", "not a library");
         }},
        // A path, even one that leads to a real skin, is no name: the show file is outside input.
        {"a path", "../skins/Sea", [](const fs::path&) {}},
        {"a hidden name", ".Sea", [](const fs::path&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir plain;
        const RunOutcome builtIn = playShowNaming(plain, "");
        TempDir dir;
        c.prepare(platform::installedSkinsFolder());
        const RunOutcome outcome = playShowNaming(dir, c.name);
        EXPECT_FALSE(outcome.skin);
        ASSERT_EQ(outcome.problems.size(), 1u);
        EXPECT_TRUE(isFallbackFor(outcome.problems[0], c.name)) << outcome.problems[0];
        EXPECT_EQ(outcome.shown, std::vector<std::string>{"a.bmp"});
        EXPECT_EQ(outcome.canvas, builtIn.canvas); // the built-in design's canvas
    }
}

} // namespace
} // namespace orvane
