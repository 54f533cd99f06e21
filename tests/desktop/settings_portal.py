#!/usr/bin/env python3
"""A desktop portal for tests that offers only the appearance settings.

  settings_portal.py [--version 1|2] SCHEME

Owns org.freedesktop.portal.Desktop on the session bus and answers
org.freedesktop.portal.Settings for org.freedesktop.appearance color-scheme
(0 no preference, 1 prefer dark, 2 prefer light). Version 1 has only Read,
whose answer is wrapped in one variant more, as the first portals had;
version 2 adds ReadOne. The test changes the scheme with the method
SetColorScheme(u) of the interface org.freedesktop.impl.portal.test, and the
portal emits SettingChanged as a real one does."""
import argparse
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

NAME = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
SETTINGS = "org.freedesktop.portal.Settings"
NAMESPACE, KEY = "org.freedesktop.appearance", "color-scheme"

XML = """
<node>
  <interface name="org.freedesktop.portal.Settings">
    <method name="ReadAll">
      <arg type="as" name="namespaces" direction="in"/>
      <arg type="a{sa{sv}}" name="value" direction="out"/>
    </method>
    <method name="Read">
      <arg type="s" name="namespace" direction="in"/>
      <arg type="s" name="key" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>
    %s
    <signal name="SettingChanged">
      <arg type="s" name="namespace"/>
      <arg type="s" name="key"/>
      <arg type="v" name="value"/>
    </signal>
    <property name="version" type="u" access="read"/>
  </interface>
  <interface name="org.freedesktop.impl.portal.test">
    <method name="SetColorScheme">
      <arg type="u" name="scheme" direction="in"/>
    </method>
  </interface>
</node>
"""
READ_ONE = """<method name="ReadOne">
      <arg type="s" name="namespace" direction="in"/>
      <arg type="s" name="key" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>"""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--version", type=int, choices=(1, 2), default=2)
    parser.add_argument("scheme", type=int)
    args = parser.parse_args()
    state = {"scheme": args.scheme}
    node = Gio.DBusNodeInfo.new_for_xml(XML % (READ_ONE if args.version == 2 else ""))
    loop = GLib.MainLoop()

    def call(connection, sender, path, interface, method, parameters, invocation):
        scheme = GLib.Variant("u", state["scheme"])
        if method == "SetColorScheme":
            state["scheme"] = parameters.unpack()[0]
            connection.emit_signal(None, PATH, SETTINGS, "SettingChanged",
                                   GLib.Variant("(ssv)", (NAMESPACE, KEY, GLib.Variant("u", state["scheme"]))))
            invocation.return_value(None)
        elif method == "ReadAll":
            invocation.return_value(GLib.Variant("(a{sa{sv}})", ({NAMESPACE: {KEY: scheme}},)))
        elif tuple(parameters.unpack()) != (NAMESPACE, KEY):
            invocation.return_dbus_error("org.freedesktop.portal.Error.NotFound", "Requested setting not found")
        elif method == "Read":
            invocation.return_value(GLib.Variant("(v)", (GLib.Variant("v", scheme),)))
        else:
            invocation.return_value(GLib.Variant("(v)", (scheme,)))

    def get_property(connection, sender, path, interface, name):
        return GLib.Variant("u", args.version)

    # The object is there before the name: whoever sees the name can call it.
    def bus_acquired(connection, name):
        for interface in node.interfaces:
            connection.register_object(PATH, interface, call, get_property, None)

    def name_lost(connection, name):
        print("settings_portal: could not own " + NAME, file=sys.stderr)
        loop.quit()

    Gio.bus_own_name(Gio.BusType.SESSION, NAME, Gio.BusNameOwnerFlags.NONE, bus_acquired, None, name_lost)
    loop.run()


main()
