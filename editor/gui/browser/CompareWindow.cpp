/*
 * Shows two image files together in one dialog sized to the screen's available area. prepare loads
 * both pictures, lets compareLayout place them, scales each to its place at the device pixel
 * ratio, and registers each place with the tip manager along with its file label; exec runs
 * prepare first when it has not yet succeeded. Mouse moves, leaving and focus loss feed tips_, and
 * its answers and the timer's ticks reach the tip window through applyTip. A right click or double
 * click sets chosen_ by hit-testing the layout; menu commands and the viewer then act on that
 * picture and record renames, changes and removals in result_, which the caller reads afterwards.
 */
#include "editor/gui/browser/CompareWindow.h"

#include "editor/gui/browser/ImageViewer.h"
#include "editor/gui/browser/ViewerMenu.h"
#include "editor/gui/common/MessageBoxPrompter.h"
#include "editor/gui/common/QtText.h"
#include "editor/gui/showedit/InfoTipWindow.h"
#include "editor/res/Strings.h"
#include "editor/views/FileFacts.h"
#include "editor/views/ThumbTexts.h"
#include "platform/ui/Prompter.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

namespace quillet {
namespace {

// Milliseconds since the epoch; the clock tips_ receives on every event and tick.
std::int64_t nowMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

// Turns a position and size into corner coordinates: x 10, y 20, width 300, height 200 gives 10,
// 20, 310, 220.
Rect asRect(ViewerRect r) {
    return {r.x, r.y, r.x + r.width, r.y + r.height};
}

} // namespace

CCompareWindow::CCompareWindow(CompareSetup setup, QWidget* parent)
    : QDialog(parent), setup_(std::move(setup)) {
    setObjectName(QStringLiteral("CompareWindow"));
    setWindowTitle(qtext(kCompareCaption));
    // Mouse tracking makes mouseMoveEvent arrive without a pressed button, which the tips depend
    // on.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    tipWindow_ = new InfoTipWindow(this);
    // Each timeout passes the current time to tick, so the tip state moves on while the mouse
    // rests.
    tipTimer_.setInterval(static_cast<int>(CInfoTipManager::kTimerMs));
    connect(&tipTimer_, &QTimer::timeout, this, [this] { applyTip(tips_.tick(nowMs())); });
}

CCompareWindow::~CCompareWindow() = default;

platform::Prompter& CCompareWindow::prompter() {
    // A given prompter always wins; otherwise one message-box prompter is made on first use and
    // kept for the window's life.
    if (setup_.prompter) return *setup_.prompter;
    if (!ownPrompter_) ownPrompter_ = std::make_unique<MessageBoxPrompter>(this);
    return *ownPrompter_;
}

ViewerScreen CCompareWindow::screen() const {
    // A given screen is used as is, without measuring the desktop.
    if (setup_.screen) return *setup_.screen;
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    // The screen of the parent's top-level window, else the primary screen; with neither, a
    // default ViewerScreen comes back.
    const QScreen* shown = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!shown) return {};
    const QRect room = shown->availableGeometry();
    ViewerScreen measured{room.width(), room.height(), 0, 0};
    // The frame size is outer geometry less client geometry, e.g. 1936 outer and 1920 client width
    // gives 16; a hidden owner leaves both at zero.
    if (owner && owner->isVisible()) {
        measured.frameWidth = owner->frameGeometry().width() - owner->geometry().width();
        measured.frameHeight = owner->frameGeometry().height() - owner->geometry().height();
    }
    return measured;
}

int CCompareWindow::exec() {
    // After a successful prepare, exec does not load again; a failed prepare returns Rejected
    // without showing the window.
    if (!prepared_ && !prepare()) return QDialog::Rejected;
    return QDialog::exec();
}

