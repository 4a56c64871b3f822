/*
 * Builds the volume-bar dialog over a copy of VolumeBarData: position fields with a picker, two
 * read-only image paths each with a browse button, and a built-in sample picture. An image path is
 * written into data_ as soon as browse() accepts an image. The position fields are read back into
 * data_.left and data_.top only in accept(), which keeps the dialog open while they fail. context_
 * is a reference, so the DialogContext passed in must outlive the dialog.
 */
#include "skinc/gui/VolumeBarDialog.h"

#include "skinc/dialogs/HelpPages.h"
#include "skinc/gui/Pictures.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QSlider>

namespace tessel::gui {

VolumeBarDialog::VolumeBarDialog(VolumeBarData data, const DialogContext& context, QWidget* parent)
    : QDialog(parent), data_(std::move(data)), context_(context) {
    setWindowTitle(uiText(kVolumeBarTitle));
    // The slider is only a sample of a volume control. Its value is never read or stored.
    auto* sample = new QSlider(Qt::Horizontal, this);
    sample->setRange(0, 100);
    sample->setValue(60);
    sample->setAccessibleName(uiText(kSampleVolumeControl));

    // The picker fills the x and y fields. They are kept in x_ and y_ so that accept() can read
    // them.
    const PositionFields position =
        positionWithPicker(this, uiText(kLabelPosition), uiText(kLabelLeftTopPosition), data_.left,
                           data_.top, context);
    x_ = position.x;
    y_ = position.y;

    auto* images = new QGroupBox(uiText(kImageFilesGroup), this);
    auto* grid = new QGridLayout(images);
    background_ = new QLineEdit(qs(data_.background), images);
    slide_ = new QLineEdit(qs(data_.slide), images);
    const struct {
        QLineEdit* edit;
        QString label;
        QString browseName;
        QImage picture;
        bool slide;
    } rows[] = {
        {background_, uiText(kVolumeBackgroundLabel), uiText(kBrowseVolumeBackground), QImage(),
         false},
        {slide_, uiText(kVolumeSlideLabel), uiText(kBrowseVolumeSlide), QImage(), true},
    };
    int row = 0;
    for (const auto& r : rows) {
        r.edit->setReadOnly(true);
        r.edit->setMinimumWidth(320);
        auto* browse = new QPushButton(uiText(kLabelBrowse), images);
        browse->setAccessibleName(r.browseName);
        grid->addWidget(buddyLabel(r.label, r.edit, images), row * 2, 0, 1, 2);
        grid->addWidget(r.edit, row * 2 + 1, 0);
        grid->addWidget(browse, row * 2 + 1, 1);
        // Each row's lambda captures its own slide flag, so both browse buttons share browse(),
        // which picks the field and the image role from that flag.
        connect(browse, &QPushButton::clicked, this,
                [this, slide = r.slide] { this->browse(slide); });
        ++row;
    }
    // The sample spans rows 0 to 3 in column 2, covering both label and edit row pairs (rows row*2
    // and row*2+1 for rows 0 and 1).
    grid->addWidget(pictureLabel(builtinVolumeBar(), uiText(kVolumeBarSample),
                                 uiText(kVolumeBarSampleDescription), images),
                    0, 2, 4, 1, Qt::AlignCenter);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(uiText(kDefineVolumeBar), this));
    layout->addWidget(sample);
    layout->addWidget(position.group);
    layout->addWidget(images);
    layout->addWidget(wrappedText(uiText(kVolumeBarHeightNote), this));
    layout->addWidget(okCancelHelp(this, help::kVolumeBarPage, context));
}

void VolumeBarDialog::browse(bool slide) {
    const ImageRole role = slide ? ImageRole::VolumeBarSlide : ImageRole::VolumeBarBackground;
    std::string& field = slide ? data_.slide : data_.background;
    const std::string chosen = chooseImageFile(this, role, field);
    // An empty choice skips chooseImage(). The edit is updated only when chooseImage() reports
    // success, and it shows field as chooseImage() left it, not chosen itself.
    if (!chosen.empty() && chooseImage(role, field, chosen, context_.prompter))
        (slide ? slide_ : background_)->setText(qs(field));
}

void VolumeBarDialog::accept() {
    // Each field is checked against its range and written into data_ through the pointer. The
    // dialog closes only when all of them pass, and otherwise it stays open.
    if (readNumberFields({{x_, kXRange, &data_.left}, {y_, kYRange, &data_.top}},
                         context_.prompter))
        QDialog::accept();
}

} // namespace tessel::gui
