// tessel: the skin compiler's windows.
#include "skinc/gui/TesselMainWindow.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf(
            "Usage: tessel\n  Opens the skin compiler; it asks for the project folder first.\n"
            "  tessel-cli builds skins without windows.\n");
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessel"));
    QApplication::setOrganizationName(QStringLiteral("Maruvo"));
    tessel::gui::TesselMainWindow window;
    window.show();
    return app.exec();
}
