// Tessel's main window: the project folder, the element and button controls, and the actions
// (save, compile on a worker, test in the player, help, about, close). It owns the project for
// the life of the program.
#pragma once

#include "skinc/build/CSkinBuilder.h"
#include "skinc/build/PlayerStarter.h"
#include "skinc/dialogs/MainDialog.h"
#include "skinc/gui/DialogParts.h"
#include "skinc/project/CSkinProject.h"

#include "platform/qt/GuiThreadPrompter.h"
#include "platform/qt/MessageBoxPrompter.h"
#include "platform/system/Launcher.h"

#include <QMainWindow>

#include <array>
#include <filesystem>
#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace tessel::gui {

// What the window uses from outside; tests replace the launcher and the player start.
struct TesselWindowOptions {
    std::filesystem::path shareFolder; // <exe dir>/../share/tessel when empty
    BuildEnvironment environment;
    std::shared_ptr<platform::Launcher> launcher; // the desktop's when empty
    std::shared_ptr<PlayerStarter> playerStarter; // detached start when empty
    bool selectProjectAtStart = true;
    // The project folder named on the command line: opened at start in place of the start-up
    // dialog (which comes when the folder is not there).
    std::string startFolder;
};

class TesselMainWindow : public QMainWindow {
    Q_OBJECT
public:
    using Options = TesselWindowOptions;
    explicit TesselMainWindow(TesselWindowOptions options = TesselWindowOptions());
    ~TesselMainWindow() override;

    CSkinProject& project() { return project_; }
    bool busy() const { return busy_; }
    // Opens a project folder as "Browse..." does (after asking to save).
    void openFolder(const std::string& folder);

signals:
    void buildFinished(bool succeeded);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* makeProjectGroup();
    QWidget* makeWindowGroup();
    QWidget* makeControlsGroup();
    QWidget* makeActionGroup();
    QToolButton* pictureButton(const QString& name, const QString& caption);

    DialogContext context();
    void openHelp(std::string_view page);
    void refresh();
    void setBusy(bool busy);

    void selectProjectAtStart();
    void openFolderAtStart(const std::string& folder);
    void browseFolder();
    void openInFileManager();
    void editBackground();
    void editCanvas();
    void editStatusBar();
    void editInfoArea();
    void editLogo();
    void editButton(std::size_t button, const QString& name);
    void editSpeakers();
    void editVolumeBar();
    void alignButtons();
    void save();
    void startBuild(bool thenTest);
    void finishBuild(const BuildResult& result, bool thenTest);
    void testInPlayer();
    // "Install skin": the built skin into the player's skins folder (skinc/build/SkinInstaller).
    void installForPlayer();
    void showAbout();

    Options options_;
    CSkinProject project_;
    // Questions and messages as message boxes; the build's worker reaches them through the
    // bridge, which keeps it waiting until the GUI thread has the answer.
    platform::MessageBoxPrompter boxes_;
    platform::GuiThreadPrompter prompter_;
    BuildWorker worker_;
    bool busy_ = false;
    bool startDone_ = false;

    QLineEdit* folder_ = nullptr;
    std::array<QToolButton*, 9> buttons_{};
    QToolButton* speakers_ = nullptr;
    QToolButton* volumeBar_ = nullptr;
    QPushButton* test_ = nullptr;
    QPushButton* install_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;
};

} // namespace tessel::gui
