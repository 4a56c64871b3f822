// tessel [PROJECT_FOLDER]: the skin compiler's windows, on the folder given or the one the
// start-up dialog chooses.
#include "platform/qt/DesktopLook.h"
#include "platform/qt/QtTexts.h"
#include "platform/system/Launcher.h"
#include "skinc/gui/TesselMainWindow.h"
#include "skinc/res/Strings.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <string_view>

int main(int argc, char** argv) {
    const std::string_view usage = tessel::text(tessel::kTesselUsage);
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fwrite(usage.data(), 1, usage.size(), stdout);
        return 0;
    }
    QApplication app(argc, argv); // takes Qt's own options (-platform, ...) out of argv
    QApplication::setApplicationName(QStringLiteral("Tessel"));
    QApplication::setOrganizationName(QStringLiteral("Maruvo"));
    platform::installQtTexts(tessel::buildLanguage());
    platform::installDesktopLook();
    // A player that "Test..." started and this process adopted goes once it has ended.
    QTimer reaper;
    QObject::connect(&reaper, &QTimer::timeout, [] { platform::reapEndedChildren(); });
    reaper.start(2000);
    // One project folder at most; an option is none ("--" lets a folder start with "-").
    int first = 1;
    if (argc > 1 && std::strcmp(argv[1], "--") == 0) first = 2;
    if (argc - first > 1 || (first == 1 && argc > 1 && argv[1][0] == '-')) {
        std::fwrite(usage.data(), 1, usage.size(), stderr);
        return 2;
    }
    tessel::gui::TesselWindowOptions options;
    if (argc > first) options.startFolder = argv[first];
    tessel::gui::TesselMainWindow window(options);
    window.show();
    return app.exec();
}
