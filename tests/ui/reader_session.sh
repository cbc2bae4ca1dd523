#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# A desktop session of the test's own for what a screen reader is told: an X server (Xvfb,
# so the program runs on xcb, where Qt's AT-SPI bridge is) with a window manager that gives
# the windows the focus (openbox), a session bus, and the
# accessibility bus with its registry (at-spi2-core), told that a screen reader runs.
# Nothing of the user's own session is touched. Usage: reader_session.sh TEST [ARGS...]
# Exit 77 (skipped) when a part is not installed.
set -u
launcher=/usr/libexec/at-spi-bus-launcher
for tool in Xvfb openbox dbus-daemon; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -x "$launcher" ] || { echo "SKIP: at-spi2-core is not installed"; exit 77; }

work=$(mktemp -d)
pids=
cleanup() {
    for p in $pids; do kill "$p" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

# -nolisten unix leaves the abstract socket, private to the test's network namespace.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -nolisten unix 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids="$pids $!"
i=0
until [ -s "$work/display" ]; do
    i=$((i + 1)); [ $i -lt 100 ] || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
    sleep 0.1
done
DISPLAY=:$(cat "$work/display")
export DISPLAY
openbox >"$work/openbox.log" 2>&1 &
pids="$pids $!"

dbus-daemon --session --nofork --print-address=4 4>"$work/bus" >/dev/null 2>&1 &
pids="$pids $!"
i=0
until [ -s "$work/bus" ]; do
    i=$((i + 1)); [ $i -lt 100 ] || { echo "FAIL: dbus-daemon did not start"; exit 1; }
    sleep 0.1
done
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
export DBUS_SESSION_BUS_ADDRESS

"$launcher" --launch-immediately --a11y=1 --screen-reader=1 >"$work/launcher.log" 2>&1 &
pids="$pids $!"

QT_QPA_PLATFORM=xcb
export QT_QPA_PLATFORM
"$@"
