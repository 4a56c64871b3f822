/*
 * Shows one picture fitted to the screen in a dialog, steps through a sequence of paths with the
 * arrow, page and wheel keys, shows a tip with the file's facts, and runs file commands from its
 * context menu. prepare() or prepareShown() loads the first picture; exec() calls prepare() itself
 * when neither has run. load() installs a picture, sizes the window, resets the tips and starts
 * preloading the neighbour in the last direction, which step() then takes from preloader_. Actual
 * size decodes the full picture once into full_, and a left-button drag pans it. Command outcomes
 * go to result_; a move or delete closes the window.
 */
#include "editor/gui/browser/ImageViewer.h"
#include "editor/gui/browser/ViewerMenu.h"

#include "editor/gui/common/MessageBoxPrompter.h"
#include "editor/gui/common/QtText.h"
#include "editor/gui/showedit/InfoTipWindow.h"
#include "editor/res/Strings.h"
#include "editor/views/FileFacts.h"
#include "editor/views/ThumbContent.h"
#include "editor/views/ThumbTexts.h"
#include "platform/system/TimingTrace.h"
#include "platform/ui/Prompter.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>

#include <algorithm>

namespace quillet {
namespace {

std::int64_t nowMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

// The wait cursor while a picture is read on the window's thread.
class WaitCursor {
public:
    // The override cursor is restored in the destructor, so it goes away on every return from the
    // enclosing scope.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

std::string fileInformation(const std::string& path, const ViewerPicture& picture) {
    const FileFacts facts = readFileFacts(path);
    return thumbLabel(path, facts.size, facts.created, picture.width, picture.height);
}

} // namespace

// The timer feeds tips_.tick() on every interval, but it is started only once a picture has been
// prepared.
CImageViewer::CImageViewer(ViewerSetup setup, QWidget* parent)
    : QDialog(parent), setup_(std::move(setup)) {
    setObjectName(QStringLiteral("ImageViewer"));
    setWindowTitle(qtext(kViewerCaption));
    setMouseTracking(true);
    setMinimumSize(kViewerMinClientWidth, kViewerMinClientHeight);
    tipWindow_ = new InfoTipWindow(this);
    tipTimer_.setInterval(static_cast<int>(CInfoTipManager::kTimerMs));
    connect(&tipTimer_, &QTimer::timeout, this, [this] { applyTip(tips_.tick(nowMs())); });
}

CImageViewer::~CImageViewer() = default;

// Without a prompter in the setup, one message box prompter owned by the viewer is made on first
// use and kept.
platform::Prompter& CImageViewer::prompter() {
    if (setup_.prompter) return *setup_.prompter;
    if (!ownPrompter_) ownPrompter_ = std::make_unique<MessageBoxPrompter>(this);
    return *ownPrompter_;
}

void CImageViewer::showMessage(const std::string& text) {
    prompter().showMessage(text, platform::MessageKind::Information, ss(windowTitle()));
}

// A screen given in the setup takes the place of measuring. Frame sizes are outer minus inner
// geometry of the owner: an owner 1290 x 1030 outside and 1280 x 1000 inside gives 10 and 30; a
// hidden owner gives 0 and 0.
ViewerScreen CImageViewer::screen() const {
    if (setup_.screen) return *setup_.screen;
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen* shown = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!shown) return {};
    const QRect room = shown->availableGeometry();
    ViewerScreen measured{room.width(), room.height(), 0, 0};
    // The desktop's frame around a window, as it framed the owner.
    if (owner && owner->isVisible()) {
        measured.frameWidth = owner->frameGeometry().width() - owner->geometry().width();
        measured.frameHeight = owner->frameGeometry().height() - owner->geometry().height();
    }
    return measured;
}

double CImageViewer::pixelRatio() const {
    return devicePixelRatioF();
}

PictureTarget CImageViewer::target(bool fullSize) const {
    return {screen(), pixelRatio(), std::nullopt, fullSize};
}

// A failed preparation returns Rejected without the window ever being shown.
int CImageViewer::exec() {
    if (!prepared_ && !prepare()) return QDialog::Rejected;
    return QDialog::exec();
}

bool CImageViewer::prepare() {
    return prepareWith(false);
}

bool CImageViewer::prepareShown() {
    return prepareWith(true);
}

bool CImageViewer::prepareWith(bool shownEarly) {
    // The path in the sequence is replaced by the unquoted one, so that stepping compares and
    // preloads the same text as path_.
    path_ = unquotedPath(setup_.path);
    if (!setup_.sequence.paths.empty() && setup_.sequence.current < setup_.sequence.paths.size())
        setup_.sequence.paths[setup_.sequence.current] = path_;
    if (!(shownEarly ? loadWhileShown() : load(std::nullopt))) return false;
    options_ = parseViewerOptions(setup_.optionText);
    if (!options_.title.empty())
        setWindowTitle(qs(captionWithTitle(ss(windowTitle()), options_.title)));
    // An info text of the caller's own is shown over the picture only.
    if (!options_.infoText.empty()) tips_.create();
    prepared_ = true;
    tipTimer_.start();
    return true;
}

// A ready picture comes from the preloader or the preparation started while shown; without one the
// file is decoded here on the window's thread. A picture that neither loaded nor failed returns
// false with no message.
bool CImageViewer::load(std::optional<ViewerPicture> ready) {
    ViewerPicture loaded;
    if (ready) {
        loaded = std::move(*ready);
    } else {
        const WaitCursor wait;
        loaded = prepareViewerPicture(path_, setup_.password, target());
    }
    if (!loaded.loaded) {
        if (loaded.failed)
            prompter().showMessage(textWith(kCannotOpenImageFile, path_),
                                   platform::MessageKind::Error, ss(windowTitle()));
        return false;
    }
    picture_ = std::move(loaded);
    // Per-picture state is cleared: the actual size view is off and full_ is empty, so it is
    // decoded again for this picture.
    full_ = QImage();
    actualSize_ = false;
    pan_ = {};
    // prepareWith parses the caller's options only after the first load, so the caller's info text
    // lasts for that first picture, and each later load clears it.
    options_.infoText.clear();
    sizeWindow();
    setWindowTitle(qs(viewerCaptionFor(ss(windowTitle()), path_)));
    resetTips();
    painted_ = false;
    firstPaintDone_ = false;
    // A window on screen is painted before the next picture's preparation takes the cores; an
    // update would also wait for the platform's next frame.
    if (isVisible()) {
        repaint();
    } else {
        update();
    }
    // lastDirection_ is the direction of the last step, so the neighbour most likely to be wanted
    // next is prepared.
    preloadNext(lastDirection_);
    emit pictureShown(qs(path_));
    return true;
}

// Shows the window as soon as the picture's size is known, then waits in a local loop for the
// pixels. If the size only comes with the pixels, the window is shown after load() instead; on
// failure it is hidden again.
bool CImageViewer::loadWhileShown() {
    // The loop first: the preparation, which posts to it, is waited for before the loop goes.
    QEventLoop waiting;
    PictureInPreparation first;
    // The callback may run on another thread, so it only posts a queued quit to the loop.
    first.start(path_, setup_.password, target(), [&waiting] {
        QMetaObject::invokeMethod(
            &waiting, [&waiting] { waiting.quit(); }, Qt::QueuedConnection);
    });
    if (const std::optional<QSize> size = first.waitForSize()) {
        picture_ = ViewerPicture{};
        picture_.path = path_;
        picture_.width = size->width();
        picture_.height = size->height();
        sizeWindow();
        setWindowTitle(qs(viewerCaptionFor(ss(windowTitle()), path_)));
        setWindowModality(Qt::ApplicationModal); // as exec() would have shown it
        // Nothing is painted before the picture: a frame of the bare background would only
        // give the display server a whole window to take while both cores decode, and the
        // picture's paint would wait for it.
        setUpdatesEnabled(false);
        show();
        // ended() turns true before the note to quit is posted: either it is seen here, or the
        // note arrives inside the loop.
        if (!first.ended()) waiting.exec(QEventLoop::ExcludeUserInputEvents);
        setUpdatesEnabled(true);
    }
    // take() hands over whatever the preparation produced, and load() decides between showing it
    // and reporting it.
    if (load(first.take())) {
        if (!isVisible()) { // a picture whose size came with its pixels
            setWindowModality(Qt::ApplicationModal);
            show();
        }
        return true;
    }
    hide();
    return false;
}

// The placement is relative to the available area of the owner's screen (or the primary one), so
// its top left is added.
void CImageViewer::sizeWindow() {
    const ViewerScreen room = screen();
    const ViewerPlacement placement = viewerPlacement(picture_.width, picture_.height, room);
    QPoint origin;
    if (!setup_.screen) {
        const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
        const QScreen* shown = owner ? owner->screen() : QGuiApplication::primaryScreen();
        if (shown) origin = shown->availableGeometry().topLeft();
    }
    resize(placement.clientWidth, placement.clientHeight);
    move(origin + QPoint(placement.window.x, placement.window.y));
    // Fitted here when nothing was fitted yet or when the window did not take the requested size,
    // as when the minimum size is larger than the placement's client size.
    if (picture_.drawn.width == 0 || size() != QSize(placement.clientWidth, placement.clientHeight))
        fitViewerPicture(picture_, width(), height(), pixelRatio());
}

// Clears any shown tip, then sets one region with the file's facts for the new picture and window
// size.
void CImageViewer::resetTips() {
    applyTip(tips_.reset());
    tips_.create();
    const ViewerRect region = fileInfoTipRegion(width(), height());
    tips_.addRegion({region.x, region.y, region.x + region.width, region.y + region.height},
                    fileInformation(path_, picture_));
}

void CImageViewer::applyTip(const CInfoTipManager::Action& action) {
    using Kind = CInfoTipManager::Action::Kind;
    if (action.kind == Kind::Show) tipWindow_->showTip(action.text, {action.at.x, action.at.y});
    if (action.kind == Kind::Hide) tipWindow_->hideTip();
}

// stepTarget skips entries whose name is not an image kind, so the preloader never starts on other
// files.
void CImageViewer::preloadNext(int direction) {
    const ViewerSequence& sequence = setup_.sequence;
    const std::optional<std::size_t> next =
        stepTarget(sequence.paths.size(), sequence.current, direction, [&](std::size_t i) {
            return thumbKindFromName(sequence.paths[i]) == ThumbKind::Image;
        });
    if (next) preloader_.start(sequence.paths[*next], setup_.password, target());
}

bool CImageViewer::nextReady() const {
    const ViewerSequence& sequence = setup_.sequence;
    const std::optional<std::size_t> next =
        stepTarget(sequence.paths.size(), sequence.current, lastDirection_, [&](std::size_t i) {
            return thumbKindFromName(sequence.paths[i]) == ThumbKind::Image;
        });
    return next && preloader_.ready(sequence.paths[*next]);
}

// The direction is stored as +1 or -1 before loading, and it stays stored even when the load
// fails.
bool CImageViewer::step(int direction) {
    ViewerSequence& sequence = setup_.sequence;
    const std::optional<std::size_t> next =
        stepTarget(sequence.paths.size(), sequence.current, direction, [&](std::size_t i) {
            return thumbKindFromName(sequence.paths[i]) == ThumbKind::Image;
        });
    if (!next) return false;
    lastDirection_ = direction > 0 ? 1 : -1;
    const std::string previous = path_;
    const std::size_t previousIndex = sequence.current;
    path_ = sequence.paths[*next];
    sequence.current = *next; // the preparation ahead starts from here
    // Empty when the preloader has nothing for this path; load() then decodes it here.
    std::optional<ViewerPicture> ready = preloader_.take(path_);
    // On failure path_ and the index go back, so the next step starts again from the picture still
    // shown.
    if (!load(std::move(ready))) { // the message was shown; the picture before stays
        path_ = previous;
        sequence.current = previousIndex;
        return false;
    }
    return true;
}

void CImageViewer::setActualSize(bool on) {
    // A decode at full size is reused without reading the file again: decoded 4000 x 3000 for a
    // 4000 x 3000 picture. Otherwise the file is decoded again at full size.
    if (on && full_.isNull()) {
        if (picture_.decoded.width() == picture_.width &&
            picture_.decoded.height() == picture_.height) {
            full_ = picture_.decoded;
        } else {
            const WaitCursor wait;
            full_ = prepareViewerPicture(path_, setup_.password, target(true)).decoded;
        }
        // Panned and painted again and again: in the raster engine's own format.
        full_ = std::move(full_).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        full_.setDevicePixelRatio(pixelRatio());
    }
    // A full decode that gave no image leaves the actual size view off.
    actualSize_ = on && !full_.isNull();
    pan_ = {};
    update();
}

std::vector<ViewerMenuEntry> CImageViewer::menu() const {
    const ViewerFileCommands& files = setup_.files;
    return viewerMenu(false, [&files](ViewerMenuItem item) {
        const ViewerFileCommands::Command* command = viewerFileCommand(files, item);
        // Items that are not file commands are allowed; file command items only when their
        // callable is set.
        return !command || bool(*command);
    });
}

void CImageViewer::runMenuItem(ViewerMenuItem item) {
    if (const ViewerFileCommands::Command* command = viewerFileCommand(setup_.files, item))
        return runFileCommand(item, *command);
    switch (item) {
    case ViewerMenuItem::Update:
        // Read again from the file; the grid's thumbnail is made again too.
        if (load(std::nullopt)) result_.changed(path_);
        return;
    case ViewerMenuItem::Close:
        accept();
        return;
    default:
        return;
    }
}

// An empty command does nothing. Delete is asked about here and the action then runs without
// asking, so the user is asked exactly once.
void CImageViewer::runFileCommand(ViewerMenuItem item, const ViewerFileCommands::Command& command) {
    if (!command) return;
    if (item == ViewerMenuItem::Delete &&
        prompter().askYesNo(textWith(kViewerDeleteQuestion, path_), ss(windowTitle())) !=
            platform::Answer::Yes)
        return;
    const ImageFileOutcome outcome = command(this, path_);
    using Kind = ImageFileOutcome::Kind;
    switch (outcome.kind) {
    case Kind::Nothing:
        return;
    case Kind::Changed:
        result_.changed(path_);
        return;
    case Kind::Renamed: {
        // The rename is recorded and the sequence updated before the reload, so both hold the new
        // name however the reload ends.
        result_.renamed(path_, outcome.newPath);
        ViewerSequence& sequence = setup_.sequence;
        if (sequence.current < sequence.paths.size())
            sequence.paths[sequence.current] = outcome.newPath;
        const std::string previous = path_;
        path_ = outcome.newPath;
        if (!load(std::nullopt)) path_ = previous;
        return;
    }
    // The file no longer is where the viewer shows it, so after the message the window closes.
    case Kind::Moved:
    case Kind::Deleted:
        result_.removed(path_);
        showMessage(
            textWith(outcome.kind == Kind::Moved ? kViewerImageMoved : kViewerImageDeleted, path_));
        accept();
        return;
    }
}

void CImageViewer::openMenuAt(QPoint point) {
    // A position of -1, -1 counts as outside, so any tip is hidden before the menu opens.
    applyTip(tips_.mouse({-1, -1}, nowMs()));
    if (const std::optional<ViewerMenuItem> picked =
            pickViewerMenuItem(this, menu(), mapToGlobal(point), chooser_))
        runMenuItem(*picked);
}

void CImageViewer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!picture_.loaded) return;
    // Centred, then shifted by the pan: an image 2000 wide in a window 800 wide starts at x = -600
    // + pan.
    if (actualSize_) {
        const QSizeF shown = full_.deviceIndependentSize();
        const QPointF corner((width() - shown.width()) / 2.0 + pan_.x(),
                             (height() - shown.height()) / 2.0 + pan_.y());
        painter.drawImage(corner, full_);
    } else {
        painter.drawImage(QPoint(picture_.drawn.x, picture_.drawn.y), picture_.shown);
    }
    // The tip region over the picture needs the drawn rectangle, so it is added only on the first
    // paint after a load.
    if (!firstPaintDone_) {
        // The info text over the picture, added on the first paint after a load.
        firstPaintDone_ = true;
        platform::TimingTrace::program().mark("viewer-painted");
        const ViewerRect region = pictureTipRegion(picture_.drawn);
        tips_.addRegion({region.x, region.y, region.x + region.width, region.y + region.height},
                        options_.infoText.empty() ? fileInformation(path_, picture_)
                                                  : options_.infoText);
    }
    painted_ = true;
}

