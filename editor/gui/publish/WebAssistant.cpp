/*
 * Implements the web show wizard as a QWizard whose pages are registered under their
 * WebAssistantPage ids and built once in the constructor. The widgets are filled from the
 * WebAssistantState copy in state_, and the page rules are delegated to free functions that take
 * that state. Those functions cover leaving the folder, copy, home and frame pages, copying,
 * resizing, measuring and editing the pictures. pageEntered refreshes the copy, resize and
 * background pages from state_ each time they are shown. validateCurrentPage writes the text
 * fields back into state_ and keeps the user on a page whose rule returns a message. The hooks can
 * replace the folder, image and colour choosers, help, and the graphic editor setting.
 */
#include "editor/gui/publish/WebAssistant.h"

#include "editor/files/ImageTypes.h"
#include "editor/gui/common/FormRows.h"
#include "editor/gui/common/QtText.h"
#include "editor/gui/dialogs/FolderChooser.h"
#include "editor/publish/WebImageEdit.h"
#include "editor/publish/WebImageMeasure.h"
#include "editor/publish/WebImageResize.h"
#include "platform/ui/Prompter.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace quillet {

namespace {

// This is the page name handed to hooks_.openHelp. Without that hook, the help key does nothing.
constexpr std::string_view kWebShowHelpPage = "qu_webshow.htm";

// A colour is packed with red in the low byte, then green, then blue, and the top byte is ignored.
// For example, 0x00FF8040 gives red 0x40, green 0x80 and blue 0xFF.
QColor fromColourRef(std::uint32_t colour) {
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

// This is the inverse of fromColourRef, and it drops alpha. For example, QColor(64, 128, 255)
// gives 0x00FF8040.
std::uint32_t toColourRef(const QColor& colour) {
    return std::uint32_t(colour.red()) | (std::uint32_t(colour.green()) << 8) |
           (std::uint32_t(colour.blue()) << 16);
}

// The colour is shown through the style sheet, with QColor::name() giving the "#rrggbb" form.
void paintSwatch(QLabel* swatch, std::uint32_t colour) {
    swatch->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;")
                              .arg(fromColourRef(colour).name()));
}

QLabel* wrappedText(StringId id, QWidget* parent) {
    auto* label = new QLabel(qtext(id), parent);
    label->setWordWrap(true);
    return label;
}

QLineEdit* readOnlyEdit(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setReadOnly(true);
    return edit;
}

// autoDefault is off so that Enter in a field goes to the wizard's own default button instead of
// the focused button on the page.
QPushButton* buttonNamed(StringId id, QWidget* parent) {
    auto* button = new QPushButton(qtext(id), parent);
    button->setAutoDefault(false);
    return button;
}

} // namespace

// Every page and the widget pointers it stores are created here, before any page is entered.
// pageEntered, readTextPages and validateCurrentPage use those pointers without null checks.
WebAssistant::WebAssistant(WebAssistantState state, const platform::SettingsStore& settings,
                           platform::Prompter& prompter, platform::Launcher& launcher,
                           WebAssistantHooks hooks, QWidget* parent)
    : QWizard(parent), state_(std::move(state)), settings_(settings), prompter_(prompter),
      launcher_(launcher), hooks_(std::move(hooks)) {
    setWizardStyle(QWizard::ClassicStyle);
    // Finish is shown on every page, but QWizard enables it only on pages that newPage marked as
    // final.
    setOption(QWizard::HaveFinishButtonOnEarlyPages, true);
    setOption(QWizard::HaveHelpButton, false);
    setPage(int(WebAssistantPage::Folder), makeFolderPage());
    setPage(int(WebAssistantPage::Copy), makeCopyPage());
    setPage(int(WebAssistantPage::Resize), makeResizePage());
    setPage(int(WebAssistantPage::Home), makeHomePage());
    setPage(int(WebAssistantPage::Title), makeTitlePage());
    setPage(int(WebAssistantPage::Background), makeBackgroundPage());
    setPage(int(WebAssistantPage::Frame), makeFramePage());
    setStartId(int(WebAssistantPage::Folder));
    // Each change of page refreshes the page just entered from state_, so data written on one page
    // shows up when a later page is entered.
    connect(this, &QWizard::currentIdChanged, this, &WebAssistant::pageEntered);

    // Only the background page answers the help key.
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    // The page is checked when the key is pressed, so the shortcut can stay installed on the whole
    // wizard.
    connect(help, &QShortcut::activated, this, [this] {
        if (currentPage() == WebAssistantPage::Background && hooks_.openHelp)
            hooks_.openHelp(kWebShowHelpPage);
    });
}

