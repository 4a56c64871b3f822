// Dialog 167 "Create Show": a new show from the current folder or from another folder, chosen
// with the folder chooser.
#pragma once

#include "editor/doc/CQuilletDoc.h"

#include <QDialog>

#include <optional>
#include <string>

class QRadioButton;

namespace quillet {

class NewShowDialog : public QDialog {
    Q_OBJECT
public:
    explicit NewShowDialog(QWidget* parent = nullptr);
    bool anotherFolder() const;

private:
    QRadioButton* currentFolder_;
    QRadioButton* anotherFolder_;
};

// The dialog, then for another folder the folder chooser at the image folder; nullopt on Cancel
// in either.
std::optional<NewShowRequest> askNewShow(QWidget* parent, const std::string& imageFolder);

} // namespace quillet
