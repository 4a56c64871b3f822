// The dialogs of the show-editing commands: the sort dialog (203) over a plain choice, and Qt's
// own open-file dialog for images, AVI clips and sub-shows, starting in the show's folder.
#pragma once

#include "editor/doc/ShowEditing.h"

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

class QRadioButton;

namespace quillet {

// Dialog 203 "Sort Image Files": by file name or by creation date, OK / Cancel.
class SortShowDialog : public QDialog {
    Q_OBJECT
public:
    explicit SortShowDialog(ShowSortOrder order = ShowSortOrder::FileName,
                            QWidget* parent = nullptr);
    ShowSortOrder order() const;
    QRadioButton* byFileName() const { return byFileName_; }
    QRadioButton* byCreateDate() const { return byCreateDate_; }

private:
    QRadioButton* byFileName_;
    QRadioButton* byCreateDate_;
};

// The sort dialog; nullopt on Cancel.
std::optional<ShowSortOrder> askSortOrder(QWidget* parent);

// "Add image(s)": several image files of the image types; empty on Cancel.
std::vector<std::string> askImageFiles(QWidget* parent, const std::string& folder);
// "Add AVI video(s)": several AVI files; empty on Cancel.
std::vector<std::string> askClipFiles(QWidget* parent, const std::string& folder);
// "Add a sub show": one show file; nullopt on Cancel.
std::optional<std::string> askSubShowFile(QWidget* parent, const std::string& folder);

} // namespace quillet
