/*
 * Edits one show entry's image properties (info text, a break marker, and a sound file with class
 * A or B) beside a preview of the image. readControls copies the controls into data_, and
 * writeControls copies data_ back. Every sound check, browse and OK therefore reads first, lets
 * SoundCheck and the prompter act on data_, and then refreshes the controls. OK turns data_ into
 * the entry through imagePropertiesOk. editImageProperties opens the dialog for one index of a
 * document and passes the result to takeEditedEntry.
 */
#include "editor/gui/showedit/ImagePropertiesDialog.h"

#include "editor/doc/CQuilletDoc.h"
#include "editor/doc/ShowEditing.h"
#include "editor/gui/common/QtText.h"
#include "editor/res/Strings.h"
#include "editor/views/pictures/CPictureHolder.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quillet {
namespace {

// Both sides of the square preview, and also the size at which the picture is loaded.
constexpr int kPreviewSide = 170;
const QColor kPreviewGrey(176, 176, 176);

} // namespace

ImagePropertiesDialog::ImagePropertiesDialog(ImagePropertiesData data, CShowItem entry,
                                             platform::Prompter& prompter,
                                             ImagePropertiesHooks hooks, QWidget* parent)
    : QDialog(parent), data_(std::move(data)), entry_(std::move(entry)), prompter_(prompter),
      hooks_(std::move(hooks)) {
    setWindowTitle(qtext(kImagePropertiesCaption));
    setObjectName(QStringLiteral("ImagePropertiesDialog"));

    name_ = new QLabel(this);
    name_->setAccessibleName(qtext(kImagePropertiesImageName));
    name_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    preview_ = new QLabel(this);
    preview_->setFixedSize(kPreviewSide, kPreviewSide);
    preview_->setAccessibleName(qtext(kImagePropertiesPreview));

    auto* infoGroup = new QGroupBox(qtext(kImagePropertiesInfoGroup), this);
    info_ = new QPlainTextEdit(infoGroup);
    info_->setAccessibleName(qtext(kImagePropertiesInfoGroup));
    info_->setTabChangesFocus(true);
    breakMarker_ = new QCheckBox(qtext(kImagePropertiesBreakMarker), infoGroup);
    auto* infoLayout = new QVBoxLayout(infoGroup);
    infoLayout->addWidget(info_);
    infoLayout->addWidget(breakMarker_);

    auto* soundGroup = new QGroupBox(qtext(kImagePropertiesSoundGroup), this);
    sound_ = new QLineEdit(soundGroup);
    sound_->setAccessibleName(qtext(kImagePropertiesSoundGroup));
    // Filtered so that leaving the sound edit runs the sound check.
    sound_->installEventFilter(this);
    browse_ = new QPushButton(qtext(kImagePropertiesBrowse), soundGroup);
    classA_ = new QRadioButton(qtext(kImagePropertiesClassA), soundGroup);
    classB_ = new QRadioButton(qtext(kImagePropertiesClassB), soundGroup);
    // Ids 0 and 1 match the values readControls stores in data_.soundClass.
    classGroup_ = new QButtonGroup(this);
    classGroup_->addButton(classA_, 0);
    classGroup_->addButton(classB_, 1);
    auto* soundLine = new QHBoxLayout;
    soundLine->addWidget(sound_, 1);
    soundLine->addWidget(browse_);
    auto* soundLayout = new QVBoxLayout(soundGroup);
    soundLayout->addLayout(soundLine);
    soundLayout->addWidget(classA_);
    soundLayout->addWidget(classB_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* help = buttons->addButton(qtext(kImagePropertiesHelp), QDialogButtonBox::HelpRole);

    auto* top = new QHBoxLayout;
    top->addWidget(preview_, 0, Qt::AlignTop);
    auto* fields = new QVBoxLayout;
    fields->addWidget(infoGroup, 1);
    fields->addWidget(soundGroup);
    top->addLayout(fields, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(name_);
    layout->addLayout(top, 1);
    layout->addWidget(buttons);

    // Connected to the override, so OK reads the controls, runs the check and stores the entry
    // before the dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &ImagePropertiesDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ImagePropertiesDialog::reject);
    connect(browse_, &QPushButton::clicked, this, &ImagePropertiesDialog::browse);
    connect(help, &QPushButton::clicked, this, [this] {
        if (hooks_.openHelp) hooks_.openHelp(kImagePropertiesHelpPage);
    });

    // Fills the controls before any check can read them back.
    writeControls();
    showPreview();
    resize(640, 360);
}

void ImagePropertiesDialog::readControls() {
    data_.infoText = ss(info_->toPlainText());
    data_.sound = ss(sound_->text());
    data_.soundClass = classB_->isChecked() ? 1 : 0;
    data_.breakMarker = breakMarker_->isChecked();
}

void ImagePropertiesDialog::writeControls() {
    name_->setText(qs(data_.name));
    // Replaced only when the text differs, because setPlainText clears the edit's undo history and
    // cursor, even after a check that left the text unchanged.
    if (info_->toPlainText() != qs(data_.infoText)) info_->setPlainText(qs(data_.infoText));
    sound_->setText(qs(data_.sound));
    (data_.soundClass == 1 ? classB_ : classA_)->setChecked(true);
    breakMarker_->setChecked(data_.breakMarker);
}

void ImagePropertiesDialog::checkSound(SoundCheckTrigger trigger) {
    readControls();
    // The controls are refreshed only when run reports true.
    if (check_.run(data_, prompter_, trigger)) writeControls();
}

bool ImagePropertiesDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sound_ && event->type() == QEvent::FocusOut)
        checkSound(SoundCheckTrigger::FocusLost);
    return QDialog::eventFilter(watched, event);
}

