// tessel: the skin compiler's windows.
#include "skinc/gui/TesselMainWindow.h"
#include "skinc/res/Strings.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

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
    // Qt's own texts (the standard buttons OK, Cancel, Help, Yes, No) follow the build language:
    // the German build takes Qt's German translation where it is installed.
    QTranslator qtTexts;
    if (tessel::buildLanguage() == 'G' &&
        qtTexts.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    tessel::gui::TesselMainWindow window;
    window.show();
    return app.exec();
}
