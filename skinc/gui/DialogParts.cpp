/*
 * Shared building blocks for the element dialogs. It provides string conversion, labelled number
 * fields, validated reading of those fields, the OK/Cancel/Help box, the modal position picker, a
 * picker-backed position group, and the image file chooser and preview. Dialogs build their
 * widgets with these helpers, call runPositionPicker or positionWithPicker to fill fields, and
 * call readNumberFields in accept before closing.
 */
#include "skinc/gui/DialogParts.h"

#include "skinc/gui/Pictures.h"
#include "skinc/gui/PositionPickerDialog.h"

#include "platform/text/Paths.h"

#include <QDialog>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QPushButton>

namespace tessel::gui {

QString uiTextWith(StringId id, const QString& argument) {
    return qs(textWith(id, ss(argument)));
}

QString titleInSentence(const QString& title) {
    // Builds whose language code is 'G' keep the title's capitals; every other language lowercases
    // it so it can sit mid-sentence.
    return buildLanguage() == 'G' ? title : title.toLower();
}

QLineEdit* numberEdit(int value, QWidget* parent) {
    auto* edit = new QLineEdit(QString::number(value), parent);
    edit->setMaximumWidth(80);
    return edit;
}

QLabel* buddyLabel(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // The buddy receives focus when the label's mnemonic is used.
    label->setBuddy(buddy);
    return label;
}

QLabel* wrappedText(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

QLabel* pictureLabel(const QImage& image, const QString& name, const QString& description,
                     QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(QPixmap::fromImage(image));
    label->setAccessibleName(name);
    label->setAccessibleDescription(description);
    return label;
}

bool readNumberFields(std::initializer_list<NumberField> fields, platform::Prompter& prompter) {
    for (const NumberField& field : fields) {
        // Fields are read in list order. A field is written only after it reads successfully, so
        // earlier targets are already updated when a later one fails.
        const FieldRead read = readIntField(ss(field.edit->text()), field.range);
        if (!read.value) {
            // The first bad field is reported, focused and fully selected so the user can retype
            // it. Later fields are not read.
            prompter.showMessage(read.message, platform::MessageKind::Warning);
            field.edit->setFocus();
            field.edit->selectAll();
            return false;
        }
        *field.target = *read.value;
    }
    return true;
}

QDialogButtonBox* okCancelHelp(QDialog* dialog, std::string_view helpPage,
                               const DialogContext& context) {
    auto* box = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, dialog);
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QObject::connect(box, &QDialogButtonBox::helpRequested, dialog,
                     [open = context.openHelp, page = std::string(helpPage)] {
                         // An empty openHelp makes the Help button do nothing.
                         if (open) open(page);
                     });
    return box;
}

std::optional<SkinPoint> runPositionPicker(QWidget* parent, const DialogContext& context) {
    // The picker is modal, and exec returns only after it closes.
    PositionPickerDialog picker(context, parent);
    if (picker.exec() != QDialog::Accepted) return std::nullopt;
    // This can still be nullopt when the picker was accepted without an allowed point.
    return picker.chosenPoint();
}

PositionFields positionWithPicker(QDialog* dialog, const QString& title, const QString& pickLabel,
                                  int x, int y, const DialogContext& context) {
    auto* group = new QGroupBox(title, dialog);
    auto* row = new QHBoxLayout(group);
    // The edits belong to the group, which the caller adds to its layout.
    const PositionFields fields{group, numberEdit(x, group), numberEdit(y, group)};
    auto* pick = new QPushButton(pickLabel, group);
    row->addWidget(buddyLabel(uiText(kLabelX), fields.x, group));
    row->addWidget(fields.x);
    row->addWidget(buddyLabel(uiText(kLabelY), fields.y, group));
    row->addWidget(fields.y);
    row->addWidget(pick);
    row->addStretch();
    // context is captured by reference, so it must outlive the dialog. The fields are captured as
    // a copy of their pointers.
    QObject::connect(pick, &QPushButton::clicked, dialog, [dialog, &context, fields] {
        if (const auto point = runPositionPicker(dialog, context)) {
            fields.x->setText(QString::number(point->x));
            fields.y->setText(QString::number(point->y));
        }
    });
    return fields;
}

std::unique_ptr<QFileDialog> makeImageFileDialog(QWidget* parent, ImageRole role,
                                                 const std::string& current) {
    // Qt's own dialog: its filters match extensions without regard to case (a desktop's native
    // dialog may not), so BACK.BMP is offered like back.bmp.
    auto dialog =
        std::make_unique<QFileDialog>(parent, uiText(kFileDialogOpen),
                                      qs(platform::folderPart(current)), qs(imageFileFilter(role)));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // Only an existing file can be chosen.
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    return dialog;
}

std::string chooseImageFile(QWidget* parent, ImageRole role, const std::string& current) {
    const auto dialog = makeImageFileDialog(parent, role, current);
    // An empty string means the user cancelled or nothing was selected, and callers treat it as
    // "no change".
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return {};
    return ss(dialog->selectedFiles().first());
}

void showPreview(QLabel* preview, const std::string& path, int boxWidth, int boxHeight) {
    QImage image = loadPicture(path);
    if (image.isNull())
        image = placeholderPicture(std::min(boxWidth, 24), std::min(boxHeight, 24));
    else if (image.width() > boxWidth || image.height() > boxHeight)
        image = image.scaled(boxWidth, boxHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    preview->setPixmap(QPixmap::fromImage(image));
}

} // namespace tessel::gui
