#include "editor/app/CQuilletApp.h"
#include "editor/gui/settings/LayoutPictures.h"
#include "editor/gui/settings/SettingsWidgets.h"
#include "editor/gui/settings/SheetPageWidgets.h"
#include "platform/system/Launcher.h"
#include "platform/ui/Prompter.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quillet {

// Shows the refusal as a warning, then focuses and selects the field at position refusal.field in
// the order the caller lists them. Returning false keeps the page open.
bool SheetPageWidget::refuse(const LeaveRefusal& refusal, std::initializer_list<QLineEdit*> fields,
                             platform::Prompter& prompter) {
    prompter.showMessage(refusal.message, platform::MessageKind::Warning);
    QLineEdit* field = *(fields.begin() + refusal.field);
    field->setFocus();
    field->selectAll();
    return false;
}

namespace {

// The positions here match the design button ids 0..7, which readChoices stores as page_.design.
constexpr std::array<StringId, 8> kDesignLabels{kPageWnDesign1, kPageWnDesign2, kPageWnDesign3,
                                                kPageWnDesign4, kPageWnDesign5, kPageWnDesign6,
                                                kPageWnDesign7, kPageWnDesign8};
constexpr std::array<StringId, 3> kLayoutLabels{kPageWnLayout1, kPageWnLayout2, kPageWnLayout3};

// Checks the button with the given id. If no button has that id, every button is unchecked, so an
// unknown value shows as no choice at all.
void checkIn(QButtonGroup* group, int id) {
    if (QAbstractButton* button = group->button(id)) {
        button->setChecked(true);
        return;
    }
    // No button for the value: none is checked.
    const bool exclusive = group->exclusive();
    // In an exclusive QButtonGroup, a checked button cannot be unchecked with setChecked(false).
    // Exclusivity is therefore switched off for the loop and then restored.
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons())
        button->setChecked(false);
    group->setExclusive(exclusive);
}

} // namespace

PlayerWindowPageWidget::PlayerWindowPageWidget(PlayerWindowPage& page, SheetContext& context,
                                               QWidget* parent)
    : SheetPageWidget(parent), page_(page), context_(context) {
    auto* top = new QGridLayout(this);

    auto* sizeBox = new QGroupBox(qtext(kPageWnSizeGroup), this);
    auto* sizeLayout = new QVBoxLayout(sizeBox);
    sizeGroup_ = new QButtonGroup(this);
    const std::array<StringId, 4> sizes{kPageWnFull100, kPageWnFull90, kPageWnFull80,
                                        kPageWnPartial};
    // The size buttons get ids 0..3. updateEnabling compares the checked id with
    // kPartialScreenChoice.
    for (int i = 0; i < 4; ++i) {
        auto* radio = new QRadioButton(qtext(sizes[static_cast<std::size_t>(i)]), sizeBox);
        sizeGroup_->addButton(radio, i);
        sizeLayout->addWidget(radio);
    }
    top->addWidget(sizeBox, 0, 0);

    auto* partialBox = new QGroupBox(qtext(kPageWnPartialGroup), this);
    auto* partial = new QGridLayout(partialBox);
    width_ = new QLineEdit(partialBox);
    height_ = new QLineEdit(partialBox);
    addFieldRowWithHint(partial, 0, kPageWnWidth, width_, kPageWnMinWidth, partialBox);
    addFieldRowWithHint(partial, 1, kPageWnHeight, height_, kPageWnMinHeight, partialBox);
    top->addWidget(partialBox, 0, 1);

    copyrightBox_ = new QCheckBox(qtext(kPageWnCopyrightBox), this);
    copyrightText_ = new QLineEdit(this);
    copyrightText_->setAccessibleName(qtext(kPageWnCopyrightText));
    top->addWidget(copyrightBox_, 1, 0);
    top->addWidget(copyrightText_, 1, 1);

    auto* designBox = new QGroupBox(qtext(kPageWnDesignGroup), this);
    auto* design = new QGridLayout(designBox);
    designGroup_ = new QButtonGroup(this);
    for (int i = 0; i < kDesignCount; ++i) {
        auto* radio =
            new QRadioButton(qtext(kDesignLabels[static_cast<std::size_t>(i)]), designBox);
        designGroup_->addButton(radio, i);
        // Two columns of four, read down the first column first.
        design->addWidget(radio, i % 4, i < 4 ? 0 : 1, 1, i < 4 ? 1 : 2);
    }
    layoutGroup_ = new QButtonGroup(this);
    // Each layout i puts its picture in row 4 and its radio button in row 5 of column i. The
    // preview button then spans all three columns in row 6.
    for (int i = 0; i < kLayoutButtonCount; ++i) {
        auto* picture = new QLabel(designBox);
        picture->setAccessibleName(
            qs(textWith(kPageWnLayoutPicture, text(kLayoutLabels[static_cast<std::size_t>(i)]))));
        layoutPictures_[static_cast<std::size_t>(i)] = picture;
        auto* radio =
            new QRadioButton(qtext(kLayoutLabels[static_cast<std::size_t>(i)]), designBox);
        layoutGroup_->addButton(radio, i);
        design->addWidget(picture, 4, i);
        design->addWidget(radio, 5, i);
    }
    auto* previewButton = new QPushButton(qtext(kPageWnPreview), designBox);
    design->addWidget(previewButton, 6, 0, 1, 3);
    top->addWidget(designBox, 2, 0, 1, 2);

    auto* colours = new QGridLayout;
    auto* bgButton = new QPushButton(qtext(kPageWnBgColor), this);
    bgSwatch_ = new ColorSwatch(kPageWnBgSwatch, this);
    // The canvas box has no text, so its accessible name is what identifies it.
    canvasBox_ = new QCheckBox(this);
    canvasBox_->setAccessibleName(qtext(kPageWnCanvasBox));
    canvasButton_ = new QPushButton(qtext(kPageWnCanvasColor), this);
    canvasSwatch_ = new ColorSwatch(kPageWnCanvasSwatch, this);
    colours->addWidget(bgButton, 0, 1);
    colours->addWidget(bgSwatch_, 0, 2);
    colours->addWidget(canvasBox_, 1, 0);
    colours->addWidget(canvasButton_, 1, 1);
    colours->addWidget(canvasSwatch_, 1, 2);
    top->addLayout(colours, 3, 0, 1, 2);

    connect(sizeGroup_, &QButtonGroup::idClicked, this, [this] { updateEnabling(); });
    connect(copyrightBox_, &QCheckBox::toggled, this, [this] { updateEnabling(); });
    connect(canvasBox_, &QCheckBox::toggled, this, [this] { updateEnabling(); });
    // readChoices stores every control in page_, not only the design, before the pictures are
    // redrawn at 96x72 logical pixels.
    connect(designGroup_, &QButtonGroup::idClicked, this, [this] {
        readChoices();
        for (int i = 0; i < kLayoutButtonCount; ++i)
            layoutPictures_[static_cast<std::size_t>(i)]->setPixmap(
                playerLayoutPicture(i, page_.design, {96, 72}, devicePixelRatioF()));
    });
    connect(bgButton, &QPushButton::clicked, this, [this] { chooseColor(bgSwatch_); });
    connect(canvasButton_, &QPushButton::clicked, this, [this] { chooseColor(canvasSwatch_); });
    connect(previewButton, &QPushButton::clicked, this, [this] { preview(); });
}

