// How the programs' windows meet any desktop: icons from a theme even without a desktop
// environment, and every window inside the screen with a readable title.
#include "editor/doc/CommandTable.h"
#include "editor/gui/frame/CMainFrame.h"
#include "editor/gui/grid/ThumbSettingsDialog.h"
#include "editor/gui/help/HelpViewer.h"
#include "editor/views/ThumbSettings.h"
#include "platform/qt/DesktopLook.h"
#include "tests/editor/gui/GuiTests.h"
#include "tests/editor/gui/frame/FrameFixture.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QIcon>
#include <QScreen>
#include <QtTest>

using namespace quillet;
using quillet::frame_tests::Program;

class WindowLookTest : public QObject {
    Q_OBJECT

private slots:
    // Without a desktop's icon theme the toolbar shows the theme's pictures by their
    // freedesktop names, not our drawn tiles.
    void theToolbarShowsThemeIcons() {
        platform::useFallbackIconTheme();
        Program program;
        CMainFrame frame(program.app);
        for (const auto& [id, name] : {std::pair{CommandId::OpenShow, "document-open"},
                                       std::pair{CommandId::SaveShow, "document-save"},
                                       std::pair{CommandId::UpdateMainWindow, "view-refresh"},
                                       std::pair{CommandId::Present, "media-playback-start"}}) {
            const QIcon icon = frame.action(id)->icon();
            QCOMPARE(icon.name(), QString::fromLatin1(name));
            QVERIFY(!icon.availableSizes().isEmpty());
        }
    }

    void windowsAreFittedIntoTheScreen_data() {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<int>("titleWidth");
        QTest::addColumn<QRect>("fitted");
        // A free area of 1024 x 740 below a 28-pixel panel; decoration 4, 32, 4, 4.
        QTest::newRow("fits: stays")
            << QRect(100, 100, 400, 300) << 200 << QRect(100, 100, 400, 300);
        QTest::newRow("taller than the screen: shorter, moved up")
            << QRect(60, 170, 900, 760) << 200 << QRect(60, 60, 900, 704);
        QTest::newRow("below the bottom: moved up")
            << QRect(60, 500, 900, 640) << 200 << QRect(60, 124, 900, 640);
        QTest::newRow("past the right edge: moved left")
            << QRect(900, 100, 300, 200) << 200 << QRect(720, 100, 300, 200);
        QTest::newRow("narrower than its title: wider")
            << QRect(100, 100, 180, 120) << 330 << QRect(100, 100, 330, 120);
        QTest::newRow("title wider than the screen: as wide as the screen")
            << QRect(0, 0, 180, 120) << 2000 << QRect(4, 60, 1016, 120);
    }

    void windowsAreFittedIntoTheScreen() {
        QFETCH(QRect, window);
        QFETCH(int, titleWidth);
        QFETCH(QRect, fitted);
        const QRect available(0, 28, 1024, 740);
        QCOMPARE(
            platform::fitWindowIntoScreen(window, available, titleWidth, QMargins(4, 32, 4, 4)),
            fitted);
    }

    // A window shown again has its frame: its own decoration counts (a folder window arranged to
    // the screen's corner stays there), the assumed one only before the first frame.
    void theDecorationIsMeasuredOnceTheWindowHasAFrame() {
        const QMargins assumed(4, 32, 4, 4);
        const QRect client(2, 21, 800, 600);
        QCOMPARE(platform::windowDecoration(client, client, assumed), assumed);
        const QRect frame(1, 1, 802, 625);
        const QMargins measured = platform::windowDecoration(frame, client, assumed);
        QCOMPARE(measured, QMargins(1, 20, 1, 5));
        // With its real decoration the window at the corner fits where it is.
        QCOMPARE(platform::fitWindowIntoScreen(client, QRect(0, 0, 1280, 1024), 200, measured),
                 client);
    }

    // The help viewer and a dialog with a long title, shown with the placer on the test screen:
    // inside its free area, and wide enough for the title.
    void shownWindowsStayInsideTheScreen() {
        platform::WindowPlacer placer;
        qApp->installEventFilter(&placer);
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();

        HelpViewer viewer(HelpViewer::installedHelpFolder());
        viewer.resize(available.width() + 100, available.height() + 100);
        viewer.move(available.topLeft() + QPoint(0, 60));
        viewer.show();
        QVERIFY(available.contains(viewer.geometry()));

        ThumbSettingsDialog dialog(ThumbSettings{});
        dialog.resize(120, dialog.height());
        dialog.show();
        const int titleWidth = dialog.fontMetrics().horizontalAdvance(dialog.windowTitle());
        QVERIFY2(dialog.width() > titleWidth + 100, qPrintable(QString::number(dialog.width())));
        QVERIFY(available.contains(dialog.geometry()));
        qApp->removeEventFilter(&placer);
    }
};

QUILLET_GUI_TEST(WindowLookTest)
#include "WindowLookTest.moc"
