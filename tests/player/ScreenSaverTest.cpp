// While a show plays the player holds off the screen saver through the desktop's
// org.freedesktop.ScreenSaver service, and lets go when it ends. A stand-in service on a
// private session bus records the calls. Skipped where dbus-run-session or python3-dbus is missing.
#include "player/res/Strings.h"
#include "tests/TestPaths.h"
#include "tests/player/ShowFixtures.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

namespace fs = std::filesystem;

// Skips unless the bus tools and Python's dbus and gi modules are present; the show is one picture
// shown for one second in a window, ending by itself.
TEST(ScreenSaver, InhibitedWhileTheShowPlays) {
    if (!fs::exists("/usr/bin/dbus-run-session") || !fs::exists("/usr/bin/gdbus") ||
        testing_support::runExecutable("/usr/bin/python3", {"-c", "import dbus, gi"}).exitCode != 0)
        GTEST_SKIP() << "needs dbus-run-session and python3-dbus";
    testing_support::TempDir dir;
    fs::copy_file(fs::path(QUILLET_TEST_DATA_DIR) / "imaging" / "quarters.bmp", dir / "a.bmp");
    testing_fixtures::writeShow(dir / "show.ini", {{dir.str("a.bmp")}},
                                [](quillet::ShowSettings& s) {
                                    s.timer = 1;
                                    s.autoExit = 1;
                                    s.fullScreen = 0;
                                });
    const std::string service =
        std::string(QUILLET_TEST_DATA_DIR) + "/../player/fake_screensaver.py";
    // Starts the Python service with the calls file, polls up to 50 times at 0.1 s until the
    // service answers on the bus, runs the player with /view on the show, then kills the service
    // and exits with the player's code.
    const std::string script =
        "/usr/bin/python3 \"$1\" \"$2\" & service=$!\n"
        "for i in $(seq 50); do gdbus introspect --session --dest org.freedesktop.ScreenSaver "
        "--object-path /org/freedesktop/ScreenSaver "
        ">/dev/null 2>&1 && break; sleep 0.1; done\n"
        "\"$3\" /view \"$4\"; code=$?\n"
        "kill $service\n"
        "exit $code\n";
    testing_support::RunOptions options;
    options.environment["QT_QPA_PLATFORM"] = "offscreen";
    options.environment["ASAN_OPTIONS"] = "detect_leaks=0";
    // timeout 60 bounds the whole run; dbus-run-session gives the script its own session bus, and
    // the words after "sh" become $1 to $4.
    const auto result = testing_support::runExecutable(
        "/usr/bin/timeout",
        {"60", "/usr/bin/dbus-run-session", "--", "/bin/sh", "-c", script, "sh", service,
         dir.str("calls.txt"), std::string(QUILLET_BIN_DIR) + "/orvane", dir.str("show.ini")},
        options);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // Exactly one Inhibit with the player's name and kInhibitReason, then one UnInhibit with 42,
    // and nothing else.
    EXPECT_EQ(testing_support::readFile(dir / "calls.txt"),
              "Inhibit orvane " + std::string(text(kInhibitReason)) + "\nUnInhibit 42\n");
}

} // namespace
} // namespace orvane
