// The compare window (dialog 254, "Compare Images"): two pictures one above the other (both
// landscape or square) or side by side, scaled down together to the screen, on black, in a
// window over the whole screen. Each picture has its file information as a tip; the right
// button opens the file commands' menu for the picture under the mouse (nothing is done for a
// click beside both), and a double click on a picture, or "View image...", opens the viewer on
// it. Esc and Enter close. After the run the caller reads changes().
#pragma once

#include "editor/browser/ViewerRules.h"
#include "editor/gui/browser/ViewerFileCommands.h"
#include "editor/gui/browser/ViewerMenu.h"
#include "editor/gui/browser/ViewerPicture.h"
#include "editor/views/tips/CInfoTipManager.h"

#include <QDialog>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Prompter;
}

namespace quillet {

class InfoTipWindow;

struct CompareSetup {
    std::array<std::string, 2> paths;
    std::string password;
    ViewerFileCommands files;
    platform::Prompter* prompter = nullptr; // message boxes when null
    std::optional<ViewerScreen> screen;     // measured from the desktop when not given
};

class CCompareWindow : public QDialog {
    Q_OBJECT
public:
    explicit CCompareWindow(CompareSetup setup, QWidget* parent = nullptr);
    ~CCompareWindow() override;

    // Loads both pictures and lays them out; false (after the message) when one cannot be
    // opened.
    bool prepare();
    int exec() override;

    const ViewerResult& changes() const { return result_; }
    const CompareLayout& layout() const { return layout_; }
    const std::string& path(int image) const { return setup_.paths[image == 2 ? 1 : 0]; }
    const ViewerPicture& picture(int image) const { return pictures_[image == 2 ? 1 : 0]; }
    // Which picture the last click chose: 1, 2, or 0 for neither.
    int chosen() const { return chosen_; }
    std::vector<ViewerMenuEntry> menu() const;
    // A click at a point of the client area chooses the picture there, then the item runs on it.
    void openMenuAt(QPoint point);
    void runMenuItem(ViewerMenuItem item);
    void setMenuChooser(ViewerMenuChooser chooser) { chooser_ = std::move(chooser); }
    // The viewer on a chosen picture (tests replace it; it returns what the viewer did).
    void setViewerRunner(std::function<ViewerResult(const std::string& path)> run) {
        viewer_ = std::move(run);
    }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    ViewerScreen screen() const;
    void applyTip(const CInfoTipManager::Action& action);
    void runFileCommand(ViewerMenuItem item, const ViewerFileCommands::Command& command);
    void viewChosen();
    platform::Prompter& prompter();

    CompareSetup setup_;
    std::array<ViewerPicture, 2> pictures_;
    CompareLayout layout_;
    int chosen_ = 0;
    ViewerResult result_;
    CInfoTipManager tips_;
    InfoTipWindow* tipWindow_ = nullptr;
    QTimer tipTimer_;
    std::unique_ptr<platform::Prompter> ownPrompter_;
    bool prepared_ = false;
    ViewerMenuChooser chooser_;
    std::function<ViewerResult(const std::string& path)> viewer_;
};

} // namespace quillet
