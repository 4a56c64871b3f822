// Starting programs detached with an argument vector, and documents through the opener.
#include "platform/system/Launcher.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <thread>

using namespace platform;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;
namespace fs = std::filesystem;

namespace {

// A script that writes each argument on its own line, then its folder, into a file.
void writeRecorder(const fs::path& path, const fs::path& output) {
    writeFile(path, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + output.string() +
                        ".tmp'\npwd >> '" + output.string() + ".tmp'\n/bin/mv '" + output.string() +
                        ".tmp' '" + output.string() + "'\n");
    ::chmod(path.c_str(), 0755);
}

std::string waitFor(const fs::path& path) {
    for (int i = 0; i < 250 && !fs::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return fs::exists(path) ? readFile(path) : std::string("(never written)");
}

class PathOverride {
public:
    explicit PathOverride(const std::string& path) {
        const char* old = std::getenv("PATH");
        saved_ = old ? old : "";
        ::setenv("PATH", path.c_str(), 1);
    }
    ~PathOverride() { ::setenv("PATH", saved_.c_str(), 1); }

private:
    std::string saved_;
};

} // namespace

TEST(Launcher, ArgumentsArriveAsTheyAreWithoutAShell) {
    TempDir dir;
    fs::create_directories(dir / "work");
    writeRecorder(dir / "player", dir / "out.txt");
    DesktopLauncher launcher;
    std::string error;
    const std::vector<std::string> arguments = {"/view", "/shows/My \"Trip\"; rm -rf x.ini", "$HOME",
                                                "*"};
    ASSERT_TRUE(launcher.startProgram(dir.str("player"), arguments, dir.str("work"), &error)) << error;
    EXPECT_EQ(waitFor(dir / "out.txt"),
              "/view\n/shows/My \"Trip\"; rm -rf x.ini\n$HOME\n*\n" + dir.str("work") + "\n");
}

TEST(Launcher, FailuresAreReported) {
    TempDir dir;
    writeRecorder(dir / "player", dir / "out.txt");
    DesktopLauncher launcher;
    std::string error;
    EXPECT_FALSE(launcher.startProgram(dir.str("no-player"), {}, {}, &error));
    EXPECT_NE(error.find("no-player"), std::string::npos);
    EXPECT_FALSE(launcher.startProgram(dir.str("player"), {}, dir.str("no-folder"), &error));
    writeFile(dir / "plain", "not a program");
    EXPECT_FALSE(launcher.startProgram(dir.str("plain"), {}, {}, &error));
    EXPECT_FALSE(startDetached({}, {}, &error));
    PathOverride path(dir.str());
    EXPECT_FALSE(startDetached({"surely-not-installed"}, {}, &error));
    EXPECT_NE(error.find("not found"), std::string::npos);
}

TEST(Launcher, WindowsProgramsGoThroughWineWhenInstalled) {
    TempDir dir;
    PathOverride path(dir.str());
    EXPECT_EQ(launchCommandFor("/p/Orvane.exe", {"/T"}),
              (std::vector<std::string>{"/p/Orvane.exe", "/T"}));
    writeFile(dir / "wine", "#!/bin/sh\n");
    ::chmod((dir / "wine").c_str(), 0755);
    EXPECT_EQ(findProgramOnPath("wine"), dir.str("wine"));
    EXPECT_EQ(launchCommandFor("/p/Orvane.EXE", {"/T"}),
              (std::vector<std::string>{dir.str("wine"), "/p/Orvane.EXE", "/T"}));
    EXPECT_EQ(launchCommandFor("/p/orvane", {}), (std::vector<std::string>{"/p/orvane"}));
    EXPECT_EQ(findProgramOnPath("a/wine"), "");
}

TEST(Launcher, DocumentsGoToTheDesktopOpener) {
    TempDir dir;
    writeRecorder(dir / "xdg-open", dir / "opened.txt");
    PathOverride path(dir.str());
    DesktopLauncher launcher;
    std::string error;
    ASSERT_TRUE(launcher.openDocument("/web/show-index.htm", &error)) << error;
    const std::string opened = waitFor(dir / "opened.txt");
    EXPECT_EQ(opened.substr(0, opened.find('\n')), "/web/show-index.htm");
    EXPECT_EQ(documentArgument("-x.htm"), "./-x.htm");
    EXPECT_EQ(documentArgument("https://example.org/"), "https://example.org/");
}
