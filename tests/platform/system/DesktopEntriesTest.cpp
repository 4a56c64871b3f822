/*
 * Tests the desktop-entry helpers: desktopExecCommand, which turns an Exec line and a list of
 * files into an argument list, and installedApplications, which gathers the application entries
 * under the XDG data folders. It also checks the command launchCommandFor builds for an entry that
 * was found.
 */
#include "platform/system/DesktopEntries.h"
#include "platform/system/Launcher.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using Args = std::vector<std::string>;
using testing_support::TempDir;
using testing_support::writeFile;

TEST(DesktopEntries, TheExecLineBecomesTheArgumentsWithTheFiles) {
    struct Case {
        const char* exec;
        Args command;
    };
    const Args files{"/p/a b.jpg", "/p/c.jpg"};
    // %U and %F give every file and %f and %u only the first, while %i and %c give nothing here. A
    // line with no field code has the files appended, and %% becomes one percent sign. Double
    // quotes group words, with backslash escapes inside them.
    const Case cases[] = {
        {"gimp-2.10 %U", {"gimp-2.10", "/p/a b.jpg", "/p/c.jpg"}},
        {"editor --new %f", {"editor", "--new", "/p/a b.jpg"}},
        {"viewer %F --quit", {"viewer", "/p/a b.jpg", "/p/c.jpg", "--quit"}},
        {"\"/opt/My Editor/run\" %u %i %c", {"/opt/My Editor/run", "/p/a b.jpg"}},
        {"tool --file=%f 100%%", {"tool", "--file=/p/a b.jpg", "100%"}},
        {"plain", {"plain", "/p/a b.jpg", "/p/c.jpg"}},
        {"sh -c \"echo \\\"x\\\"\" %f", {"sh", "-c", "echo \"x\"", "/p/a b.jpg"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::desktopExecCommand(c.exec, files), c.command) << c.exec;
}

TEST(DesktopEntries, InstalledApplicationsComeFromTheDataFolders) {
    TempDir dir;
    // This is the user's data folder for the run. Its applications entry with the same file name
    // is marked Hidden, so it must mask the system entry.
    const std::string user = std::getenv("XDG_DATA_HOME");
    writeFile(dir / "system/applications/paint.desktop",
              "[Desktop Entry]\nType=Application\nName=Paint\nExec=paint %f\n"
              "MimeType=image/png;image/jpeg;\n");
    writeFile(dir / "system/applications/hidden-here.desktop",
              "[Desktop Entry]\nType=Application\nName=Hidden\nExec=h\n");
    writeFile(user + "/applications/hidden-here.desktop",
              "[Desktop Entry]\nType=Application\nName=Hidden\nExec=h\nHidden=true\n");
    writeFile(dir / "system/applications/settings.desktop",
              "[Desktop Entry]\nType=Application\nName=Settings\nExec=s\nNoDisplay=true\n");
    writeFile(dir / "system/applications/link.desktop",
              "[Desktop Entry]\nType=Link\nName=Site\nURL=https://example.org\n");
    writeFile(dir / "system/applications/kde/view.desktop",
              "[Desktop Entry]\nName=Viewer\nType=Application\nExec=\"/opt/v w/view\" %U\n");
    const char* saved = std::getenv("XDG_DATA_DIRS");
    const std::string savedDirs = saved ? saved : "";
    ::setenv("XDG_DATA_DIRS", dir.str("system").c_str(), 1);
    const std::vector<platform::DesktopApplication> apps = platform::installedApplications();
    if (saved)
        ::setenv("XDG_DATA_DIRS", savedDirs.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_DIRS");
    // Of the six files, Hidden is masked by the user copy, Settings has NoDisplay and Site is not
    // an Application. The entry in the kde subfolder is still found.
    ASSERT_EQ(apps.size(), 2u);
    EXPECT_EQ(apps[0].name, "Paint");
    EXPECT_TRUE(apps[0].opensImages);
    EXPECT_EQ(apps[1].name, "Viewer");
    // Viewer's entry has no MimeType line, so it is not marked as opening images, while Paint
    // lists image types.
    EXPECT_FALSE(apps[1].opensImages);
    // Chosen as the program, an entry starts with its own command line.
    EXPECT_EQ(platform::launchCommandFor(apps[1].file, {"/p/x.jpg"}),
              (Args{"/opt/v w/view", "/p/x.jpg"}));
}