WebAssistantPage WebAssistant::currentPage() const {
    // currentId() is -1 while no page is shown. That case is clamped to the page with value 0
    // rather than cast to an enum value outside the pages.
    return static_cast<WebAssistantPage>(std::max(0, currentId()));
}

QWizardPage* WebAssistant::newPage(WebAssistantPage page) {
    auto* wizardPage = new QWizardPage(this);
    wizardPage->setTitle(qtext(webAssistantCaption(page)));
    // Finish is offered from the page whose rule sets it.
    wizardPage->setFinalPage(webAssistantButtons(page).finish);
    return wizardPage;
}

QWizardPage* WebAssistant::makeFolderPage() {
    QWizardPage* page = newPage(WebAssistantPage::Folder);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(wrappedText(kWebAsstFolderIntro, page));
    layout->addWidget(wrappedText(kWebAsstPleaseNote, page));
    layout->addWidget(wrappedText(kWebAsstOnlyGifJpg, page));
    layout->addWidget(wrappedText(kWebAsstSelectFolder, page));
    auto* row = new QHBoxLayout;
    // The edit starts from the stored folder. Its text reaches state_ only through
    // leaveWebFolderPage when the page is left.
    folder_ = new QLineEdit(qs(state_.settings.folder), page);
    folder_->setAccessibleName(qtext(kWebAsstFolderEdit));
    auto* browse = buttonNamed(kWebAsstBrowse, page);
    connect(browse, &QPushButton::clicked, this, &WebAssistant::browseFolder);
    row->addWidget(folder_, 1);
    row->addWidget(browse);
    layout->addLayout(row);
    layout->addStretch(1);
    return page;
}

QWizardPage* WebAssistant::makeCopyPage() {
    QWizardPage* page = newPage(WebAssistantPage::Copy);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(wrappedText(kWebAsstCopyHeading, page));
    auto* grid = new QGridLayout;
    source_ = readOnlyEdit(page);
    destination_ = readOnlyEdit(page);
    // These read-only fields are filled by pageEntered each time the copy page is entered.
    addFieldRow(grid, 0, kWebAsstSourceFolder, source_, page);
    addFieldRow(grid, 1, kWebAsstDestinationFolder, destination_, page);
    layout->addLayout(grid);
    copyMode_ = new QRadioButton(qtext(kWebAsstCopyMode), page);
    alreadyLocated_ = new QRadioButton(qtext(kWebAsstAlreadyLocated), page);
    auto* group = new QButtonGroup(page);
    group->addButton(copyMode_);
    group->addButton(alreadyLocated_);
    // The starting choice comes from state_.mode; after that, only user clicks change the mode.
    copyMode_->setChecked(state_.mode == WebCopyMode::Copy);
    alreadyLocated_->setChecked(state_.mode == WebCopyMode::AlreadyLocated);
    // clicked, unlike toggled, is not emitted by setChecked. So only a user's click calls
    // chooseMode and changes state_.
    connect(copyMode_, &QRadioButton::clicked, this, [this] { chooseMode(WebCopyMode::Copy); });
    connect(alreadyLocated_, &QRadioButton::clicked, this,
            [this] { chooseMode(WebCopyMode::AlreadyLocated); });
    layout->addWidget(copyMode_);
    layout->addWidget(alreadyLocated_);
    layout->addWidget(wrappedText(kWebAsstCopyNamesNote, page));
    correctNames_ = new QCheckBox(qtext(kWebAsstCorrectNames), page);
    correctNames_->setChecked(state_.correctNames);
    // Unlike the text fields, the checkbox writes into state_ at once, so the copy run sees it
    // without leaving the page.
    connect(correctNames_, &QCheckBox::toggled, this,
            [this](bool on) { state_.correctNames = on; });
    layout->addWidget(correctNames_);
    copyNow_ = buttonNamed(kWebAsstCopyNow, page);
    connect(copyNow_, &QPushButton::clicked, this, &WebAssistant::copyNow);
    layout->addWidget(copyNow_, 0, Qt::AlignLeft);
    layout->addStretch(1);
    // Both controls start enabled or disabled to match the mode; chooseMode keeps them in step
    // afterwards.
    correctNames_->setEnabled(webCopyControlsEnabled(state_.mode));
    copyNow_->setEnabled(webCopyControlsEnabled(state_.mode));
    return page;
}

