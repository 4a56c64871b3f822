/*
 * Builds and runs the main window from four groups: the project folder, the window elements, the
 * button controls and the actions. Their buttons open the element dialogs, the folder browser,
 * help and the build. Most edits follow one pattern: read the element from project_, run its
 * dialog with a fresh DialogContext, store the data on Accepted, and call refresh() where button
 * pictures may have changed. Compiling runs on worker_, whose callback posts back to this window,
 * where finishBuild() joins the worker and applies the result. busy_ disables the central widget
 * and menu, and it blocks both a second build and closing.
 */
#include "skinc/gui/TesselMainWindow.h"

#include "skinc/build/SkinInstaller.h"
#include "skinc/build/SkinTester.h"
#include "skinc/build/TesselFolders.h"
#include "skinc/dialogs/HelpPages.h"
#include "skinc/gui/AboutDialog.h"
#include "skinc/gui/AlignDialog.h"
#include "skinc/gui/AreaDialog.h"
#include "skinc/gui/BackgroundDialog.h"
#include "skinc/gui/ButtonDialog.h"
#include "skinc/gui/CanvasDialog.h"
#include "skinc/gui/FolderBrowserDialog.h"
#include "skinc/gui/LogoDialog.h"
#include "skinc/gui/Pictures.h"
#include "skinc/gui/SpeakerDialog.h"
#include "skinc/gui/StartupDialog.h"
#include "skinc/gui/VolumeBarDialog.h"
#include "skinc/project/ProjectOpening.h"
#include "skinc/res/Strings.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace tessel::gui {

