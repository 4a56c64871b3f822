// The image viewer (dialog 193, "Image Viewer"): one picture at its own size, or scaled down to
// the screen, on white, in a window of at least 150 x 100 whose caption names the file. The
// info tip shows the file's information, or the caller's info text over the picture. The right
// button opens the menu of file commands; a double click edits the picture.
//
// Beyond that, as users of viewers expect: Left and Right (also Page Up and Page Down, and the
// wheel) step through the grid's images in display order while the next one is prepared on a
// worker; "1" shows the picture at 100 % (one picture pixel a device pixel, dragged with the
// mouse when larger than the window), "0" fits it again; Esc and Enter close.
//
// After the run the caller reads changes(): what became of the files shown.
#pragma once

#include "editor/browser/ViewerRules.h"
#include "editor/gui/browser/ViewerFileCommands.h"
#include "editor/gui/browser/ViewerMenu.h"
#include "editor/gui/browser/ViewerPicture.h"
#include "editor/views/tips/CInfoTipManager.h"

#include <QDialog>
#include <QTimer>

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

// What the viewer may step through: the grid's items in display order and where the viewed
// one is. Items that are no images (clips, sub-shows) are passed over.
struct ViewerSequence {
    std::vector<std::string> paths;
    std::size_t current = 0;
};

struct ViewerSetup {
    std::string path;
    std::string optionText; // /T="title" /I="info text"
    std::string password;
    ViewerSequence sequence; // empty: no stepping
    ViewerFileCommands files;
    platform::Prompter* prompter = nullptr; // message boxes when null
    // The screen the window is sized for; measured from the desktop when not given.
    std::optional<ViewerScreen> screen;
};

class CImageViewer : public QDialog {
    Q_OBJECT
public:
    explicit CImageViewer(ViewerSetup setup, QWidget* parent = nullptr);
    ~CImageViewer() override;

    // Loads the picture and sizes the window; false (after the message) when the file is
    // missing or does not load, or silently when it has no pixels. exec() and open() call it.
    bool prepare();
    // The same, but the picture decodes on a worker and the window is sized and shown as soon as
    // the picture's size is known (a JPEG's header), so that the desktop maps it meanwhile; the
    // window is painted, and keys and clicks are taken, once the picture is there. It returns
    // with the window shown, or hidden again after a failure. For exec() right after (the
    // browser's View).
    bool prepareShown();
    int exec() override;

    const ViewerResult& changes() const { return result_; }
    const std::string& path() const { return path_; }
    const ViewerPicture& picture() const { return picture_; }
    bool actualSize() const { return actualSize_; }
    // The menu as the right button shows it.
    std::vector<ViewerMenuEntry> menu() const;
    // Runs a menu item as choosing it does.
    void runMenuItem(ViewerMenuItem item);
    // Steps to the next (+1) or previous (-1) image; false when there is none.
    bool step(int direction);
    // The tips' state machine and window (for tests).
    const CInfoTipManager& tips() const { return tips_; }
    // Whether the picture has been painted since it was loaded.
    bool painted() const { return painted_; }
    // The next image is prepared and waits.
    bool nextReady() const;
    // A picture that does not fit the screen when shown at 100 %: how it is panned.
    QPoint panOffset() const { return pan_; }

    // Opens the menu at a point of the client area (the right button does; tests too). The
    // menu runs modally; `chooser` picks an item instead when given (tests).
    void openMenuAt(QPoint point);
    void setMenuChooser(ViewerMenuChooser chooser) { chooser_ = std::move(chooser); }

signals:
    void pictureShown(const QString& path);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool prepareWith(bool shownEarly);
    bool load(std::optional<ViewerPicture> ready);
    bool loadWhileShown();
    void sizeWindow();
    void resetTips();
    void preloadNext(int direction);
    PictureTarget target(bool fullSize = false) const;
    ViewerScreen screen() const;
    double pixelRatio() const;
    void setActualSize(bool on);
    void applyTip(const CInfoTipManager::Action& action);
    void runFileCommand(ViewerMenuItem item, const ViewerFileCommands::Command& command);
    void showMessage(const std::string& text);
    platform::Prompter& prompter();

    ViewerSetup setup_;
    std::string path_;
    std::string baseCaption_;
    ViewerOptions options_;
    ViewerPicture picture_;
    ViewerResult result_;
    CInfoTipManager tips_;
    InfoTipWindow* tipWindow_ = nullptr;
    QTimer tipTimer_;
    std::unique_ptr<platform::Prompter> ownPrompter_;
    PicturePreloader preloader_;
    int lastDirection_ = 1;
    bool prepared_ = false;
    bool painted_ = false;
    bool firstPaintDone_ = false;
    bool actualSize_ = false;
    QImage full_; // the picture at its own size, for 100 %
    QPoint pan_;
    QPoint dragStart_;
    QPoint panAtDragStart_;
    ViewerMenuChooser chooser_;
};

} // namespace quillet
