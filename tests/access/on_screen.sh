#!/usr/bin/env bash
# Runs a command on its own X server with one screen of the given size and an empty settings directory.
# Usage: on_screen.sh WIDTHxHEIGHT COMMAND [ARGS...]
set -euo pipefail
size=$1
shift
tmp=$(mktemp -d)
xvfb=
cleanup() { [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null; wait 2>/dev/null || true; rm -rf "$tmp"; }
trap cleanup EXIT

# Xvfb writes its display number to the descriptor once it accepts clients.
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 2>"$tmp/xvfb.log" &
xvfb=$!
display=
read -r -t 20 display <&3 || true
exec 3>&-
if [[ -z $display ]]; then
  echo "on_screen: Xvfb did not start"
  cat "$tmp/xvfb.log"
  exit 1
fi
export DISPLAY=:$display
export XDG_CONFIG_HOME=$tmp/config XDG_RUNTIME_DIR=$tmp/run
mkdir -p "$XDG_CONFIG_HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
export ARRAYDEMO_SCREEN=$size
env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$@"