// Members are built in declaration order, so boxes_ already exists when prompter_ is built on top
// of it.
TesselMainWindow::TesselMainWindow(Options options)
    : options_(std::move(options)), boxes_(this, uiText(kProgramCaption)), prompter_(boxes_) {
    // Options that were left empty get their defaults here, before any help page, folder open or
    // test run reads them. Options passed in, such as a test's launcher, are kept as given.
    if (options_.shareFolder.empty()) options_.shareFolder = tesselShareFolder();
    if (!options_.launcher) options_.launcher = std::make_shared<platform::DesktopLauncher>();
    if (!options_.playerStarter) options_.playerStarter = std::make_shared<DetachedPlayerStarter>();
    setWindowTitle(uiText(kProgramCaption));

    auto* heading = new QLabel(uiText(kMainHeading), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(heading);
    layout->addWidget(makeProjectGroup());
    layout->addWidget(makeWindowGroup());
    layout->addWidget(makeControlsGroup());
    layout->addWidget(makeActionGroup());
    setCentralWidget(central);

    // The system menu's "About Tessel..." entry has its place in a menu here.
    QMenu* helpMenu = menuBar()->addMenu(uiText(kMenuHelp));
    helpMenu->addAction(uiText(kMenuAbout), this, &TesselMainWindow::showAbout);
    // refresh() writes to folder_, buttons_, speakers_, volumeBar_, test_ and install_, so it can
    // run only after all four groups are built.
    refresh();
}

TesselMainWindow::~TesselMainWindow() {
    // A question the worker still waits for gets its safe answer, so the wait cannot hang.
    prompter_.close();
    // Joining the worker here, before the members are destroyed, keeps a running build from using
    // project_ or prompter_ after they are gone.
    worker_.wait();
}

QWidget* TesselMainWindow::makeProjectGroup() {
    auto* group = new QGroupBox(uiText(kGroupProject), this);
    folder_ = new QLineEdit(group);
    folder_->setReadOnly(true);
    auto* browse = new QPushButton(uiText(kLabelBrowse), group);
    browse->setAccessibleName(uiText(kBrowseProjectFolder));
    auto* explorer = new QPushButton(uiText(kLabelExplorer), group);
    explorer->setAccessibleDescription(uiText(kExplorerDescription));
    auto* grid = new QGridLayout(group);
    grid->addWidget(buddyLabel(uiText(kLabelProjectFolder), folder_, group), 0, 0);
    grid->addWidget(folder_, 0, 1);
    grid->addWidget(browse, 0, 2);
    grid->addWidget(new QLabel(uiText(kExplorerLabel), group), 1, 1, Qt::AlignRight);
    grid->addWidget(explorer, 1, 2);
    connect(browse, &QPushButton::clicked, this, &TesselMainWindow::browseFolder);
    connect(explorer, &QPushButton::clicked, this, &TesselMainWindow::openInFileManager);
    return group;
}

QWidget* TesselMainWindow::makeWindowGroup() {
    auto* group = new QGroupBox(uiText(kGroupWindow), this);
    auto* grid = new QGridLayout(group);
    // Each entry fills one column of the grid with its sample picture, its title and a Settings
    // button bound to the member function in edit. The column is the entry's position, so Logo
    // lands in column 4.
    const struct {
        Sample sample;
        QString title;
        void (TesselMainWindow::*edit)();
    } elements[] = {
        {Sample::Background, uiText(kElementBackground), &TesselMainWindow::editBackground},
        {Sample::Canvas, uiText(kElementCanvas), &TesselMainWindow::editCanvas},
        {Sample::StatusBar, uiText(kElementStatusBar), &TesselMainWindow::editStatusBar},
        {Sample::InfoArea, uiText(kElementInfoArea), &TesselMainWindow::editInfoArea},
        {Sample::Logo, uiText(kElementUserLogo), &TesselMainWindow::editLogo},
    };
    int column = 0;
    for (const auto& e : elements) {
        grid->addWidget(pictureLabel(samplePicture(e.sample), uiTextWith(kElementSample, e.title),
                                     uiTextWith(kElementMarked, titleInSentence(e.title)), group),
                        0, column, Qt::AlignHCenter);
        grid->addWidget(new QLabel(e.title, group), 1, column, Qt::AlignHCenter);
        auto* settings = new QPushButton(uiText(kLabelSettings), group);
        settings->setAccessibleName(uiTextWith(kElementSettings, e.title));
        grid->addWidget(settings, 2, column, Qt::AlignHCenter);
        connect(settings, &QPushButton::clicked, this, e.edit);
        ++column;
    }
    return group;
}

// The name serves as the accessible name and the tooltip. The caption is only shown until
// refresh() gives the button an icon and switches it to icon-only.
QToolButton* TesselMainWindow::pictureButton(const QString& name, const QString& caption) {
    auto* button = new QToolButton(this);
    button->setText(caption);
    button->setAccessibleName(name);
    button->setToolTip(name);
    return button;
}

QWidget* TesselMainWindow::makeControlsGroup() {
    auto* group = new QGroupBox(uiText(kGroupControls), this);
    auto* row = new QHBoxLayout;
    // buttons_[i] is paired with controls[i] by position, and the same order is used in refresh()
    // and alignButtons(). buttons_ has nine slots, so this list must hold at most nine controls.
    const auto controls = mainButtonControls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const MainButtonControl& c = controls[i];
        buttons_[i] = pictureButton(uiTextWith(kControlButton, uiText(c.name)), qs(c.caption));
        row->addWidget(buttons_[i]);
        // The button id and the translated name are captured by value, so each tool button opens
        // editButton() for its own control.
        connect(buttons_[i], &QToolButton::clicked, this,
                [this, button = c.button, name = uiText(c.name)] { editButton(button, name); });
    }
    speakers_ = pictureButton(uiText(kSpeakerButtons), uiText(kSpeakerCaption));
    row->addWidget(speakers_);
    row->addSpacing(16);
    // The volume bar button has no caption. It shows nothing until refresh() gives it a picture.
    volumeBar_ = pictureButton(uiText(kVolumeControlBar), QString());
    row->addWidget(volumeBar_);
    row->addStretch();
    connect(speakers_, &QToolButton::clicked, this, &TesselMainWindow::editSpeakers);
    connect(volumeBar_, &QToolButton::clicked, this, &TesselMainWindow::editVolumeBar);

    auto* align = new QPushButton(uiText(kLabelAlign), group);
    align->setAccessibleDescription(uiText(kAlignHorizontally));
    auto* alignRow = new QHBoxLayout;
    alignRow->addWidget(new QLabel(uiText(kAlignHorizontally), group));
    alignRow->addWidget(align);
    alignRow->addStretch();
    connect(align, &QPushButton::clicked, this, &TesselMainWindow::alignButtons);

    auto* layout = new QVBoxLayout(group);
    layout->addWidget(new QLabel(uiText(kClickOnButton), group));
    layout->addLayout(row);
    layout->addLayout(alignRow);
    return group;
}

