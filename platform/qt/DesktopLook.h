// What a window of ours looks like on any desktop, with or without a desktop environment: icons
// from a theme, and every window inside the screen with its title readable.
#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>

namespace platform {

// The icon theme asked after the desktop's own.
inline constexpr const char* kFallbackIconTheme = "Adwaita";

// Installs both halves below for the running application. Call once, after the application
// object exists.
void installDesktopLook();

// Icons by freedesktop name come from the desktop's own icon theme first; names it lacks, and
// desktops without a theme (a bare window manager), fall back to Adwaita, which the programs
// depend on.
void useFallbackIconTheme();

// Where a window of the given geometry goes on a screen whose free area is `available`: as
// wide as its title needs (titleWidth, the title's text with room for the window manager's
// icon and buttons) where the screen allows, no larger than the free area less the window
// manager's decoration, and moved inside it when any part would fall outside. A window that
// fits stays where it is.
QRect fitWindowIntoScreen(QRect window, QRect available, int titleWidth, QMargins decoration);

// The window manager's decoration around a window's client area: measured once the window has
// a frame (frame differs from client), else the assumed one for a window not yet decorated.
QMargins windowDecoration(QRect frame, QRect client, QMargins assumed);

// Applies fitWindowIntoScreen to every top-level window of the application as it is shown
// (main windows, dialogs, viewers; not menus, tips or splash screens).
class WindowPlacer : public QObject {
public:
    explicit WindowPlacer(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace platform
