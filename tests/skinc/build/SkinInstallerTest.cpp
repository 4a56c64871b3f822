// "Install skin": the built skin's two files into $XDG_DATA_HOME/orvane/skins/<folder name>/,
// refused for a name that is not plain or a skin that is not built, and replacing an earlier
// install of the name whole.
#include "skinc/build/SkinInstaller.h"

#include "platform/player/InstalledSkins.h"
#include "skinc/res/Strings.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

using namespace tessel;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;
namespace fs = std::filesystem;

namespace {

// Makes a folder, possibly nested, that looks built: it holds both files the install copies, each
// carrying the tag so tests can tell one build's files from another's.
fs::path builtProject(const TempDir& dir, const std::string& name, const std::string& tag) {
    const fs::path folder = dir / name;
    fs::create_directories(folder);
    writeFile(folder / "PlayerConfig.ini", "[Orvane]\r\nTIME=" + tag + "\r\n");
    writeFile(folder / "OrvaneRes.dll", "MZ library " + tag);
    return folder;
}

// What the skins folder holds: every entry's name (leftovers of an install would show here).
std::vector<std::string> skinsFolderEntries() {
    std::vector<std::string> names;
    // The error_code overload makes a missing skins folder give an empty list instead of throwing;
    // sorting makes the list comparable.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(platform::installedSkinsFolder(), ec))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(SkinInstall, CopiesTheBuiltFilesIntoTheSkinsFolderUnderTheProjectsName) {
    TempDir dir;
    const fs::path project = builtProject(dir, "Autumn Leaves", "1");
    const SkinInstall install = installSkin(project / ""); // a trailing separator too
    ASSERT_TRUE(install.result) << install.message;
    EXPECT_EQ(install.name, "Autumn Leaves");
    // The install lands under the temp folder's .local-share and is named by the project folder's
    // last component, even though the given path ends in a separator.
    const fs::path target = dir / ".local-share" / "orvane" / "skins" / "Autumn Leaves";
    EXPECT_EQ(install.folder, target);
    EXPECT_EQ(readFile(target / "PlayerConfig.ini"), readFile(project / "PlayerConfig.ini"));
    EXPECT_EQ(readFile(target / "OrvaneRes.dll"), "MZ library 1");
    EXPECT_EQ(install.message,
              textWith(kSkinInstalled, {"Autumn Leaves", target.string(), "Autumn Leaves"}));
    EXPECT_EQ(platform::installedSkinNames(), std::vector<std::string>{"Autumn Leaves"});
}

TEST(SkinInstall, ReplacesAnEarlierInstallOfTheNameWhole) {
    TempDir dir;
    // Both projects end in a folder named Sea under different parents, so the second install hits
    // the same name and must replace the first.
    ASSERT_TRUE(installSkin(builtProject(dir, "a/Sea", "old")).result);
    const fs::path target = platform::installedSkinsFolder() / "Sea";
    writeFile(target / "stray.txt", "left by hand"); // the old folder goes as a whole
    ASSERT_TRUE(installSkin(builtProject(dir, "b/Sea", "new")).result);
    EXPECT_EQ(readFile(target / "OrvaneRes.dll"), "MZ library new");
    EXPECT_FALSE(fs::exists(target / "stray.txt"));
    EXPECT_EQ(skinsFolderEntries(), std::vector<std::string>{"Sea"}); // no staging folder left
}

TEST(SkinInstall, RefusesANameThatIsNotPlainAndTouchesNothing) {
    struct Case {
        std::string folder;
        std::string name;
    };
    // Each name breaks the plain-name rule in its own way: a leading dot, a leading or trailing
    // space, a tab, a backslash, 65 characters, or a lone 0xFF byte.
    const std::vector<Case> cases = {
        {"p/.hidden", ".hidden"},         {"p/ leading", " leading"},
        {"p/trailing ", "trailing "},     {"p/tab\there", "tab\there"},
        {"p/back\\slash", "back\\slash"}, {"p/" + std::string(65, 'x'), std::string(65, 'x')},
        {"p/bad\xff", "bad\xff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::create_directories(dir / "p");
        const fs::path project =
            c.name == ".." ? dir / "p" / ".." : builtProject(dir, c.folder, "1");
        const SkinInstall install = installSkin(project);
        EXPECT_FALSE(install.result);
        EXPECT_EQ(install.message, textWith(kSkinNameRefused, c.name));
        // A refusal happens before the skins folder is even created.
        EXPECT_FALSE(fs::exists(platform::installedSkinsFolder()));
    }
    // Spaces inside a name, non-ASCII letters, dots, dashes and underscores are all accepted.
    for (const char* plain : {"Sea", "Grün 2", "a.b-c_d", "x"})
        EXPECT_TRUE(platform::isPlainSkinName(plain)) << plain;
    for (const char* notPlain : {"", ".", "..", "a/b", "../x"})
        EXPECT_FALSE(platform::isPlainSkinName(notPlain)) << notPlain;
    // A folder given as "." or with ".." is named by the folder it leads to.
    TempDir dir;
    const fs::path sea = builtProject(dir, "Sea", "1");
    fs::create_directories(sea / "sub");
    EXPECT_EQ(skinNameForProject(sea / "sub" / ".."), "Sea");
    EXPECT_EQ(skinNameForProject(sea / "."), "Sea");
}

TEST(SkinInstall, RefusesASkinThatIsNotBuiltAndKeepsTheEarlierInstall) {
    TempDir dir;
    ASSERT_TRUE(installSkin(builtProject(dir, "a/Sea", "old")).result);
    for (const char* missing : {"OrvaneRes.dll", "PlayerConfig.ini"}) {
        SCOPED_TRACE(missing);
        // A fresh build is made on each pass because the previous pass removed one of its files.
        const fs::path project = builtProject(dir, "b/Sea", "new");
        fs::remove(project / missing);
        const SkinInstall install = installSkin(project);
        EXPECT_FALSE(install.result);
        EXPECT_EQ(install.message, textWith(kSkinNotBuilt, missing));
        // The earlier install stays whole, and no partial folder appears beside it.
        EXPECT_EQ(readFile(platform::installedSkinsFolder() / "Sea" / "OrvaneRes.dll"),
                  "MZ library old");
        EXPECT_EQ(skinsFolderEntries(), std::vector<std::string>{"Sea"});
    }
}
