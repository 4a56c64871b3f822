/*
 * Builds two settings-sheet pages: the info window page and the background sound page. Each widget
 * edits a page struct it holds by reference, using a shared SheetContext for the prompter, the app
 * and optional hooks. open copies the struct into the controls, and leave copies the controls back
 * and applies the page's leave rules. Font choice runs through the context's askFont and checkFont
 * hooks into takeFontChoice, and then the controls are redrawn. The sound file is checked when its
 * field loses focus, after Browse and on leave, and checking_ keeps those checks from nesting.
 */
#include "editor/gui/settings/SettingsWidgets.h"
#include "editor/gui/settings/SheetPageWidgets.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillet {

// ---- Info window -------------------------------------------------------------------------------

InfoWindowPageWidget::InfoWindowPageWidget(InfoWindowPage& page, SheetContext& context,
                                           QWidget* parent)
    : SheetPageWidget(parent), page_(page), context_(context) {
    auto* top = new QVBoxLayout(this);
    auto* explanation = new QLabel(qtext(kInfoPageExplanation), this);
    explanation->setWordWrap(true);
    top->addWidget(explanation);

    auto* sizeBox = new QGroupBox(qtext(kInfoPageSizeGroup), this);
    auto* size = new QGridLayout(sizeBox);
    width_ = new QLineEdit(sizeBox);
    height_ = new QLineEdit(sizeBox);
    addFieldRowWithHint(size, 0, kInfoPageWidth, width_, kInfoPageWidthHint, sizeBox);
    addFieldRowWithHint(size, 1, kInfoPageHeight, height_, kInfoPageHeightHint, sizeBox);
    top->addWidget(sizeBox);

    autoOpen_ = new QCheckBox(qtext(kInfoPageAutoOpen), this);
    pauseTimer_ = new QCheckBox(qtext(kInfoPagePauseTimer), this);
    tooltip_ = new QCheckBox(qtext(kInfoPageTooltip), this);
    for (QCheckBox* box : {autoOpen_, pauseTimer_, tooltip_})
        top->addWidget(box);

    auto* colourRow = new QHBoxLayout;
    auto* colourButton = new QPushButton(qtext(kInfoPageTextColor), this);
    textSwatch_ = new ColorSwatch(kInfoPageTextColor, this);
    colourRow->addWidget(colourButton);
    colourRow->addWidget(textSwatch_);
    colourRow->addStretch();
    top->addLayout(colourRow);

    auto* fontRow = new QHBoxLayout;
    auto* fontButton = new QPushButton(qtext(kInfoPageFont), this);
    fontShown_ = new QLabel(this);
    fontRow->addWidget(fontButton);
    fontRow->addWidget(fontShown_, 1);
    top->addLayout(fontRow);

    saveFont_ = new QCheckBox(qtext(kInfoPageSaveFont), this);
    top->addWidget(saveFont_);
    top->addWidget(new QLabel(qtext(kInfoPageFontNote), this));
    top->addStretch();

    // QColorDialog::getColor returns an invalid colour on Cancel, so Cancel leaves the swatch as
    // it was.
    connect(colourButton, &QPushButton::clicked, this, [this] {
        const QColor chosen = QColorDialog::getColor(toQColor(textSwatch_->color()), this);
        if (chosen.isValid()) textSwatch_->setColor(toColorRef(chosen));
    });
    connect(fontButton, &QPushButton::clicked, this, [this] { chooseFont(); });
}

// The size fields are filled only here, from infoWindowFields. writeControls leaves them alone, so
// redrawing after a font choice keeps any size the user has typed.
void InfoWindowPageWidget::open() {
    const InfoWindowFields fields = infoWindowFields(page_);
    width_->setText(qs(fields.width));
    height_->setText(qs(fields.height));
    writeControls();
}

void InfoWindowPageWidget::writeControls() {
    autoOpen_->setChecked(page_.autoOpen);
    pauseTimer_->setChecked(page_.pauseTimer);
    tooltip_->setChecked(page_.tooltip);
    saveFont_->setChecked(page_.saveFont);
    // The save-font box can be shown ticked yet disabled, because its check state and its enabled
    // state come from two separate page fields.
    saveFont_->setEnabled(page_.saveFontEnabled);
    textSwatch_->setColor(page_.textColor);
    fontShown_->setText(
        qs(textWith(kFontSizeDisplay, {page_.fontName, std::to_string(page_.fontSize)})));
}

