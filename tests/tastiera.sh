#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program under a private X server with Qt's compose input method, as on a desktop.
for comando in Xvfb xdotool setxkbmap; do
    command -v $comando >/dev/null || { echo "$comando missing: skipped"; exit 77; }
done
tmp=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$tmp/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$tmp"' EXIT
for _ in $(seq 50); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || { echo "Xvfb did not start: skipped"; exit 77; }
DISPLAY=":$(cat "$tmp/display")" QT_QPA_PLATFORM=xcb QT_IM_MODULE=compose LC_ALL=C.UTF-8 "$@"
