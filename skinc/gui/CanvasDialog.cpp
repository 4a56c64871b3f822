/*
 * Edits the canvas's distances from the window edges, typed into four fields or picked in two
 * corner steps. It also defines the helpers AreaDialog shares for picks. unpickedRect marks every
 * value as untouched, a pick rule fills some values, and showPickedRect copies only the touched
 * values into the edits. accept validates all four fields against the canvas ranges before
 * closing.
 */
#include "skinc/gui/CanvasDialog.h"

#include "skinc/dialogs/HelpPages.h"
#include "skinc/gui/Pictures.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QPushButton>

#include <climits>

namespace tessel::gui {

SkinRect unpickedRect() {
    // INT_MIN serves as the "untouched" marker, which showPickedRect checks for.
    return {INT_MIN, INT_MIN, INT_MIN, INT_MIN};
}

void showPickedRect(const SkinRect& picked, QLineEdit* x1, QLineEdit* y1, QLineEdit* x2,
                    QLineEdit* y2) {
    const std::pair<int, QLineEdit*> fields[] = {
        {picked.x1, x1}, {picked.y1, y1}, {picked.x2, x2}, {picked.y2, y2}};
    for (const auto& [value, edit] : fields)
        if (value != INT_MIN) edit->setText(QString::number(value));
}

CanvasDialog::CanvasDialog(CanvasData data, const DialogContext& context, QWidget* parent)
    : QDialog(parent), data_(data), context_(context) {
    setWindowTitle(uiText(kElementCanvas));
    x1_ = numberEdit(data_.distances.x1, this);
    y1_ = numberEdit(data_.distances.y1, this);
    x2_ = numberEdit(data_.distances.x2, this);
    y2_ = numberEdit(data_.distances.y2, this);
    auto* grid = new QGridLayout;
    const std::pair<QString, QLineEdit*> rows[] = {
        {uiText(kCanvasX1), x1_},
        {uiText(kCanvasY1), y1_},
        {uiText(kCanvasX2), x2_},
        {uiText(kCanvasY2), y2_},
    };
    int row = 0;
    for (const auto& [label, edit] : rows) {
        grid->addWidget(buddyLabel(label, edit, this), row, 0);
        grid->addWidget(edit, row, 1);
        // A unit label follows each field in a third column.
        grid->addWidget(new QLabel(uiText(kLabelPixel), this), row, 2);
        ++row;
    }
    auto* leftTop = new QPushButton(uiText(kLabelLeftTopPosition), this);
    auto* rightBottom = new QPushButton(uiText(kLabelRightBottomPosition), this);
    auto* picks = new QHBoxLayout;
    picks->addWidget(leftTop);
    picks->addWidget(rightBottom);
    picks->addStretch();

    auto* top = new QHBoxLayout;
    auto* texts = new QVBoxLayout;
    texts->addWidget(new QLabel(uiText(kDefineCanvas), this));
    texts->addWidget(wrappedText(uiText(kCanvasExplanation), this));
    top->addLayout(texts, 1);
    top->addWidget(pictureLabel(samplePicture(Sample::Canvas), uiText(kCanvasSample),
                                uiText(kCanvasMarked), this));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grid);
    layout->addLayout(picks);
    layout->addWidget(okCancelHelp(this, help::kCanvasPage, context));
    connect(leftTop, &QPushButton::clicked, this, [this] { pick(false); });
    connect(rightBottom, &QPushButton::clicked, this, [this] { pick(true); });
}

void CanvasDialog::pick(bool rightBottom) {
    const auto point = runPositionPicker(this, context_);
    if (!point) return;
    // A pick never writes data_ directly. The result only reaches data_ through the fields when
    // accept reads them.
    CanvasData picked{unpickedRect()};
    if (rightBottom)
        pickCanvasRightBottom(picked, *point);
    else
        pickCanvasLeftTop(picked, *point);
    showPickedRect(picked.distances, x1_, y1_, x2_, y2_);
}

void CanvasDialog::accept() {
    SkinRect& d = data_.distances;
    // The canvas uses its own ranges, kCanvasXRange and kCanvasYRange, rather than the
    // kXRange/kYRange used for positions.
    if (readNumberFields({{x1_, kCanvasXRange, &d.x1},
                          {y1_, kCanvasYRange, &d.y1},
                          {x2_, kCanvasXRange, &d.x2},
                          {y2_, kCanvasYRange, &d.y2}},
                         context_.prompter))
        QDialog::accept();
}

} // namespace tessel::gui
