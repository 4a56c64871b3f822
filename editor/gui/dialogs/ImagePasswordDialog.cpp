/*
 * Shows a modal dialog with one masked line edit, labelled with the text ImagePasswordData
 * provides, and OK and Cancel. On OK the typed text goes into that data, is passed to
 * imagePasswordOk, and is returned as it stands after that call.
 */
#include "editor/gui/dialogs/ImagePasswordDialog.h"

#include "editor/gui/common/FormRows.h"
#include "editor/gui/common/QtText.h"
#include "editor/res/Strings.h"
#include "editor/scrambler/ScramblerDialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace quillet {

std::optional<std::string> askImagePassword(QWidget* parent) {
    ImagePasswordData data;
    QDialog dialog(parent);
    dialog.setWindowTitle(qtext(kPasswordCaption));
    auto* edit = new QLineEdit(&dialog);
    edit->setEchoMode(QLineEdit::Password);
    auto* label = buddyLabel(qs(data.label), edit, &dialog);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QFormLayout(&dialog);
    layout->addRow(label, edit);
    layout->addRow(buttons);
    // Cancel, Escape or closing the window returns nullopt before the text is read or
    // imagePasswordOk is called.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    data.password = ss(edit->text());
    imagePasswordOk(data);
    return data.password;
}

} // namespace quillet