QWizardPage* WebAssistant::makeResizePage() {
    QWizardPage* page = newPage(WebAssistantPage::Resize);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(wrappedText(kWebAsstResizeIntro, page));
    layout->addWidget(wrappedText(kWebAsstResizeLimits, page));
    auto* grid = new QGridLayout;
    images_ = new QListWidget(page);
    images_->setAccessibleName(qtext(kWebAsstImageList));
    // The list spans six rows of column 0. The five fields take rows 0 to 4 of columns 1 and 2,
    // Edit sits in row 5, and Resize spans row 6.
    grid->addWidget(images_, 0, 0, 6, 1);
    currentWidth_ = readOnlyEdit(page);
    currentHeight_ = readOnlyEdit(page);
    optimalWidth_ = readOnlyEdit(page);
    optimalHeight_ = readOnlyEdit(page);
    file_ = readOnlyEdit(page);
    const std::pair<StringId, QLineEdit*> fields[] = {{kWebAsstCurrentWidth, currentWidth_},
                                                      {kWebAsstCurrentHeight, currentHeight_},
                                                      {kWebAsstOptimalWidth, optimalWidth_},
                                                      {kWebAsstOptimalHeight, optimalHeight_},
                                                      {kWebAsstFile, file_}};
    int row = 0;
    for (const auto& [label, edit] : fields) {
        grid->addWidget(labelFor(label, edit, page), row, 1);
        grid->addWidget(edit, row, 2);
        ++row;
    }
    edit_ = buttonNamed(kWebAsstEdit, page);
    grid->addWidget(edit_, row, 2);
    resize_ = buttonNamed(kWebAsstResizeCopies, page);
    grid->addWidget(resize_, row + 1, 1, 1, 2);
    layout->addLayout(grid);
    // A double click measures first, so the fields show the picture that is about to be edited.
    connect(images_, &QListWidget::currentRowChanged, this, [this] { measureSelected(); });
    connect(images_, &QListWidget::itemDoubleClicked, this, [this] {
        measureSelected();
        editSelected();
    });
    connect(edit_, &QPushButton::clicked, this, &WebAssistant::editSelected);
    connect(resize_, &QPushButton::clicked, this, &WebAssistant::resizeCopies);
    return page;
}

QWizardPage* WebAssistant::makeHomePage() {
    QWizardPage* page = newPage(WebAssistantPage::Home);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(wrappedText(kWebAsstHomeIntro, page));
    layout->addWidget(wrappedText(kWebAsstHomeExplanation, page));
    auto* grid = new QGridLayout;
    home_ = new QLineEdit(qs(state_.settings.home), page);
    addFieldRow(grid, 0, kWebAsstHomeLabel, home_, page);
    layout->addLayout(grid);
    layout->addStretch(1);
    // textEdited fires only on the user's typing, not on setText. readTextPages reads the field
    // again when the page is left.
    connect(home_, &QLineEdit::textEdited, this,
            [this](const QString& typed) { state_.settings.home = ss(typed); });
    return page;
}

QWizardPage* WebAssistant::makeTitlePage() {
    QWizardPage* page = newPage(WebAssistantPage::Title);
    auto* grid = new QGridLayout(page);
    title_ = new QLineEdit(qs(state_.settings.showTitle), page);
    prolog_ = new QPlainTextEdit(qs(state_.description), page);
    copyright_ = new QLineEdit(qs(state_.settings.copyright), page);
    titleImage_ = new QLineEdit(qs(state_.settings.titleImage), page);
    titleBrowse_ = buttonNamed(kWebAsstBrowse, page);
    addFieldRow(grid, 0, kWebAsstTitle, title_, page, 2);
    addFieldRow(grid, 1, kWebAsstProlog, prolog_, page, 2);
    addFieldRow(grid, 2, kWebAsstCopyright, copyright_, page, 2);
    addFieldRow(grid, 3, kWebAsstTitleImage, titleImage_, page);
    grid->addWidget(titleBrowse_, 3, 2);
    // Beyond the two page templates: the responsive show for today's screens.
    layout_ = new QComboBox(page);
    layout_->addItem(qtext(kWebAsstLayoutClassic));
    layout_->addItem(qtext(kWebAsstLayoutModern));
    layout_->setCurrentIndex(state_.pageTemplate == WebShowTemplate::Modern ? 1 : 0);
    addFieldRow(grid, 4, kWebAsstPageLayout, layout_, page, 2);
    connect(titleBrowse_, &QPushButton::clicked, this, [this] {
        // The field changes only when chooseImage returns a picture it accepts.
        if (const auto chosen = chooseImage()) titleImage_->setText(qs(*chosen));
    });
    return page;
}

