#!/usr/bin/env bash
# Runs a command on its own Xvfb server (the display number chosen by Xvfb), then stops the server.
set -u
fifo=$(mktemp -u) && mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -f "$fifo"' EXIT
read -r -t 20 number <"$fifo" || { echo "Xvfb did not start"; exit 1; }
[[ -n $number ]] || { echo "Xvfb did not report a display"; exit 1; }
DISPLAY=:$number env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY "$@"
