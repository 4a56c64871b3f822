# A stand-in org.freedesktop.ScreenSaver that logs Inhibit and UnInhibit calls.
import sys, dbus, dbus.service, dbus.mainloop.glib
from gi.repository import GLib
dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
log = open(sys.argv[1], "a")
class ScreenSaver(dbus.service.Object):
    @dbus.service.method("org.freedesktop.ScreenSaver", in_signature="ss", out_signature="u")
    def Inhibit(self, app, reason):
        log.write(f"Inhibit {app} {reason}\n"); log.flush(); return 42
    @dbus.service.method("org.freedesktop.ScreenSaver", in_signature="u", out_signature="")
    def UnInhibit(self, cookie):
        log.write(f"UnInhibit {cookie}\n"); log.flush()
name = dbus.service.BusName("org.freedesktop.ScreenSaver", dbus.SessionBus())
ScreenSaver(dbus.SessionBus(), "/org/freedesktop/ScreenSaver")
GLib.MainLoop().run()