QWidget* TesselMainWindow::makeActionGroup() {
    auto* group = new QGroupBox(uiText(kGroupAction), this);
    auto* saveButton = new QPushButton(uiText(kLabelSave), group);
    auto* compile = new QPushButton(uiText(kLabelCompile), group);
    test_ = new QPushButton(uiText(kLabelTest), group);
    install_ = new QPushButton(uiText(kLabelInstallSkin), group);
    auto* all = new QPushButton(uiText(kLabelSaveCompileTest), group);
    auto* helpButton = new QPushButton(uiText(kLabelHelp), group);
    auto* info = new QPushButton(uiText(kLabelInfo), group);
    auto* close = new QPushButton(uiText(kLabelClose), group);
    progress_ = new QProgressBar(group);
    progress_->setRange(0, 0); // the build reports no steps: a busy indicator
    progress_->setAccessibleName(uiText(kBuildProgress));
    progress_->setMaximumWidth(160);
    progress_->hide();
    status_ = new QLabel(group);
    status_->setAccessibleName(uiText(kBuildStatus));
    auto* row = new QHBoxLayout;
    for (QPushButton* b : {saveButton, compile, test_, install_, all})
        row->addWidget(b);
    row->addWidget(progress_);
    row->addWidget(status_, 1);
    for (QPushButton* b : {helpButton, info, close})
        row->addWidget(b);
    auto* layout = new QVBoxLayout(group);
    layout->addLayout(row);
    connect(saveButton, &QPushButton::clicked, this, &TesselMainWindow::save);
    connect(compile, &QPushButton::clicked, this, [this] { startBuild(false); });
    connect(test_, &QPushButton::clicked, this, &TesselMainWindow::testInPlayer);
    connect(install_, &QPushButton::clicked, this, &TesselMainWindow::installForPlayer);
    connect(all, &QPushButton::clicked, this, [this] { startBuild(true); });
    connect(helpButton, &QPushButton::clicked, this, [this] { openHelp(help::kMainPage); });
    connect(info, &QPushButton::clicked, this, &TesselMainWindow::showAbout);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    return group;
}

// A new DialogContext is built on each call, with the background file resolved at that moment, so
// a dialog opened after a background change sees the new file.
DialogContext TesselMainWindow::context() {
    return {prompter_, project_.resolve(project_.backgroundFile),
            [this](std::string_view page) { openHelp(page); }};
}

void TesselMainWindow::openHelp(std::string_view page) {
    help::openPage(page, options_.shareFolder, *options_.launcher, prompter_);
}

// For each control, the project's picture is loaded, and the built-in glyph is used when loading
// gives a null image. Each button is sized 8 px larger than its picture, so a 24x24 picture gives
// a 32x32 button. Test and Install are enabled only when the project is compiled and no build is
// running.
void TesselMainWindow::refresh() {
    folder_->setText(qs(project_.folder));
    const auto controls = mainButtonControls();
    auto showPicture = [](QToolButton* button, QImage picture) {
        button->setIcon(QPixmap::fromImage(picture));
        button->setIconSize(picture.size());
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setFixedSize(picture.size() + QSize(8, 8));
    };
    for (std::size_t i = 0; i < controls.size(); ++i) {
        QImage picture = loadPicture(buttonPicture(project_, controls[i].button));
        if (picture.isNull()) picture = builtinButton(controls[i].glyph);
        showPicture(buttons_[i], picture);
    }
    QImage speaker = loadPicture(buttonPicture(project_, kSpeakerOnButton));
    showPicture(speakers_, speaker.isNull() ? builtinButton("speakeron") : speaker);
    QImage bar = loadPicture(volumeBarPicture(project_));
    showPicture(volumeBar_, bar.isNull() ? builtinVolumeBar() : bar);
    test_->setEnabled(project_.compiled && !busy_);
    install_->setEnabled(project_.compiled && !busy_);
}

// When busy is set, the status reads "compiling". When it is cleared, the status text is left
// alone for finishBuild() to replace. The final refresh() re-evaluates Test and Install against
// the new busy_.
void TesselMainWindow::setBusy(bool busy) {
    busy_ = busy;
    centralWidget()->setEnabled(!busy);
    menuBar()->setEnabled(!busy);
    progress_->setVisible(busy);
    if (busy) {
        status_->setText(uiText(kCompiling));
        centralWidget()->setCursor(Qt::WaitCursor);
    } else {
        centralWidget()->unsetCursor();
    }
    refresh();
}

void TesselMainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // startDone_ limits the project selection to the first show event, so later show events do
    // nothing here.
    if (startDone_) return;
    startDone_ = true;
    // After the window is on the screen, as the project selection follows the first paint.
    if (options_.selectProjectAtStart)
        QTimer::singleShot(0, this, &TesselMainWindow::selectProjectAtStart);
}