QWizardPage* WebAssistant::makeBackgroundPage() {
    QWizardPage* page = newPage(WebAssistantPage::Background);
    auto* grid = new QGridLayout(page);
    grid->addWidget(wrappedText(kWebAsstBackgroundIntro, page), 0, 0, 1, 3);
    backgroundSwatch_ = new QLabel(page);
    backgroundSwatch_->setMinimumSize(48, 20);
    // The swatch starts from the stored colour; chooseBackgroundColour repaints it whenever state_
    // changes.
    paintSwatch(backgroundSwatch_, state_.settings.backgroundColour);
    backgroundColourButton_ = buttonNamed(kWebAsstColour, page);
    addFieldRow(grid, 1, kWebAsstBackgroundColour, backgroundSwatch_, page);
    grid->addWidget(backgroundColourButton_, 1, 2);
    useBackground_ = new QCheckBox(qtext(kWebAsstUseBackground), page);
    useBackground_->setChecked(state_.settings.useBackgroundImage);
    grid->addWidget(useBackground_, 2, 0, 1, 3);
    backgroundImage_ = new QLineEdit(qs(state_.settings.backgroundImage), page);
    backgroundBrowse_ = buttonNamed(kWebAsstBrowse, page);
    addFieldRow(grid, 3, kWebAsstBackgroundImage, backgroundImage_, page);
    grid->addWidget(backgroundBrowse_, 3, 2);
    grid->setRowStretch(4, 1);
    connect(backgroundColourButton_, &QPushButton::clicked, this,
            &WebAssistant::chooseBackgroundColour);
    // Only the enabled state of the image field changes here. The checkbox reaches state_ through
    // readTextPages.
    connect(useBackground_, &QCheckBox::clicked, this, &WebAssistant::applyUseBackground);
    connect(backgroundBrowse_, &QPushButton::clicked, this, [this] {
        if (const auto chosen = chooseImage()) backgroundImage_->setText(qs(*chosen));
    });
    // The image field's starting state matches the checkbox; pageEntered applies this again on
    // each visit.
    applyUseBackground();
    return page;
}

QWizardPage* WebAssistant::makeFramePage() {
    QWizardPage* page = newPage(WebAssistantPage::Frame);
    auto* grid = new QGridLayout(page);
    grid->addWidget(wrappedText(kWebAsstFrameIntro, page), 0, 0, 1, 3);
    // The width is shown as plain text. It is parsed and range-checked only by takeWebFrameWidth
    // when the page is left.
    frameWidth_ = new QLineEdit(QString::number(state_.settings.frameWidth), page);
    addFieldRowWithHint(grid, 1, kWebAsstFrameWidth, frameWidth_, kWebAsstFrameRange, page);
    frameSwatch_ = new QLabel(page);
    frameSwatch_->setMinimumSize(48, 20);
    paintSwatch(frameSwatch_, state_.settings.frameColour);
    frameColourButton_ = buttonNamed(kWebAsstSelectColour, page);
    addFieldRow(grid, 2, kWebAsstFrameColour, frameSwatch_, page);
    grid->addWidget(frameColourButton_, 2, 2);
    grid->setRowStretch(3, 1);
    connect(frameColourButton_, &QPushButton::clicked, this, &WebAssistant::chooseFrameColour);
    return page;
}

void WebAssistant::pageEntered(int id) {
    // QWizard reports -1 when no page is current, and there is nothing to refresh then.
    if (id < 0) return;
    switch (static_cast<WebAssistantPage>(id)) {
    case WebAssistantPage::Copy:
        // The state is brought up to date first, and only then are the source and destination
        // folders shown from it.
        prepareWebCopyPage(state_);
        source_->setText(qs(state_.sourceFolder));
        destination_->setText(qs(webAssistantImageFolder(state_)));
        break;
    case WebAssistantPage::Resize: {
        // The list follows the copies as they are now, also after a new copy run.
        const QSignalBlocker quiet(images_);
        images_->clear();
        int widest = 0;
        for (const std::string& line : webResizeListTexts(state_)) {
            images_->addItem(qs(line));
            widest = std::max(widest, file_->fontMetrics().horizontalAdvance(qs(line)));
        }
        // The file's field shows a whole line of the list (the window widens when needed).
        file_->setMinimumWidth(std::min(widest + 16, 360));
        // With an empty list there is no current item, so measureSelected returns early and the
        // size fields keep what they last showed.
        if (images_->count() > 0) images_->setCurrentRow(0);
        measureSelected();
        break;
    }
    case WebAssistantPage::Background:
        applyUseBackground();
        break;
    default:
        break;
    }
}

