#!/usr/bin/python3
"""Stand-in for a global-menu registrar (com.canonical.AppMenu.Registrar).

Owns the name on the session bus it finds in DBUS_SESSION_BUS_ADDRESS, keeps
windowId -> (sender, menu path), prints one line per call to stdout (flushed),
e.g.  REGISTER 4194311 :1.5 /MenuBar/1
Needs only python3-dbus and python3-gi (GLib main loop).
"""
import sys

import dbus
import dbus.bus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "com.canonical.AppMenu.Registrar"
PATH = "/com/canonical/AppMenu/Registrar"


def log(*words):
    print(*words, flush=True)


class Registrar(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, PATH)
        self.windows = {}

    @dbus.service.method(NAME, in_signature="uo", out_signature="",
                         sender_keyword="sender")
    def RegisterWindow(self, window_id, menu_path, sender=None):
        self.windows[int(window_id)] = (str(sender), str(menu_path))
        log("REGISTER", int(window_id), sender, menu_path)
        self.WindowRegistered(window_id, sender, menu_path)

    @dbus.service.method(NAME, in_signature="u", out_signature="")
    def UnregisterWindow(self, window_id):
        self.windows.pop(int(window_id), None)
        log("UNREGISTER", int(window_id))
        self.WindowUnregistered(window_id)

    @dbus.service.method(NAME, in_signature="u", out_signature="so")
    def GetMenuForWindow(self, window_id):
        service, path = self.windows.get(int(window_id), ("", "/"))
        log("GET", int(window_id), service, path)
        return service, dbus.ObjectPath(path)

    @dbus.service.signal(NAME, signature="uso")
    def WindowRegistered(self, window_id, service, path):
        pass

    @dbus.service.signal(NAME, signature="u")
    def WindowUnregistered(self, window_id):
        pass


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    # Fail at once if another registrar already owns the name.
    reply = bus.request_name(NAME, dbus.bus.NAME_FLAG_DO_NOT_QUEUE)
    if reply != dbus.bus.REQUEST_NAME_REPLY_PRIMARY_OWNER:
        print("registrar: the name is taken", file=sys.stderr)
        return 1
    registrar = Registrar(bus)
    log("READY", bus.get_unique_name())
    loop = GLib.MainLoop()
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, 15, loop.quit)  # SIGTERM
    loop.run()
    log("STOP", len(registrar.windows), "window(s) still registered")
    return 0


if __name__ == "__main__":
    sys.exit(main())
