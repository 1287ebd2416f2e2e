#!/bin/sh
# Runs a command on a display and an accessibility bus of its own, as a desktop session has
# them: Xvfb (xvfb-run), a D-Bus session (dbus-run-session) whose at-spi2 bus is started
# first, Qt on X11 with its AT-SPI bridge on. Exits 77 (skipped) when a tool is missing.
for tool in xvfb-run dbus-run-session dbus-send; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
[ -f /usr/share/dbus-1/services/org.a11y.Bus.service ] ||
  { echo "skipped: at-spi2-core is not installed"; exit 77; }
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# Qt finds the accessibility bus only once its launcher runs: asking for its address starts it.
exec xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- sh -c '
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null || exit 1
  exec "$@"' run-on-bus "$@"
