// STUB (see SaveShowDialog.h): Qt's file dialog at the proposed name; ".ini" is added when the
// name has no such extension in any case.
#include "editor/gui/settings/SaveShowDialog.h"

#include "editor/app/CQuilletApp.h"
#include "platform/text/Paths.h"

#include <QFileDialog>

namespace quillet {

std::optional<SaveAsChoice> askSaveShow(QWidget* parent, CQuilletApp& app,
                                        const std::string& folder) {
    const std::string proposed =
        platform::joinPath(folder, app.lastRecentShow(folder).proposedName + ".ini");
    QFileDialog dialog(parent, QStringLiteral("Save Picture Show"),
                       QString::fromStdString(proposed),
                       QStringLiteral("SlideShow (*.ini *.INI *.Ini)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    std::string path = dialog.selectedFiles().front().toStdString();
    if (!QString::fromStdString(path).endsWith(QStringLiteral(".ini"), Qt::CaseInsensitive))
        path += ".ini";
    return SaveAsChoice{path, false, false};
}

} // namespace quillet