bool CCompareWindow::prepare() {
    const ViewerScreen room = screen();
    const double ratio = devicePixelRatioF();
    {
        // The wait cursor covers only the loading, and the paired restore keeps Qt's
        // override-cursor stack balanced.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        for (std::size_t i = 0; i < 2; ++i) {
            // Quotes are stripped in place, so later messages, commands and result_ use the bare
            // path.
            setup_.paths[i] = unquotedPath(setup_.paths[i]);
            // First the sizes (the layout needs both), then each at its place's pixels.
            pictures_[i] = prepareViewerPicture(setup_.paths[i], setup_.password,
                                                {room, ratio, std::nullopt, false});
        }
        QApplication::restoreOverrideCursor();
    }
    // Checked only after both loads; a picture that is neither loaded nor failed returns false
    // with no message.
    for (std::size_t i = 0; i < 2; ++i)
        if (!pictures_[i].loaded) {
            if (pictures_[i].failed)
                prompter().showMessage(textWith(kCannotOpenImageFile, setup_.paths[i]),
                                       platform::MessageKind::Error, ss(windowTitle()));
            return false;
        }
    // The layout needs both sizes, so it waits until both pictures have loaded.
    layout_ = compareLayout(pictures_[0].width, pictures_[0].height, pictures_[1].width,
                            pictures_[1].height, room);
    const std::array<ViewerRect, 2> places{layout_.first, layout_.second};
    tips_.create();
    for (std::size_t i = 0; i < 2; ++i) {
        ViewerPicture& picture = pictures_[i];
        picture.drawn = places[i];
        // Scaled to the place's size times the ratio, at least 1 pixel each way: a 400 by 300
        // place at ratio 1.5 gives 600 by 450, and the ratio set on the image paints it back at
        // 400 by 300 logical pixels.
        picture.shown = picture.decoded
                            .scaled(QSize(std::max(1, static_cast<int>(places[i].width * ratio)),
                                          std::max(1, static_cast<int>(places[i].height * ratio))),
                                    Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        picture.shown.setDevicePixelRatio(ratio);
        // Each tip label is built from the file's size and creation time plus the picture's own
        // width and height.
        const FileFacts facts = readFileFacts(setup_.paths[i]);
        tips_.addRegion(asRect(places[i]), thumbLabel(setup_.paths[i], facts.size, facts.created,
                                                      picture.width, picture.height));
    }
    // The origin stays at 0,0 when a screen was given; otherwise it is the top-left of the primary
    // screen's available area.
    QPoint origin;
    if (!setup_.screen)
        if (const QScreen* shown = QGuiApplication::primaryScreen())
            origin = shown->availableGeometry().topLeft();
    // A zero width, as when no screen was found, falls back to 640 by 480 with no frame.
    const ViewerScreen measured = room.width > 0 ? room : ViewerScreen{640, 480, 0, 0};
    move(origin);
    // The client size is the available area less the frame, e.g. 1920 by 1040 with a 16 by 39
    // frame gives 1904 by 1001.
    resize(measured.width - measured.frameWidth, measured.height - measured.frameHeight);
    // prepared_ only stops exec from preparing again; Update still calls prepare directly.
    prepared_ = true;
    tipTimer_.start();
    return true;
}

std::vector<ViewerMenuEntry> CCompareWindow::menu() const {
    const ViewerFileCommands& files = setup_.files;
    const bool onPicture = chosen_ != 0;
    return viewerMenu(true, [&files, onPicture](ViewerMenuItem item) {
        // A file command is enabled only with a picture chosen and the command set; View and
        // Update need a picture; every other entry stays enabled.
        if (const ViewerFileCommands::Command* command = viewerFileCommand(files, item))
            return onPicture && bool(*command);
        if (item == ViewerMenuItem::View || item == ViewerMenuItem::Update) return onPicture;
        return true; // Close, the separators
    });
}

void CCompareWindow::openMenuAt(QPoint point) {
    // compareHit gives 1 or 2 for a picture and 0 for a point beside both.
    chosen_ = compareHit(layout_, point.x(), point.y());
    // A point off the window goes to the tip manager before the menu opens, the same as when the
    // mouse leaves.
    applyTip(tips_.mouse({-1, -1}, nowMs()));
    if (const std::optional<ViewerMenuItem> picked =
            pickViewerMenuItem(this, menu(), mapToGlobal(point), chooser_))
        runMenuItem(*picked);
}

void CCompareWindow::runMenuItem(ViewerMenuItem item) {
    if (item == ViewerMenuItem::Close) {
        accept();
        return;
    }
    // Close is handled before this check, so it works with no picture chosen.
    if (chosen_ == 0) return; // a click beside both pictures: the commands do nothing
    if (const ViewerFileCommands::Command* command = viewerFileCommand(setup_.files, item))
        return runFileCommand(item, *command);
    switch (item) {
    case ViewerMenuItem::View:
        return viewChosen();
    case ViewerMenuItem::Update:
        // Both pictures and their layout again, from the files.
        result_.changed(setup_.paths[chosen_ - 1]);
        if (!prepare()) reject();
        update();
        return;
    default:
        return;
    }
}

