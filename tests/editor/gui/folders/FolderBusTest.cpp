// Folder updates between running instances on Qt's offscreen platform: the grid that shows the
// folder refreshes, others do not; the bus's channel delivers on the GUI thread what this
// instance and another one broadcast; a bus folder that cannot be used is refused with the
// table's text.
#include "editor/app/CQuilletApp.h"
#include "editor/gui/folders/InstanceBusChannel.h"
#include "editor/gui/frame/CMainFrame.h"
#include "editor/gui/grid/CQuilletView.h"
#include "editor/res/Strings.h"
#include "editor/views/CThumbList.h"
#include "tests/editor/gui/GuiTests.h"
#include "tests/editor/gui/frame/FrameFixture.h"
#include "tests/support/TestFiles.h"

#include <QSignalSpy>
#include <QtTest>

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace quillet;
using quillet::frame_tests::Program;
using testing_support::writeFile;

namespace {

FolderMessage folderUpdate(const std::string& folder) {
    FolderMessage message;
    message.kind = FolderMessageKind::FolderUpdate;
    message.folder = folder;
    return message;
}

} // namespace

class FolderBusTest : public QObject {
    Q_OBJECT

private slots:
    // The main window and a folder window alike: an update for another folder (or another
    // spelling of it) starts nothing; one for the shown folder refreshes the grid, which then
    // holds the file that arrived meanwhile.
    void anUpdateOfTheShownFolderRefreshesTheGridAndNoOther() {
        for (const bool folderWindow : {false, true}) {
            Program program({"a.jpg"});
            const std::string pics = program.dir.str("pics");
            if (folderWindow) program.app.start({"-F", "[3]" + pics});
            CMainFrame frame(program.app);
            frame.start();
            QTRY_VERIFY(!frame.view().productionRunning());
            QCOMPARE(frame.view().list().count(), std::size_t{1});
            writeFile(program.dir / "pics" / "b.jpg", "x");

            QSignalSpy runs(&frame.view(), &CQuilletView::productionRunningChanged);
            for (const std::string& other :
                 {program.dir.str("other"), program.dir.str("PICS"), pics + "/", std::string()})
                program.app.folderMessages().broadcast(folderUpdate(other));
            FolderMessage notAnUpdate = folderUpdate(pics);
            notAnUpdate.kind = FolderMessageKind::Show;
            program.app.folderMessages().broadcast(notAnUpdate);
            QCOMPARE(runs.count(), 0); // this process's channel delivers at once
            QCOMPARE(frame.view().list().count(), std::size_t{1});

            program.app.folderMessages().broadcast(folderUpdate(pics));
            QVERIFY2(runs.count() > 0, folderWindow ? "folder window" : "main window");
            QTRY_VERIFY(!frame.view().productionRunning());
            QCOMPARE(frame.view().list().count(), std::size_t{2});
        }
    }

    // Over the bus: another instance's broadcast and this instance's own arrive through the
    // socket on the GUI thread; the update for another folder, sent first on the same socket,
    // has been heard by then and started nothing.
    void theBusDeliversAnotherInstancesUpdateAndOurOwn() {
        Program program({"a.jpg"});
        const std::string pics = program.dir.str("pics");
        const std::string busFolder = program.dir.str("bus");
        InstanceBusOpening own = openInstanceBusChannel(busFolder);
        QVERIFY2(own.channel, own.failure.c_str());
        program.app.setFolderMessages(std::move(own.channel));
        InstanceBusOpening other = openInstanceBusChannel(busFolder);
        QVERIFY2(other.channel, other.failure.c_str());
        std::vector<FolderMessage> heardByOther;
        other.channel->listen([&](const FolderMessage& m) { heardByOther.push_back(m); });
        {
            CMainFrame frame(program.app);
            frame.start();
            QTRY_VERIFY(!frame.view().productionRunning());
            QSignalSpy runs(&frame.view(), &CQuilletView::productionRunningChanged);

            for (const std::size_t files : {std::size_t{2}, std::size_t{3}}) {
                writeFile(program.dir / "pics" / (std::to_string(files) + ".jpg"), "x");
                FolderMessageChannel& sender =
                    files == 2 ? *other.channel : program.app.folderMessages();
                sender.broadcast(folderUpdate(program.dir.str("elsewhere")));
                sender.broadcast(folderUpdate(pics));
                QTRY_COMPARE(runs.count(), int(2 * (files - 1))); // started and ended once
                QCOMPARE(frame.view().list().count(), files);
            }
        }
        // Every instance hears every message, its own included, in the order sent.
        QTRY_COMPARE(heardByOther.size(), std::size_t{4});
        QCOMPARE(heardByOther[1].folder, pics);
        QCOMPARE(heardByOther[3].folder, pics);
        program.app.setFolderMessages(std::make_unique<LocalFolderMessageChannel>());
    }

    // The line the program prints when it goes on without the bus.
    void aBusFolderOpenToOthersIsRefusedWithTheTablesText() {
        testing_support::TempDir dir;
        const std::string folder = dir.str("bus");
        std::filesystem::create_directory(folder);
        ::chmod(folder.c_str(), 0755);
        const InstanceBusOpening opening = openInstanceBusChannel(folder);
        QVERIFY(!opening.channel);
        QCOMPARE(opening.failure, textWith(kInstanceBusUnavailable,
                                           textWith(kInstanceBusOpenToOthers, {folder, "0755"})));
    }
};

QUILLET_GUI_TEST(FolderBusTest)
#include "FolderBusTest.moc"