void ImagePropertiesDialog::browse() {
    readControls();
    // start goes only to the hook; Qt's own dialog opens on the project folder.
    const std::string start = soundBrowseStart(data_.projectFolder);
    std::optional<std::string> chosen;
    if (hooks_.chooseSound) {
        chosen = hooks_.chooseSound(start);
    } else {
        const QString file = QFileDialog::getOpenFileName(this, qtext(kImagePropertiesSoundGroup),
                                                          qs(data_.projectFolder),
                                                          qtext(kImagePropertiesSoundFilter));
        if (!file.isEmpty()) chosen = ss(file);
    }
    // Cancel leaves the controls as they were.
    if (!chosen) return;
    data_.sound = *chosen;
    // The chosen path goes into the edit first, because checkSound reads the controls back before
    // checking.
    writeControls();
    checkSound(SoundCheckTrigger::AfterBrowse);
}

void ImagePropertiesDialog::accept() {
    readControls();
    // The check may prompt; the entry it returns replaces entry_, which the caller reads through
    // entry() after exec.
    entry_ = imagePropertiesOk(data_, check_, prompter_, entry_);
    // The check may have changed data_, so the controls are refreshed before the dialog closes.
    writeControls();
    QDialog::accept();
}

void ImagePropertiesDialog::showPreview() {
    QPixmap square(kPreviewSide, kPreviewSide);
    square.fill(kPreviewGrey);
    CPictureHolder holder;
    holder.setPassword(data_.password);
    const Size side{kPreviewSide, kPreviewSide};
    // The load callback asks for 170 x 170 whatever the picture's own size; an empty path or a
    // failed load leaves the plain grey square.
    if (!data_.imagePath.empty() && holder.load(data_.imagePath, [](platform::PixelSize) {
            return platform::PixelSize{kPreviewSide, kPreviewSide};
        })) {
        // The rectangle drawFitted returns is the size pictureAt renders and the corner the image
        // is painted at.
        const Rect at = holder.drawFitted({0, 0, side.width, side.height});
        const platform::RgbaImage picture = holder.pictureAt({at.width(), at.height()});
        if (!picture.empty()) {
            // Wraps the RGBA bytes without copying, four bytes per pixel per row; picture stays in
            // scope until painting ends.
            const QImage image(picture.data(), picture.width(), picture.height(),
                               picture.width() * 4, QImage::Format_RGBA8888);
            QPainter painter(&square);
            painter.drawImage(QPoint(at.left, at.top), image);
        }
    }
    preview_->setPixmap(square);
}

bool editImageProperties(QWidget* parent, CQuilletDoc& doc, std::size_t index,
                         platform::Prompter& prompter, const ImagePropertiesHooks& hooks) {
    const CShowItem* entry = doc.show().showList().at(index);
    const CThumbItem* item = doc.showThumbs().item(index);
    // Only an image item at an index with both a show entry and a thumb opens the dialog; anything
    // else returns false with nothing changed.
    if (!entry || !item || item->kind() != ThumbKind::Image) return false;
    ImagePropertiesDialog dialog(openImageProperties(*entry, item->path, doc.show().showFolder(),
                                                     doc.showThumbs().password()),
                                 *entry, prompter, hooks, parent);
    // Cancel leaves the show unchanged.
    if (dialog.exec() != QDialog::Accepted) return false;
    return takeEditedEntry(doc, index, dialog.entry());
}

} // namespace quillet