// A folder from the command line is tried first. projectFolderFromArgument() gives an empty string
// when that folder is not a project folder, and then the error is shown and the start-up dialog
// follows as if no folder had been given.
void TesselMainWindow::selectProjectAtStart() {
    if (!options_.startFolder.empty()) {
        const std::string folder = projectFolderFromArgument(options_.startFolder);
        if (!folder.empty()) {
            openFolderAtStart(folder);
            return;
        }
        prompter_.showMessage(textWith(kNotAProjectFolder, options_.startFolder),
                              platform::MessageKind::Error);
    }
    StartupDialog dialog(rememberedProjectFolder(), prompter_,
                         {[this] { openHelp(help::kMainPage); }, [this] { showAbout(); }}, this);
    // Cancelling the start-up dialog closes the main window, because there is no project to work
    // on.
    if (dialog.exec() != QDialog::Accepted) {
        close();
        return;
    }
    openFolderAtStart(dialog.chosenFolder());
}

// This differs from openFolder() only in FolderChoice::AtStart. In both, new projects come from
// the template folder under the share folder, a failure is shown as an error, and refresh() runs
// either way so the window shows whatever project_ now holds.
void TesselMainWindow::openFolderAtStart(const std::string& folder) {
    if (const platform::Result opened =
            openProjectFolder(project_, folder, FolderChoice::AtStart, prompter_,
                              options_.shareFolder / kTemplateFolderName);
        !opened)
        prompter_.showMessage(opened.message(), platform::MessageKind::Error);
    refresh();
}

void TesselMainWindow::openFolder(const std::string& folder) {
    if (const platform::Result opened =
            openProjectFolder(project_, folder, FolderChoice::Later, prompter_,
                              options_.shareFolder / kTemplateFolderName);
        !opened)
        prompter_.showMessage(opened.message(), platform::MessageKind::Error);
    refresh();
}

void TesselMainWindow::browseFolder() {
    FolderBrowserDialog browser(project_.folder, prompter_, this);
    if (browser.exec() == QDialog::Accepted) openFolder(browser.selectedFolder());
}

void TesselMainWindow::openInFileManager() {
    // On failure, the launcher's reason in why is shown together with the folder.
    std::string why;
    if (!options_.launcher->openDocument(project_.folder, &why))
        prompter_.showMessage(textWithAll(kCannotOpen, {project_.folder, why}),
                              platform::MessageKind::Error);
}

void TesselMainWindow::editBackground() {
    // ctx is a local that outlives the dialog, because dialogs keep the context by reference
    // (VolumeBarDialog stores it as a const reference). The same holds in each edit method below.
    const DialogContext ctx = context();
    BackgroundDialog dialog(openBackground(project_), ctx, this);
    if (dialog.exec() == QDialog::Accepted) storeBackground(dialog.data(), project_, prompter_);
    refresh();
}

void TesselMainWindow::editCanvas() {
    const DialogContext ctx = context();
    CanvasDialog dialog(openCanvas(project_), ctx, this);
    if (dialog.exec() == QDialog::Accepted) storeCanvas(dialog.data(), project_);
}

void TesselMainWindow::editStatusBar() {
    const DialogContext ctx = context();
    AreaDialog dialog(AreaKind::StatusBar, openStatusBar(project_), ctx, this);
    if (dialog.exec() == QDialog::Accepted) storeStatusBar(dialog.data(), project_);
}

void TesselMainWindow::editInfoArea() {
    const DialogContext ctx = context();
    AreaDialog dialog(AreaKind::InfoArea, openInfoArea(project_), ctx, this);
    if (dialog.exec() == QDialog::Accepted) storeInfoArea(dialog.data(), project_);
}

void TesselMainWindow::editLogo() {
    const DialogContext ctx = context();
    LogoDialog dialog(openLogo(project_), ctx, this);
    if (dialog.exec() == QDialog::Accepted) storeLogo(dialog.data(), project_, prompter_);
}

// button is the control's id, passed to both openButton() and storeButton(). name is the
// translated control name, which is given to the dialog. The refresh() afterwards shows a newly
// stored picture.
void TesselMainWindow::editButton(std::size_t button, const QString& name) {
    const DialogContext ctx = context();
    ButtonDialog dialog(openButton(project_, button), name, ctx, this);
    if (dialog.exec() == QDialog::Accepted) storeButton(dialog.data(), project_, button, prompter_);
    refresh();
}

