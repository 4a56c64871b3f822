// What the grid's window tests stand on: pictures written as files, and a document with its
// view shown at a known size (cells of 100: three columns, two and a half rows in sight).
#pragma once

#include "editor/app/CQuilletApp.h"
#include "editor/doc/CQuilletDoc.h"
#include "editor/gui/grid/CQuilletView.h"
#include "editor/views/CThumbList.h"
#include "platform/ui/Prompter.h"
#include "tests/support/TestFiles.h"

#include <QColor>
#include <QFrame>
#include <QImage>
#include <QSize>
#include <QtTest>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace quillet::grid_tests {

inline void writePicture(const std::filesystem::path& path, QSize size = {60, 40},
                         QColor colour = QColor(30, 90, 150)) {
    std::filesystem::create_directories(path.parent_path());
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(QString::fromStdString(path.string())));
}

struct Grid {
    testing_support::TempDir dir;
    platform::ScriptedPrompter prompter;
    CQuilletApp app{(dir / "bin/quillet").string()};
    CQuilletDoc doc{app, prompter};
    std::unique_ptr<CQuilletView> view;

    Grid() {
        view = std::make_unique<CQuilletView>(doc);
        view->setApplication(&app);
        view->setPrompter(&prompter);
        view->setFrameShape(QFrame::NoFrame);
        view->resize(330, 250);
        view->show();
    }
    std::string folder(std::string_view name) {
        std::filesystem::create_directories(dir / name);
        return (dir / name).string();
    }
    void runTo(const std::string& folder) {
        QVERIFY(view->startProduction(folder, true));
        QTRY_VERIFY_WITH_TIMEOUT(!view->productionRunning(), 60000);
    }
    CThumbList& thumbs() { return doc.folderThumbs(); }
};

} // namespace quillet::grid_tests