// This returns true when a page rule gave a message: the warning is shown and the field takes the
// focus. Callers negate the result, so any message keeps the wizard on the page.
bool WebAssistant::refuse(const std::optional<std::string>& message, QWidget* field) {
    if (!message) return false;
    prompter_.showMessage(*message, platform::MessageKind::Warning);
    if (field) field->setFocus();
    return true;
}

// Every text field from the home, title and background pages is read at once, whichever of those
// pages (or the frame page) is being left. A Finish from any of them therefore stores all of them.
void WebAssistant::readTextPages() {
    state_.settings.home = ss(home_->text());
    state_.settings.showTitle = ss(title_->text());
    state_.pageTemplate =
        layout_->currentIndex() == 1 ? WebShowTemplate::Modern : WebShowTemplate::Classic;
    state_.description = ss(prolog_->toPlainText());
    state_.settings.copyright = ss(copyright_->text());
    state_.settings.titleImage = ss(titleImage_->text());
    state_.settings.useBackgroundImage = useBackground_->isChecked();
    state_.settings.backgroundImage = ss(backgroundImage_->text());
}

// QWizard calls this on Next and on Finish, and returning false keeps the current page.
bool WebAssistant::validateCurrentPage() {
    switch (currentPage()) {
    case WebAssistantPage::Folder:
        // The typed folder goes to the rule, which returns nullopt to accept it or a message to
        // refuse it.
        return !refuse(leaveWebFolderPage(state_, ss(folder_->text())), folder_);
    case WebAssistantPage::Copy:
        // A refusal here has no single field to focus.
        return !refuse(leaveWebCopyPage(state_, prompter_), nullptr);
    case WebAssistantPage::Resize:
        // The resize page has no rule; leaving it needs no resize or edit.
        return true;
    case WebAssistantPage::Home:
        readTextPages();
        return !refuse(leaveWebHomePage(state_, ss(home_->text())), home_);
    case WebAssistantPage::Title:
    case WebAssistantPage::Background:
        readTextPages();
        return true;
    case WebAssistantPage::Frame:
        readTextPages();
        return !refuse(takeWebFrameWidth(state_, ss(frameWidth_->text())), frameWidth_);
    }
    return true;
}

// The chooser opens at the typed folder; the hook, when set, replaces the folder dialog.
void WebAssistant::browseFolder() {
    const std::string start = ss(folder_->text());
    const std::optional<std::string> chosen =
        hooks_.chooseFolder ? hooks_.chooseFolder(start) : chooseFolder(this, start);
    // A chosen folder that takeChosenWebFolder rejects leaves the edit as it was.
    if (chosen && takeChosenWebFolder(*chosen)) folder_->setText(qs(*chosen));
}

void WebAssistant::chooseMode(WebCopyMode mode) {
    // The state is changed first, then the two controls are enabled or disabled to match the new
    // mode.
    chooseWebCopyMode(state_, mode);
    correctNames_->setEnabled(webCopyControlsEnabled(mode));
    copyNow_->setEnabled(webCopyControlsEnabled(mode));
}

void WebAssistant::copyNow() {
    // The worker has a state of its own; the copies come back once it has ended.
    WebAssistantState working = state_;
    runWithProgress(this, qtextWith(kWebAsstCopying, webAssistantImageFolder(state_)), prompter_,
                    [&working](platform::Prompter& prompter, const platform::WorkControl& work) {
                        runWebAssistantCopy(working, prompter, work);
                    });
    state_.copies = std::move(working.copies);
}

void WebAssistant::measureSelected() {
    QListWidgetItem* item = images_->currentItem();
    if (!item) return;
    // The file field shows the selected line even when the picture cannot be measured.
    file_->setText(item->text());
    const std::optional<WebImageMeasure> measure =
        measureWebImage(webResizeImagePath(state_, ss(item->text())));
    if (!measure) return; // a file that cannot be read leaves the fields as they were
    currentWidth_->setText(QString::number(measure->current.width));
    currentHeight_->setText(QString::number(measure->current.height));
    optimalWidth_->setText(QString::number(measure->optimal.width));
    optimalHeight_->setText(QString::number(measure->optimal.height));
}