// Only the check boxes and the colour are stored here. The width and height text goes to page_
// only through leaveInfoWindowPage in leave.
void InfoWindowPageWidget::readChecks() {
    page_.autoOpen = autoOpen_->isChecked();
    page_.pauseTimer = pauseTimer_->isChecked();
    page_.tooltip = tooltip_->isChecked();
    page_.saveFont = saveFont_->isChecked();
    page_.textColor = textSwatch_->color();
}

bool InfoWindowPageWidget::leave() {
    // The ticks and colour reach page_ even when the size check below refuses, so they are not
    // lost while the user corrects a field.
    readChecks();
    // refuse uses refusal.field as an index into this list, so 0 puts the focus on width_ and 1 on
    // height_.
    if (auto refusal = leaveInfoWindowPage(page_, {ss(width_->text()), ss(height_->text())}))
        return refuse(*refusal, {width_, height_}, context_.prompter);
    return true;
}

void InfoWindowPageWidget::chooseFont() {
    // With no askFont hook, the font button does nothing.
    if (!context_.askFont) return;
    // writeControls at the end rewrites every check box from page_, so unsaved ticks must be
    // stored first or they would be reset. askFont also sees the current state this way.
    readChecks();
    const std::optional<FontChoice> choice = context_.askFont(page_);
    if (!choice) return; // Cancel changes nothing
    // When there is no checkFont hook, every chosen font counts as Savable.
    const FontSavability savability =
        context_.checkFont ? context_.checkFont(*choice) : FontSavability::Savable;
    takeFontChoice(page_, *choice, savability, context_.prompter);
    writeControls();
}

// ---- Background sound --------------------------------------------------------------------------

SoundPageWidget::SoundPageWidget(BackgroundSoundPage& page, SheetContext& context, QWidget* parent)
    : SheetPageWidget(parent), page_(page), context_(context) {
    auto* top = new QVBoxLayout(this);
    mute_ = new QCheckBox(qtext(kSoundPageMute), this);
    top->addWidget(mute_);
    auto* note = new QLabel(qtext(kSoundPageNote), this);
    note->setWordWrap(true);
    top->addWidget(note);
    loop_ = new QCheckBox(qtext(kSoundPageLoop), this);
    top->addWidget(loop_);
    file_ = new QLineEdit(this);
    top->addWidget(labelFor(kSoundPageFile, file_, this));
    auto* row = new QHBoxLayout;
    auto* browseButton = new QPushButton(qtext(kSoundPageBrowse), this);
    browseButton->setAccessibleDescription(qtext(kSoundPageFile));
    row->addWidget(file_);
    row->addWidget(browseButton);
    top->addLayout(row);
    top->addStretch();
    // The page filters the field's own events, so leaving the field by Tab or by a click starts
    // the sound check.
    file_->installEventFilter(this);
    connect(browseButton, &QPushButton::clicked, this, [this] { browse(); });
}

void SoundPageWidget::open() {
    mute_->setChecked(page_.muteWhileImageSound);
    loop_->setChecked(page_.loop);
    file_->setText(qs(page_.file));
}

void SoundPageWidget::readControls() {
    page_.muteWhileImageSound = mute_->isChecked();
    page_.loop = loop_->isChecked();
    page_.file = ss(file_->text());
}

// checkSoundFile gets the prompter. If a message it shows takes focus from file_, the filter calls
// back in here, and checking_ makes that nested call do nothing.
void SoundPageWidget::checkSound() {
    if (checking_) return;
    checking_ = true;
    readControls();
    checkSoundFile(page_, context_.app, context_.prompter);
    // The field is rewritten from page_.file because checkSoundFile may change the stored file.
    file_->setText(qs(page_.file));
    checking_ = false;
}

bool SoundPageWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == file_ && event->type() == QEvent::FocusOut) checkSound();
    // The event is always passed on, so the field still handles its own focus loss.
    return SheetPageWidget::eventFilter(watched, event);
}

bool SoundPageWidget::leave() {
    // Leaving is refused while a check is running, for example when a page switch comes during a
    // check's message.
    if (checking_) return false;
    // After the check, leave always allows the page to close. The check can change the file but
    // never blocks leaving.
    checkSound();
    return true;
}

void SoundPageWidget::browse() {
    // The browser starts in the project folder, and an empty result means Cancel.
    const QString chosen = QFileDialog::getOpenFileName(
        this, qtext(kSoundPageFile), qs(page_.projectFolder), qs(kSoundFileFilter));
    if (chosen.isEmpty()) return;
    file_->setText(chosen);
    // setText causes no focus loss, so the chosen file is checked explicitly.
    checkSound();
}

} // namespace quillet