void CCompareWindow::runFileCommand(ViewerMenuItem item,
                                    const ViewerFileCommands::Command& command) {
    // An empty command does nothing, matching its disabled menu entry.
    if (!command) return;
    // A reference into setup_.paths, so a rename below changes the path the window uses from then
    // on.
    std::string& path = setup_.paths[chosen_ - 1];
    // Only Delete asks first, and any answer but Yes leaves the file alone.
    if (item == ViewerMenuItem::Delete &&
        prompter().askYesNo(textWith(kCompareDeleteQuestion, path), ss(windowTitle())) !=
            platform::Answer::Yes)
        return;
    const ImageFileOutcome outcome = command(this, path);
    using Kind = ImageFileOutcome::Kind;
    switch (outcome.kind) {
    case Kind::Nothing:
        return;
    case Kind::Changed:
        result_.changed(path);
        return;
    case Kind::Renamed:
        // The chosen picture takes the new path; what is shown stays.
        result_.renamed(path, outcome.newPath);
        // Only the stored path changes; the picture is not reloaded.
        pictures_[chosen_ - 1].path = outcome.newPath;
        path = outcome.newPath;
        return;
    case Kind::Moved:
    case Kind::Deleted:
        result_.removed(path);
        prompter().showMessage(
            textWith(outcome.kind == Kind::Moved ? kCompareImageMoved : kCompareImageDeleted, path),
            platform::MessageKind::Information, ss(windowTitle()));
        // A moved or deleted picture leaves nothing to compare, so the window closes after the
        // message.
        accept();
        return;
    }
}

void CCompareWindow::viewChosen() {
    std::string& path = setup_.paths[chosen_ - 1];
    ViewerResult viewed;
    if (viewer_) {
        // A runner set through setViewerRunner replaces the whole viewer below.
        viewed = viewer_(path);
    } else {
        ViewerSetup setup;
        setup.path = path;
        setup.optionText = "/T=\"" + path + "\"";
        setup.password = setup_.password;
        setup.files = setup_.files;
        setup.prompter = setup_.prompter;
        setup.screen = setup_.screen;
        // The wait cursor covers only prepareShown and is restored before the viewer's own exec.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        CImageViewer viewer(std::move(setup), this);
        const bool ready = viewer.prepareShown();
        QApplication::restoreOverrideCursor();
        if (ready) viewer.exec();
        // The changes are read whether or not the viewer was shown.
        viewed = viewer.changes();
    }
    // What the viewer did to the file is this window's change too.
    bool gone = false;
    for (const ViewerResult::FileChange& change : viewed.files()) {
        // An empty new path means the file was removed; a new path other than the grid path is a
        // rename; otherwise only a content change is recorded.
        if (change.newPath.empty()) {
            result_.removed(path);
            gone = true;
        } else if (change.newPath != change.gridPath) {
            result_.renamed(path, change.newPath);
            path = change.newPath;
            pictures_[chosen_ - 1].path = path;
        } else if (change.contentChanged) {
            result_.changed(path);
        }
    }
    if (gone) accept(); // the picture left its folder: nothing is left to compare
}

void CCompareWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Black fills the whole window, and only loaded pictures are drawn, each at its place.
    painter.fillRect(rect(), Qt::black);
    for (const ViewerPicture& picture : pictures_)
        if (picture.loaded)
            painter.drawImage(QPoint(picture.drawn.x, picture.drawn.y), picture.shown);
}

void CCompareWindow::keyPressEvent(QKeyEvent* event) {
    // Return and Enter accept; every other key goes to QDialog, which rejects on Esc.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CCompareWindow::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    applyTip(tips_.mouse({at.x(), at.y()}, nowMs()));
}

void CCompareWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // A double click beside both pictures sets chosen_ to 0 and opens nothing.
    chosen_ = compareHit(layout_, at.x(), at.y());
    if (chosen_ != 0) viewChosen();
}

void CCompareWindow::contextMenuEvent(QContextMenuEvent* event) {
    openMenuAt(event->pos());
}

void CCompareWindow::focusOutEvent(QFocusEvent* event) {
    // Losing focus sends the tip manager the same off-window point as leaving the window.
    applyTip(tips_.mouse({-1, -1}, nowMs()));
    QDialog::focusOutEvent(event);
}

void CCompareWindow::leaveEvent(QEvent* event) {
    applyTip(tips_.mouse({-1, -1}, nowMs()));
    QDialog::leaveEvent(event);
}

void CCompareWindow::applyTip(const CInfoTipManager::Action& action) {
    using Kind = CInfoTipManager::Action::Kind;
    // Any other action kind leaves the tip window as it is.
    if (action.kind == Kind::Show) tipWindow_->showTip(action.text, {action.at.x, action.at.y});
    if (action.kind == Kind::Hide) tipWindow_->hideTip();
}

} // namespace quillet