void TesselMainWindow::editSpeakers() {
    const DialogContext ctx = context();
    SpeakerDialog dialog(openSpeakers(project_), ctx, this);
    if (dialog.exec() == QDialog::Accepted) storeSpeakers(dialog.data(), project_, prompter_);
    refresh();
}

void TesselMainWindow::editVolumeBar() {
    const DialogContext ctx = context();
    VolumeBarDialog dialog(openVolumeBar(project_), ctx, this);
    if (dialog.exec() == QDialog::Accepted) storeVolumeBar(dialog.data(), project_, prompter_);
    refresh();
}

void TesselMainWindow::alignButtons() {
    // The pictures in the order of the check boxes: speaker, info, first ... close.
    std::array<QImage, kAlignMarkCount> pictures;
    // Every slot is first filled with the speaker picture, so slot 0, and any mark whose button
    // has no control, keep it.
    for (std::size_t i = 0; i < kAlignMarkCount; ++i)
        pictures[i] = speakers_->icon().pixmap(speakers_->iconSize()).toImage();
    const auto controls = mainButtonControls();
    // Marks from 1 on are mapped by alignMarkButton() to a button id and then to that control's
    // tool button. Its current icon is copied, so the dialog shows exactly what the window shows,
    // built-in fallbacks included.
    for (std::size_t i = 1; i < kAlignMarkCount; ++i) {
        const std::size_t button = alignMarkButton(static_cast<AlignMark>(i));
        for (std::size_t c = 0; c < controls.size(); ++c)
            if (controls[c].button == button)
                pictures[i] = buttons_[c]->icon().pixmap(buttons_[c]->iconSize()).toImage();
    }
    const DialogContext ctx = context();
    AlignDialog dialog(openAlignment(project_), pictures, project_, ctx, this);
    dialog.exec();
}

// Saving goes through a CSkinBuilder made on the project and the build environment. A failure is
// shown as an error message.
void TesselMainWindow::save() {
    CSkinBuilder builder(project_, options_.environment);
    if (const platform::Result saved = builder.save(); !saved)
        prompter_.showMessage(saved.message(), platform::MessageKind::Error);
}

// The busy_ check refuses a second build while one runs. setBusy(true) comes first, so the window
// is locked before the worker starts. The worker's callback only posts finishBuild() to this
// window with a queued call, carrying a copy of the result and thenTest, so the result is applied
// on the GUI thread.
void TesselMainWindow::startBuild(bool thenTest) {
    if (busy_) return;
    setBusy(true);
    worker_.start(project_, prompter_, thenTest, options_.environment,
                  [this, thenTest](BuildResult result) {
                      QMetaObject::invokeMethod(
                          this, [this, result, thenTest] { finishBuild(result, thenTest); },
                          Qt::QueuedConnection);
                  });
}

// Waiting first ensures the worker has ended before its result is applied or another build can
// start. setBusy(false) follows applyBuildResult(), so its refresh() sees the new compiled state.
// The test starts only for "Save, compile & test" and only after a successful build.
void TesselMainWindow::finishBuild(const BuildResult& result, bool thenTest) {
    worker_.wait();
    applyBuildResult(project_, result);
    setBusy(false);
    const bool succeeded = result.outcome.ok();
    status_->setText(succeeded ? uiText(kCompiled) : uiText(kNotCompiled));
    emit buildFinished(succeeded);
    if (thenTest && succeeded) testInPlayer();
}

void TesselMainWindow::testInPlayer() {
    testSkin(project_, prompter_, *options_.playerStarter);
}

// The message is shown as information when install.result holds success, and as an error
// otherwise.
void TesselMainWindow::installForPlayer() {
    const SkinInstall install = installSkin(project_.folder);
    prompter_.showMessage(install.message, install.result ? platform::MessageKind::Information
                                                          : platform::MessageKind::Error);
}

void TesselMainWindow::showAbout() {
    AboutDialog about(this);
    about.exec();
}

// While a build runs, closing is refused. After that, project_.askToSave() decides: a failed
// result is shown and keeps the window open, and only success lets it close.
void TesselMainWindow::closeEvent(QCloseEvent* event) {
    if (busy_) {
        event->ignore();
        return;
    }
    if (const platform::Result saved = project_.askToSave(prompter_); !saved) {
        prompter_.showMessage(saved.message(), platform::MessageKind::Error);
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace tessel::gui
