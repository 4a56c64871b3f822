/*
 * The position picker. A canvas draws the background with the forbidden bands hatched and turns
 * each mouse position into an optional skin point through pickPosition. The dialog shows that
 * point while the mouse hovers and stores it on a left click. The caller reads chosenPoint after
 * the dialog is accepted; it holds the last click, and is empty when that click fell in a band or
 * nothing was clicked.
 */
#include "skinc/gui/PositionPickerDialog.h"

#include "skinc/dialogs/HelpPages.h"
#include "skinc/gui/Pictures.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>

namespace tessel::gui {

using namespace picker;

PickerCanvas::PickerCanvas(const std::string& backgroundFile, QWidget* parent) : QWidget(parent) {
    // Only a background of exactly the window's size shows; anything else would mislead.
    picture_ = loadPicture(backgroundFile);
    // A failed load gives a null image whose size never matches, so the built-in background is
    // used then too.
    if (picture_.size() != QSize(kWidth, kHeight)) picture_ = builtinBackground();
    // The widget is the picture plus a margin of kPictureLeft and kPictureTop on each side, so the
    // widget coordinates passed to pickPosition are the ones it expects.
    setFixedSize(sizeHint());
    setMouseTracking(true);
    // StrongFocus lets the picture take focus by Tab as well as by a click.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(uiText(kPickerPicture));
    setAccessibleDescription(uiText(kPickerPictureDescription));
}

QSize PickerCanvas::sizeHint() const {
    return {kPictureLeft * 2 + kWidth, kPictureTop * 2 + kHeight};
}

void PickerCanvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(kPictureLeft, kPictureTop, picture_);
    const QColor red(0xFF, 0, 0);
    const QBrush hatch(red, Qt::BDiagPattern);
    const int bottom = kPictureTop + kHeight;
    const int right = kPictureLeft + kWidth;
    // A QRect built from two corners includes both of them. The hatch therefore runs from one
    // pixel right of the left line to kBandLineRight - 2, leaving the band's edge lines unhatched.
    p.fillRect(
        QRect(QPoint(kBandLineLeft + 1, kPictureTop), QPoint(kBandLineRight - 2, bottom - 1)),
        hatch);
    p.fillRect(
        QRect(QPoint(kPictureLeft, kBandLineTop + 1), QPoint(right - 1, kBandLineBottom - 2)),
        hatch);
    p.setPen(red);
    p.drawLine(kBandLineLeft, kPictureTop, kBandLineLeft, bottom - 1);
    // kBandLineRight and kBandLineBottom are exclusive ends, so their lines are drawn one pixel
    // inside.
    p.drawLine(kBandLineRight - 1, kPictureTop, kBandLineRight - 1, bottom - 1);
    p.drawLine(kPictureLeft, kBandLineTop, right - 1, kBandLineTop);
    p.drawLine(kPictureLeft, kBandLineBottom - 1, right - 1, kBandLineBottom - 1);
}

void PickerCanvas::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const auto point = pickPosition(at.x(), at.y());
    // The cursor shows whether a click at this spot would give a point.
    setCursor(point ? Qt::CrossCursor : Qt::ForbiddenCursor);
    emit hovered(point);
}

void PickerCanvas::mousePressEvent(QMouseEvent* event) {
    // Only the left button picks. A click in a band emits an empty optional, which clears the
    // chosen point.
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    emit clicked(pickPosition(at.x(), at.y()));
}

PositionPickerDialog::PositionPickerDialog(const DialogContext& context, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(uiText(kPickerTitle));
    auto* canvas = new PickerCanvas(context.backgroundFile, this);
    position_ = new QLabel(uiText(kPositionNotAllowed), this);
    position_->setMinimumWidth(160);
    // "----" stays shown until a point is chosen.
    x_ = new QLineEdit(QStringLiteral("----"), this);
    y_ = new QLineEdit(QStringLiteral("----"), this);
    for (QLineEdit* edit : {x_, y_}) {
        edit->setReadOnly(true);
        edit->setMaximumWidth(70);
    }
    auto* fields = new QHBoxLayout;
    fields->addWidget(new QLabel(uiText(kClickOnPosition), this));
    fields->addStretch();
    fields->addWidget(buddyLabel(uiText(kLabelPositionColon), position_, this));
    fields->addWidget(position_);
    fields->addWidget(buddyLabel(uiText(kLabelX), x_, this));
    fields->addWidget(x_);
    fields->addWidget(buddyLabel(uiText(kLabelY), y_, this));
    fields->addWidget(y_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(canvas);
    layout->addLayout(fields);
    layout->addWidget(okCancelHelp(this, help::kPickerPage, context));
    connect(canvas, &PickerCanvas::hovered, this, [this](const std::optional<SkinPoint>& point) {
        // Hovering only updates the label; the fields and chosen_ change only on a click.
        position_->setText(qs(positionText(point)));
    });
    connect(canvas, &PickerCanvas::clicked, this, &PositionPickerDialog::choose);
}

void PositionPickerDialog::choose(const std::optional<SkinPoint>& point) {
    // Even an empty point is stored, so a click in a band clears an earlier choice, and the fields
    // show whatever pickedFieldText gives for no point.
    chosen_ = point;
    x_->setText(qs(pickedFieldText(point, true)));
    y_->setText(qs(pickedFieldText(point, false)));
    position_->setText(qs(positionText(point)));
}

} // namespace tessel::gui
