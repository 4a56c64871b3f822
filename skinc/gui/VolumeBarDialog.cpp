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
    setWindowTitle(tr("Volume Control Bar"));
    auto* sample = new QSlider(Qt::Horizontal, this);
    sample->setRange(0, 100);
    sample->setValue(60);
    sample->setAccessibleName(tr("Sample volume control"));

    auto* position = new QGroupBox(tr("Position"), this);
    auto* positionRow = new QHBoxLayout(position);
    x_ = numberEdit(data_.left, position);
    y_ = numberEdit(data_.top, position);
    auto* pick = new QPushButton(tr("Left Top Position..."), position);
    positionRow->addWidget(buddyLabel(tr("x:"), x_, position));
    positionRow->addWidget(x_);
    positionRow->addWidget(buddyLabel(tr("y:"), y_, position));
    positionRow->addWidget(y_);
    positionRow->addWidget(pick);
    positionRow->addStretch();

    auto* images = new QGroupBox(tr("Image Files"), this);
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
        {background_, tr("Volume control bar background  (Bmp, 50 x 10 Pixel ... 150 x 50 Pixel"),
         tr("Browse for the volume control bar background"), QImage(), false},
        {slide_, tr("Volume control slide bar (Bmp, 5 x 10 Pixel ... 50 x 50 Pixel)"),
         tr("Browse for the volume control slide bar"), QImage(), true},
    };
    int row = 0;
    for (const auto& r : rows) {
        r.edit->setReadOnly(true);
        r.edit->setMinimumWidth(320);
        auto* browse = new QPushButton(tr("Browse..."), images);
        browse->setAccessibleName(r.browseName);
        grid->addWidget(buddyLabel(r.label, r.edit, images), row * 2, 0, 1, 2);
        grid->addWidget(r.edit, row * 2 + 1, 0);
        grid->addWidget(browse, row * 2 + 1, 1);
        connect(browse, &QPushButton::clicked, this,
                [this, slide = r.slide] { this->browse(slide); });
        ++row;
    }
    grid->addWidget(pictureLabel(builtinVolumeBar(), tr("Volume control bar sample"),
                                 tr("A volume control bar background with its slide bar"), images),
                    0, 2, 4, 1, Qt::AlignCenter);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Define volume control bar"), this));
    layout->addWidget(sample);
    layout->addWidget(position);
    layout->addWidget(images);
    layout->addWidget(wrappedText(
        tr("Please note: The background of the volume control bar and the volume slide bar "
           "must be the same height."),
        this));
    layout->addWidget(okCancelHelp(this, help::kVolumeBarPage, context));
    connect(pick, &QPushButton::clicked, this, [this] {
        if (const auto point = runPositionPicker(this, context_)) {
            x_->setText(QString::number(point->x));
            y_->setText(QString::number(point->y));
        }
    });
}

void VolumeBarDialog::browse(bool slide) {
    const ImageRole role = slide ? ImageRole::VolumeBarSlide : ImageRole::VolumeBarBackground;
    std::string& field = slide ? data_.slide : data_.background;
    const std::string chosen = chooseImageFile(this, role, field);
    if (!chosen.empty() && chooseImage(role, field, chosen, context_.prompter))
        (slide ? slide_ : background_)->setText(qs(field));
}

void VolumeBarDialog::accept() {
    if (readNumberFields({{x_, kXRange, &data_.left}, {y_, kYRange, &data_.top}},
                         context_.prompter))
        QDialog::accept();
}

} // namespace tessel::gui
