// The MIME package tells show files and skin projects apart from other INI files by what a
// desktop reads: the shared MIME database, asked here through Qt as file managers ask it.
#include "tests/TestPaths.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestFiles.h"

#include "platform/system/Launcher.h"

#include <QMimeDatabase>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

// The type names the database is expected to report for a show file and for a skin project.
constexpr const char* kShowType = "application/x-orvane-show";
constexpr const char* kSkinType = "application/x-orvane-skin-project";

// Qt's default match mode weighs both the file name and the file's content, so the tests can check
// matches by content and by name.
std::string typeOf(const fs::path& file) {
    return QMimeDatabase()
        .mimeTypeForFile(QString::fromStdString(file.string()))
        .name()
        .toStdString();
}

class ShowFileType : public ::testing::Test {
protected:
    void SetUp() override {
        // Without this tool the package cannot be compiled into a database, so the test is skipped
        // rather than failed.
        const std::string tool = platform::findProgramOnPath("update-mime-database");
        if (tool.empty())
            GTEST_SKIP() << "update-mime-database (shared-mime-info) is not installed";
        // A MIME database of our package alone, searched before the system's.
        const fs::path packages = dir / "share" / "mime" / "packages";
        // The package XML goes into share/mime/packages, where update-mime-database looks for the
        // packages it compiles.
        fs::create_directories(packages);
        fs::copy_file(fs::path(QUILLET_TEST_DATA_DIR) / ".." / ".." / "dist" / "mime" /
                          "example.orvane.Quillet.xml",
                      packages / "example.orvane.Quillet.xml");
        const auto update = testing_support::runExecutable(
            tool, {(dir / "share" / "mime").string()}, {{{"XDG_DATA_DIRS", dir.str("share")}}, {}});
        // If the database was not built, SetUp stops here. After it, the process environment
        // points XDG_DATA_HOME at a folder the test leaves empty and puts the private share first
        // in XDG_DATA_DIRS, ahead of the system folders.
        ASSERT_EQ(update.exitCode, 0) << update.err;
        ::setenv("XDG_DATA_HOME", dir.str("home-share").c_str(), 1);
        ::setenv("XDG_DATA_DIRS", (dir.str("share") + ":/usr/local/share:/usr/share").c_str(), 1);
    }

    // The test's own folder: it holds the built database and the files whose types are asked for.
    TempDir dir;
};

TEST_F(ShowFileType, ShowsAreKnownByContentWhateverTheirName) {
    fs::create_directories(dir / "show");
    fs::copy_file(fs::path(QUILLET_TEST_DATA_DIR) / "imaging" / "quarters.jpg",
                  dir / "show" / "a.jpg");
    const auto created =
        testing_support::runProgram("quillet-cli", {"create-show", dir.str("show/holiday.ini")});
    ASSERT_EQ(created.exitCode, 0) << created.err;
    EXPECT_EQ(typeOf(dir / "show" / "holiday.ini"), kShowType);
    // The copy has an upper-case name and is expected to be the same type, so the match does not
    // rest on a lower-case name.
    fs::copy_file(dir / "show" / "holiday.ini", dir / "show" / "HOLIDAY.INI");
    EXPECT_EQ(typeOf(dir / "show" / "HOLIDAY.INI"), kShowType);
}

TEST_F(ShowFileType, OtherIniFilesAreNotShows) {
    struct Case {
        const char* name;
        std::string content;
    };
    // The first file has a section but not [Orvane]. The second has [Orvane] only after a comment
    // of more than 300 characters and is expected not to count as a show. The third is empty.
    const Case cases[] = {
        {"settings.ini", "[General]\r\nkey=1\r\n"},
        {"late.ini", "; " + std::string(300, 'x') + "\r\n[Orvane]\r\nInternet=x\r\n"},
        {"empty.ini", ""},
    };
    for (const Case& c : cases) {
        writeFile(dir / c.name, c.content);
        const std::string type = typeOf(dir / c.name);
        EXPECT_NE(type, kShowType) << c.name;
        EXPECT_NE(type, kSkinType) << c.name;
    }
}

TEST_F(ShowFileType, SkinProjectsAreKnownByTheirFileName) {
    const fs::path project =
        fs::path(QUILLET_SHARE_DIR) / "tessel" / "Skin-Template" / "OrvaneResProject.ini";
    ASSERT_TRUE(fs::exists(project));
    // The exact name and its lower-case form must both give the skin type.
    for (const char* name : {"OrvaneResProject.ini", "orvaneresproject.ini"}) {
        fs::copy_file(project, dir / name, fs::copy_options::overwrite_existing);
        EXPECT_EQ(typeOf(dir / name), kSkinType) << name;
    }
}

} // namespace
