#include "platform/qt/DesktopLook.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QScreen>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <algorithm>

namespace platform {
namespace {

// What a window manager typically adds around a window: a title bar and thin borders. Before a
// window is first mapped its frame is not known yet, so this is the room left for it.
constexpr QMargins kDecoration(4, 32, 4, 4);
// The window manager's icon and its three buttons beside the title.
constexpr int kTitleButtonsWidth = 140;

bool isPlacedWindow(const QWidget& widget) {
    if (!widget.isWindow()) return false;
    switch (widget.windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
        break;
    default:
        return false; // menus, tips, splash screens, the desktop
    }
    return !(widget.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
}

} // namespace

void useFallbackIconTheme() {
    // Where the desktop's themes are installed: some platforms (the offscreen one) search none
    // of them.
    QStringList searchPaths = QIcon::themeSearchPaths();
    for (const QString& folder :
         QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                   QStandardPaths::LocateDirectory))
        if (!searchPaths.contains(folder)) searchPaths.push_back(folder);
    QIcon::setThemeSearchPaths(searchPaths);
    QIcon::setFallbackThemeName(QString::fromLatin1(kFallbackIconTheme));
    // Without a desktop Qt names no theme (or only the base theme), and a look-up then never
    // reaches the fallback: the fallback becomes the theme.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QStringLiteral("hicolor"))
        QIcon::setThemeName(QString::fromLatin1(kFallbackIconTheme));
}

void installDesktopLook() {
    useFallbackIconTheme();
    // Owned by the application object: it places windows for as long as there are any.
    qApp->installEventFilter(new WindowPlacer(qApp));
}

QRect fitWindowIntoScreen(QRect window, QRect available, int titleWidth, QMargins decoration) {
    const int maxWidth = std::max(available.width() - decoration.left() - decoration.right(), 1);
    const int maxHeight = std::max(available.height() - decoration.top() - decoration.bottom(), 1);
    window.setWidth(std::min(std::max(window.width(), titleWidth), maxWidth));
    window.setHeight(std::min(window.height(), maxHeight));
    // The frame (the window with its decoration) goes inside the free area.
    const QRect inner = available.marginsRemoved(decoration);
    int left = window.left();
    int top = window.top();
    left = std::clamp(left, inner.left(), inner.right() + 1 - window.width());
    top = std::clamp(top, inner.top(), inner.bottom() + 1 - window.height());
    window.moveTo(left, top);
    return window;
}

QMargins windowDecoration(QRect frame, QRect client, QMargins assumed) {
    if (frame == client) return assumed;
    return QMargins(client.left() - frame.left(), client.top() - frame.top(),
                    frame.right() - client.right(), frame.bottom() - client.bottom());
}

WindowPlacer::WindowPlacer(QObject* parent) : QObject(parent) {}

bool WindowPlacer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    if (!isPlacedWindow(*widget)) return QObject::eventFilter(watched, event);
    const QScreen* screen = widget->screen();
    if (!screen) return QObject::eventFilter(watched, event);
    const int titleWidth =
        QFontMetrics(QApplication::font(widget)).horizontalAdvance(widget->windowTitle()) +
        kTitleButtonsWidth;
    const int wanted = std::min(titleWidth, widget->maximumWidth());
    // A window shown again (after a hide) has its frame: its real decoration counts, so that a
    // window the program placed at the screen's corner stays there.
    const QRect client = widget->geometry();
    const QRect frame = widget->frameGeometry();
    const QRect fitted = fitWindowIntoScreen(client, screen->availableGeometry(), wanted,
                                             windowDecoration(frame, client, kDecoration));
    if (fitted.size() != widget->size()) widget->resize(fitted.size());
    // A window placed by the program is moved in. Any other is placed after this: a dialog
    // centres itself over its parent within the screen (in its own show handler, which runs
    // after this one and only for a dialog that was not moved), other windows are placed by
    // the window manager, both now that the window fits. move() places the frame: the client
    // area's place less the decoration already around it.
    if (widget->testAttribute(Qt::WA_Moved) && fitted.topLeft() != client.topLeft())
        widget->move(fitted.topLeft() - (client.topLeft() - frame.topLeft()));
    return QObject::eventFilter(watched, event);
}

} // namespace platform
