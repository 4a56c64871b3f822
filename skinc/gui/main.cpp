// tessel: the skin compiler's windows.
#include "platform/qt/QtTexts.h"
#include "skinc/gui/TesselMainWindow.h"
#include "skinc/res/Strings.h"

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <string_view>

int main(int argc, char** argv) {
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        const std::string_view usage = tessel::text(tessel::kTesselUsage);
        std::fwrite(usage.data(), 1, usage.size(), stdout);
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessel"));
    QApplication::setOrganizationName(QStringLiteral("Maruvo"));
    platform::installQtTexts(tessel::buildLanguage());
    tessel::gui::TesselMainWindow window;
    window.show();
    return app.exec();
}