void PlayerWindowPageWidget::open() {
    // This runs before any control is filled, so the controls show page_ as openPlayerWindowPage
    // leaves it.
    openPlayerWindowPage(page_);
    checkIn(sizeGroup_, page_.sizeChoice);
    const PlayerWindowFields fields = playerWindowFields(page_);
    width_->setText(qs(fields.width));
    height_->setText(qs(fields.height));
    copyrightBox_->setChecked(page_.copyrightOn);
    copyrightText_->setText(qs(page_.copyrightText));
    checkIn(designGroup_, page_.design);
    // The stored layout goes through checkedLayoutButton to a button id. If no button has that id,
    // all three layout buttons end up unchecked.
    checkIn(layoutGroup_, checkedLayoutButton(page_.layout));
    canvasBox_->setChecked(page_.useCanvasColor);
    bgSwatch_->setColor(page_.bgColor);
    canvasSwatch_->setColor(page_.canvasColor);
    for (int i = 0; i < kLayoutButtonCount; ++i)
        layoutPictures_[static_cast<std::size_t>(i)]->setPixmap(
            playerLayoutPicture(i, page_.design, {96, 72}, devicePixelRatioF()));
    // setChecked on the size buttons does not emit idClicked, so the enabled state of the width
    // and height fields has to be set here.
    updateEnabling();
}

void PlayerWindowPageWidget::readChoices() {
    // checkedId gives -1 for any group with no button checked.
    page_.sizeChoice = sizeGroup_->checkedId();
    page_.copyrightOn = copyrightBox_->isChecked();
    page_.copyrightText = ss(copyrightText_->text());
    page_.design = designGroup_->checkedId();
    page_.layout = layoutGroup_->checkedId(); // -1 when none is checked
    page_.useCanvasColor = canvasBox_->isChecked();
    page_.bgColor = bgSwatch_->color();
    page_.canvasColor = canvasSwatch_->color();
}

void PlayerWindowPageWidget::updateEnabling() {
    const bool partialOn = sizeGroup_->checkedId() == kPartialScreenChoice;
    width_->setEnabled(partialOn);
    height_->setEnabled(partialOn);
    copyrightText_->setEnabled(copyrightBox_->isChecked());
    canvasButton_->setEnabled(canvasBox_->isChecked());
}

bool PlayerWindowPageWidget::leave() {
    readChoices();
    // Height is listed first here, so a refusal.field of 0 focuses height_ and 1 focuses width_.
    // This is the reverse of the info page.
    if (auto refusal = leavePlayerWindowPage(page_, {ss(height_->text()), ss(width_->text())}))
        return refuse(*refusal, {height_, width_}, context_.prompter);
    // Once the sizes are accepted, the fields are rewritten from page_ so they show the values as
    // stored.
    const PlayerWindowFields fields = playerWindowFields(page_);
    width_->setText(qs(fields.width));
    height_->setText(qs(fields.height));
    return true;
}

void PlayerWindowPageWidget::chooseColor(ColorSwatch* swatch) {
    // An invalid colour means Cancel, and the swatch is then left unchanged.
    const QColor chosen = QColorDialog::getColor(toQColor(swatch->color()), this);
    if (chosen.isValid()) swatch->setColor(toColorRef(chosen));
}

void PlayerWindowPageWidget::preview() {
    readChoices(); // a field that would not pass its check does not stop the preview
    const std::optional<std::string> player = context_.app.playerPath();
    if (!player) return; // nothing starts without a player
    std::string error;
    context_.launcher.startProgram(*player, designPreviewArguments(page_), "", &error);
}

} // namespace quillet
