// Starting programs detached with an argument vector, and documents through the opener.
#include "platform/system/Launcher.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;
namespace fs = std::filesystem;

namespace {

// A script that writes each argument on its own line, then its folder, into a file.
void writeRecorder(const fs::path& path, const fs::path& output) {
    writeFile(path, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                        output.string() + ".tmp'\npwd >> '" + output.string() + ".tmp'\n/bin/mv '" +
                        output.string() + ".tmp' '" + output.string() + "'\n");
    ::chmod(path.c_str(), 0755);
}

std::string waitFor(const fs::path& path) {
    return testing_support::waitForFile(path) ? readFile(path) : std::string("(never written)");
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
    const std::vector<std::string> arguments = {"/view", "/shows/My \"Trip\"; rm -rf x.ini",
                                                "$HOME", "*"};
    ASSERT_TRUE(launcher.startProgram(dir.str("player"), arguments, dir.str("work"), &error))
        << error;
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

// The first bytes of a Windows program: "MZ", the signature's offset at 0x3C, "PE\0\0" there.
std::string windowsProgramBytes() {
    std::string bytes(0x80, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    bytes[0x3C] = 0x40;
    bytes.replace(0x40, 4, std::string("PE\0\0", 4));
    return bytes;
}

TEST(Launcher, WindowsProgramsAreToldByTheirBytesNotTheirName) {
    TempDir dir;
    fs::create_directories(dir / "bin");
    PathOverride path(dir.str("bin"));
    writeFile(dir / "Orvane.exe", windowsProgramBytes());
    writeFile(dir / "pe-named-orvane", windowsProgramBytes());
    writeFile(dir / "native.exe", std::string("\x7F"
                                              "ELF\x02\x01\x01",
                                              7) +
                                      std::string(100, '\0'));
    writeFile(dir / "script.EXE", "#!/bin/sh\n");
    std::string dosOnly = windowsProgramBytes();
    dosOnly.replace(0x40, 4, std::string("NE\0\0", 4));
    writeFile(dir / "dos.exe", dosOnly);
    writeFile(dir / "short.exe", "MZ");

    struct Case {
        const char* name;
        bool windows;
    };
    const Case cases[] = {{"Orvane.exe", true},  {"pe-named-orvane", true}, {"native.exe", false},
                          {"script.EXE", false}, {"dos.exe", false},        {"short.exe", false},
                          {"missing.exe", false}};
    for (const Case& c : cases)
        EXPECT_EQ(isWindowsProgramFile(dir.str(c.name)), c.windows) << c.name;

    // Without wine everything starts directly.
    EXPECT_EQ(launchCommandFor(dir.str("Orvane.exe"), {"/T"}),
              (std::vector<std::string>{dir.str("Orvane.exe"), "/T"}));
    writeFile(dir / "bin/wine", "#!/bin/sh\n");
    ::chmod((dir / "bin/wine").c_str(), 0755);
    EXPECT_EQ(findProgramOnPath("wine"), dir.str("bin/wine"));
    for (const Case& c : cases) {
        std::vector<std::string> expected = {dir.str(c.name), "/T"};
        if (c.windows) expected.insert(expected.begin(), dir.str("bin/wine"));
        EXPECT_EQ(launchCommandFor(dir.str(c.name), {"/T"}), expected) << c.name;
    }
    EXPECT_EQ(findProgramOnPath("a/wine"), "");
}

TEST(Launcher, ANativePlayerNamedLikeAWindowsOneStartsItself) {
    TempDir dir;
    fs::create_directories(dir / "bin");
    writeRecorder(dir / "bin/wine", dir / "wine-ran.txt");
    writeRecorder(dir / "Orvane.exe", dir / "player-ran.txt");
    PathOverride path(dir.str("bin"));
    DesktopLauncher launcher;
    std::string error;
    ASSERT_TRUE(launcher.startProgram(dir.str("Orvane.exe"), {"/T"}, dir.str(), &error)) << error;
    EXPECT_EQ(waitFor(dir / "player-ran.txt"), "/T\n" + dir.str() + "\n");
    EXPECT_FALSE(fs::exists(dir / "wine-ran.txt"));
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

namespace {

// Whether an ended child waits to be reaped (a zombie), without reaping it.
bool zombieChildWaits() {
    siginfo_t info{};
    return ::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0;
}

} // namespace

// In a process that adopts orphans, a started program becomes its child once the go-between has
// ended: after it ends, the reaper leaves no zombie. Run in a forked process of its own, so the
// test program itself never adopts anything.
TEST(Launcher, AnAdoptedProgramIsReapedOnceItEnded) {
    const pid_t tester = ::fork();
    ASSERT_GE(tester, 0);
    if (tester == 0) {
        ::prctl(PR_SET_CHILD_SUBREAPER, 1);
        std::string error;
        if (!startDetached({"/bin/true"}, {}, &error)) ::_exit(2);
        // The go-between has ended when startDetached returns, so the program is our child
        // already: wait until it has ended (without reaping it). No child at all: not adopted.
        siginfo_t info{};
        if (::waitid(P_ALL, 0, &info, WEXITED | WNOWAIT) != 0 || !zombieChildWaits()) ::_exit(3);
        ::_exit(reapEndedChildren() == 1 && !zombieChildWaits() ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(tester, &status, 0), tester);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: not started, 3: never adopted, 4: not reaped";
    EXPECT_EQ(reapEndedChildren(), 0); // the test program itself has none left
}