void WebAssistant::editSelected() {
    QListWidgetItem* item = images_->currentItem();
    // With nothing selected, an empty list text is passed, and the NoImage outcome does nothing.
    const std::string listText = item ? ss(item->text()) : std::string();
    std::string failure;
    switch (editWebImage(settings_, state_.settings.folder, listText, launcher_, &failure)) {
    case WebImageEditOutcome::NoEditor:
        prompter_.showMessage(text(kNoGraphicsEditor), platform::MessageKind::Information);
        // After the message, the optional hook lets the user set an editor right away.
        if (hooks_.openGraphicEditorSetting) hooks_.openGraphicEditorSetting();
        break;
    case WebImageEditOutcome::StartFailed:
        prompter_.showMessage(failure, platform::MessageKind::Warning);
        break;
    case WebImageEditOutcome::NoImage:
    case WebImageEditOutcome::Started:
        break;
    }
}

void WebAssistant::resizeCopies() {
    std::vector<std::string> names;
    std::vector<std::string> paths;
    // Names and paths are split in the same order, so each result from resizeWebCopies lines up
    // with its name in the report.
    for (auto& [line, path] : webResizeTargets(state_)) {
        names.push_back(std::move(line));
        paths.push_back(std::move(path));
    }
    // With nothing to resize, no worker runs and no report is shown.
    if (paths.empty()) return;
    // The worker has the paths and the results to itself until it has ended.
    std::vector<WebResizeResult> results;
    runWithProgress(this, qtextWith(kWebAsstResizing, webAssistantImageFolder(state_)), prompter_,
                    [&paths, &results](platform::Prompter&, const platform::WorkControl& work) {
                        results = resizeWebCopies(paths, work);
                    });
    bool failed = false;
    const std::string report = webResizeReport(names, results, &failed);
    // The report comes as a warning when any picture failed, and otherwise as information.
    prompter_.showMessage(report, failed ? platform::MessageKind::Warning
                                         : platform::MessageKind::Information);
    measureSelected(); // the selected copy's new size
}

std::optional<std::string> WebAssistant::chooseImage() {
    std::optional<std::string> chosen;
    // The hook, or else the open dialog, starts in the picture folder from the settings.
    if (hooks_.chooseImageFile) {
        chosen = hooks_.chooseImageFile(state_.settings.folder);
    } else {
        const QString file =
            QFileDialog::getOpenFileName(this, qtext(kCtrlPageFileToLoad),
                                         qs(state_.settings.folder), qtext(kSplashImageFilter));
        if (!file.isEmpty()) chosen = ss(file);
    }
    // Only a file the editor takes as a picture.
    if (!chosen || chosen->empty() || !isAcceptedImageFile(*chosen)) return std::nullopt;
    return chosen;
}

void WebAssistant::chooseBackgroundColour() {
    std::optional<std::uint32_t> colour;
    if (hooks_.chooseColour) {
        // The hook gets the current colour and returns nullopt for no change.
        colour = hooks_.chooseColour(state_.settings.backgroundColour);
    } else {
        const QColor chosen =
            QColorDialog::getColor(fromColourRef(state_.settings.backgroundColour), this);
        // A cancelled colour dialog returns an invalid colour, which leaves colour empty.
        if (chosen.isValid()) colour = toColourRef(chosen);
    }
    if (!colour) return;
    // The new colour is stored in state_ at once and repainted; it is not read again when the page
    // is left.
    state_.settings.backgroundColour = *colour;
    paintSwatch(backgroundSwatch_, *colour);
}

void WebAssistant::chooseFrameColour() {
    std::optional<std::uint32_t> colour;
    if (hooks_.chooseColour) {
        // This uses the same hook and dialog as the background colour, but starts from the frame
        // colour.
        colour = hooks_.chooseColour(state_.settings.frameColour);
    } else {
        const QColor chosen =
            QColorDialog::getColor(fromColourRef(state_.settings.frameColour), this);
        if (chosen.isValid()) colour = toColourRef(chosen);
    }
    if (!colour) return;
    // As with the background, the frame colour goes to state_ directly instead of through
    // readTextPages.
    state_.settings.frameColour = *colour;
    paintSwatch(frameSwatch_, *colour);
}

void WebAssistant::applyUseBackground() {
    // The image path can be edited only while the background image is in use; its text is kept
    // either way.
    backgroundImage_->setEnabled(useBackground_->isChecked());
}

} // namespace quillet
