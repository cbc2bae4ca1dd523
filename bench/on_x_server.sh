#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# bench/on_x_server.sh COMMAND [ARG...]: runs COMMAND on Qt's xcb platform, on a private X
# server (Xvfb) with a window manager (openbox), as a user's window is: Qt's offscreen
# platform lays out and paints unlike it (a chat stall of half a second showed as 20 ms
# there). The server and the manager end with the command; its exit status is the script's.
set -eu
work=$(mktemp -d)
xvfb= wm=
cleanup() {
    [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM
# The server picks a free display and says it once it takes connections; the file socket,
# so that a command in a network namespace of its own reaches it too.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
i=0
while [ ! -s "$work/display" ]; do
    i=$((i + 1))
    if [ $i -gt 100 ] || ! kill -0 "$xvfb" 2>/dev/null; then
        echo "Xvfb did not start:" >&2
        cat "$work/xvfb.log" >&2
        exit 1
    fi
    sleep 0.1
done
DISPLAY=:$(cat "$work/display")
export DISPLAY
openbox >"$work/openbox.log" 2>&1 &
wm=$!
# Managed once openbox has put its check window on the root.
i=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    i=$((i + 1))
    if [ $i -gt 100 ]; then
        echo "openbox did not start" >&2
        exit 1
    fi
    sleep 0.1
done
QT_QPA_PLATFORM=xcb "$@"
