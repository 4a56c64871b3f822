/*
 * Builds the modal dialogs that the show-editing commands open and turns their results into plain
 * values. The sort dialog yields an order, or nullopt on Cancel. The three file pickers share one
 * QFileDialog setup that returns the chosen paths as std::string, empty on Cancel. Each picker's
 * caption is its menu text with the trailing dots removed, and its name filters come from a filter
 * string split by fileDialogFilters.
 */
#include "editor/gui/showedit/ShowEditDialogs.h"

#include "editor/files/ImageTypes.h"
#include "editor/gui/common/QtText.h"
#include "editor/res/Strings.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quillet {
namespace {

// A menu text as a window caption: without the dots that say a dialog follows.
QString captionOf(StringId menuText) {
    // Trailing dots come off one at a time, so a text ending in "..." loses all three, and a text
    // made only of dots becomes empty.
    QString caption = qs(text(menuText));
    while (caption.endsWith(QLatin1Char('.')))
        caption.chop(1);
    return caption;
}

// Qt's own dialog (the desktop's native one is not reachable through the accessibility tree
// under every session); its filters match the extensions in any case.
std::vector<std::string> askFiles(QWidget* parent, StringId caption, const std::string& folder,
                                  StringId filter, QFileDialog::FileMode mode) {
    QFileDialog dialog(parent, captionOf(caption), qs(folder));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The mode decides how many files may be picked: ExistingFiles allows several and ExistingFile
    // allows one. Both accept only files that already exist.
    dialog.setFileMode(mode);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    QStringList filters;
    for (const std::string& f : fileDialogFilters(text(filter)))
        filters << qs(f);
    dialog.setNameFilters(filters);
    std::vector<std::string> files;
    // Cancel, or closing the window, gives an empty list, which every caller reads as nothing
    // chosen.
    if (dialog.exec() != QDialog::Accepted) return files;
    for (const QString& file : dialog.selectedFiles())
        files.push_back(ss(file));
    return files;
}

} // namespace

SortShowDialog::SortShowDialog(ShowSortOrder order, QWidget* parent) : QDialog(parent) {
    setWindowTitle(qtext(kSortDialogCaption));
    auto* group = new QGroupBox(qtext(kSortDialogOrder), this);
    byFileName_ = new QRadioButton(qtext(kSortByFileName), group);
    byCreateDate_ = new QRadioButton(qtext(kSortByCreateDate), group);
    (order == ShowSortOrder::CreationDate ? byCreateDate_ : byFileName_)->setChecked(true);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(byFileName_);
    groupLayout->addWidget(byCreateDate_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // OK and Cancel end exec() with Accepted or Rejected, which askSortOrder tests.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

ShowSortOrder SortShowDialog::order() const {
    // The radio state is read after exec() has returned, and anything other than the date button
    // counts as file name.
    return byCreateDate_->isChecked() ? ShowSortOrder::CreationDate : ShowSortOrder::FileName;
}

std::optional<ShowSortOrder> askSortOrder(QWidget* parent) {
    // The dialog always opens with file name checked, whatever order the show used before.
    SortShowDialog dialog(ShowSortOrder::FileName, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.order();
}

std::vector<std::string> askImageFiles(QWidget* parent, const std::string& folder) {
    return askFiles(parent, kGridMenuAddImages, folder, kImageFilterAll,
                    QFileDialog::ExistingFiles);
}

std::vector<std::string> askClipFiles(QWidget* parent, const std::string& folder) {
    return askFiles(parent, kGridMenuAddClips, folder, kClipFileFilter, QFileDialog::ExistingFiles);
}

std::optional<std::string> askSubShowFile(QWidget* parent, const std::string& folder) {
    const std::vector<std::string> files = askFiles(parent, kGridMenuAddSubShow, folder,
                                                    kSubShowFileFilter, QFileDialog::ExistingFile);
    // Cancel gives an empty list and so nullopt; otherwise the single chosen path is at the front.
    if (files.empty()) return std::nullopt;
    return files.front();
}

} // namespace quillet
