/*
 * Holds a screen-saver inhibition for as long as the object lives. The constructor asks the
 * session bus's org.freedesktop.ScreenSaver service to inhibit and keeps the returned cookie, and
 * the destructor hands that cookie back. Without D-Bus support both do nothing and active() stays
 * false.
 */
#include "player/gui/ScreenSaverInhibit.h"

#include "player/res/Strings.h"

#ifdef ORVANE_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#endif

namespace orvane {

#ifdef ORVANE_HAVE_DBUS
// These are the four QDBusInterface constructor arguments: service, object path, interface and
// bus.
#define ORVANE_SCREEN_SAVER                                                                        \
    QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"), \
        QStringLiteral("org.freedesktop.ScreenSaver"), QDBusConnection::sessionBus()

ScreenSaverInhibit::ScreenSaverInhibit() {
    if (!QDBusConnection::sessionBus().isConnected()) return;
    QDBusInterface service(ORVANE_SCREEN_SAVER);
    if (!service.isValid()) return;
    const QDBusReply<std::uint32_t> reply =
        service.call(QStringLiteral("Inhibit"), QStringLiteral("orvane"),
                     QString::fromUtf8(text(kInhibitReason)));
    // Only a valid reply sets active_, so the destructor never returns a cookie that was not
    // granted.
    if (reply.isValid()) {
        cookie_ = reply.value();
        active_ = true;
    }
}

ScreenSaverInhibit::~ScreenSaverInhibit() {
    if (!active_) return;
    // A fresh interface is needed here, because none is kept from the constructor.
    QDBusInterface service(ORVANE_SCREEN_SAVER);
    if (service.isValid()) service.call(QStringLiteral("UnInhibit"), cookie_);
}
#else
ScreenSaverInhibit::ScreenSaverInhibit() = default;
ScreenSaverInhibit::~ScreenSaverInhibit() = default;
#endif

} // namespace orvane
