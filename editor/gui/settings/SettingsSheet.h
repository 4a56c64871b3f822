// The "Picture Show Settings" sheet: five pages over a copy of the show's settings. A tab bar
// over a stacked widget, so that a page can refuse to be left: its leave check runs on a tab
// change and on OK, and a page that was never shown exchanges no data. OK hands the settings
// back through the document; Cancel changes nothing.
#pragma once

#include "editor/gui/settings/SheetPageWidgets.h"
#include "editor/model/ShowSettings.h"
#include "editor/sheet/SheetPages.h"

#include <QDialog>
#include <array>
#include <memory>

class QStackedWidget;
class QTabBar;

namespace quillet {

class CQuilletApp;
class CQuilletDoc;

class CShowConfigurator : public QDialog {
    Q_OBJECT
public:
    CShowConfigurator(const ShowSettings& settings, const std::string& projectFolder,
                      SheetContext& context, QWidget* parent = nullptr);
    ~CShowConfigurator() override;

    // After OK: the settings and the "Save Text Font in Show Folder" box.
    const ShowSettings& settings() const { return settings_; }
    bool saveFont() const { return pages_.infoWindow.saveFont; }

    // Shows a page as a click on its tab does: false when the current page refused to go.
    bool selectPage(SheetPage page);
    SheetPage currentPage() const { return static_cast<SheetPage>(current_); }
    SheetPageWidget* pageWidget(SheetPage page) const;

    void accept() override;

private:
    void tabChosen(int index);
    void showPage(int index);

    ShowSettings settings_;
    SheetPages pages_;
    SheetContext& context_;
    QTabBar* tabs_;
    QStackedWidget* stack_;
    std::array<SheetPageWidget*, kSheetPageCount> widgets_{};
    std::array<bool, kSheetPageCount> opened_{};
    int current_ = -1;
};

// What the sheet needs in the program: message boxes, the desktop launcher, the help pages, the
// password and font dialogs and the font check through fontconfig.
class SheetServices {
public:
    SheetServices(QWidget* parent, CQuilletApp& app);
    ~SheetServices();
    SheetContext& context() { return *context_; }

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
    std::unique_ptr<SheetContext> context_;
};

// The sheet on the document's show (command "Slide Show Settings..."); true on OK.
bool editShowSettings(QWidget* parent, CQuilletDoc& doc, CQuilletApp& app);
// The sheet on a record of the settings wizard, with no project folder (every existing file
// counts as inside); true on OK, which changes the record.
bool editSettingsRecord(QWidget* parent, ShowSettings& settings, CQuilletApp& app);

} // namespace quillet