void CImageViewer::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (!picture_.loaded) return;
    const ViewerRect fitted = picture_.drawn;
    fitViewerPicture(picture_, width(), height(), pixelRatio());
    // Repaints only when the fitted rectangle moved or changed size.
    if (!(fitted == picture_.drawn)) update();
}

void CImageViewer::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_PageDown:
        step(+1);
        return;
    case Qt::Key_Left:
    case Qt::Key_PageUp:
        step(-1);
        return;
    case Qt::Key_1:
        setActualSize(true);
        return;
    case Qt::Key_0:
        setActualSize(false);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        accept();
        return;
    default:
        QDialog::keyPressEvent(event); // Esc closes
    }
}

void CImageViewer::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    // A negative delta, scrolling down, steps forward; a zero vertical delta does nothing.
    if (delta != 0) step(delta < 0 ? +1 : -1);
    event->accept();
}

void CImageViewer::mousePressEvent(QMouseEvent* event) {
    dragStart_ = event->position().toPoint();
    panAtDragStart_ = pan_;
    QDialog::mousePressEvent(event);
}

void CImageViewer::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    applyTip(tips_.mouse({at.x(), at.y()}, nowMs()));
    if (actualSize_ && (event->buttons() & Qt::LeftButton)) {
        // Dragged at 100 %: the picture follows the mouse, never further than its edges.
        const QSizeF shown = full_.deviceIndependentSize();
        // Half the overhang on each side: an image 2000 wide in a window 800 wide gives 600, so
        // the pan stays within ±600; an image narrower than the window gives 0, so it cannot move.
        const int roomX = std::max(0, static_cast<int>(shown.width()) - width()) / 2;
        const int roomY = std::max(0, static_cast<int>(shown.height()) - height()) / 2;
        const QPoint moved = panAtDragStart_ + (at - dragStart_);
        pan_ = {std::clamp(moved.x(), -roomX, roomX), std::clamp(moved.y(), -roomY, roomY)};
        update();
    }
}

void CImageViewer::mouseDoubleClickEvent(QMouseEvent*) {
    // A double click runs Edit through the menu path, so it is allowed only when an Edit command
    // is set.
    runMenuItem(ViewerMenuItem::Edit);
}

void CImageViewer::contextMenuEvent(QContextMenuEvent* event) {
    openMenuAt(event->pos());
}

void CImageViewer::leaveEvent(QEvent* event) {
    applyTip(tips_.mouse({-1, -1}, nowMs()));
    QDialog::leaveEvent(event);
}

} // namespace quillet
