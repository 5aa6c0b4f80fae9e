#!/usr/bin/env bash
# The screen reader's view end to end: array-demo on its own X server, session bus and accessibility bus,
# driven and read by an AT-SPI client. Usage: a11y_e2e.sh PROGRAM. Ends with "N passed, M failed".
set -euo pipefail

summary_format='^[0-9]+ passed, [0-9]+ failed$'

if [[ ${1:-} != --in-session ]]; then
  # The session bus daemon's notices (as root it cannot raise its file limit) are dropped; the session's
  # own errors come through descriptor 9.
  out=$(mktemp)
  status=0
  dbus-run-session -- bash "$0" --in-session "$@" 9>&2 2>/dev/null | tee "$out" || status=$?
  if ! tail -n1 "$out" | grep -Eq "$summary_format"; then
    echo "a11y_e2e: the session ended without a result (status $status)"
    echo "0 passed, 1 failed"
    status=1
  fi
  rm -f "$out"
  exit "$status"
fi
exec 2>&9 9>&-
program=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
limit=60  # seconds for everything below

tmp=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR="$tmp/run"
export XDG_CONFIG_HOME="$tmp/config"  # the user's view settings must not change what the test sees
mkdir -m 700 "$XDG_RUNTIME_DIR"

show_logs() {
  local log
  for log in "$tmp"/*.log; do [[ -s $log ]] && { echo "--- $(basename "$log")"; cat "$log"; }; done
  return 0
}
fail() {
  echo "a11y_e2e: $1"
  show_logs
  echo "0 passed, 1 failed"
  exit 1
}

[[ -x $program ]] || fail "no program at $program"

# Polls a command until it succeeds or the seconds run out.
wait_until() {
  local seconds=$1 end
  shift
  end=$((SECONDS + seconds))
  until "$@" >/dev/null 2>&1; do
    ((SECONDS < end)) || return 1
    sleep 0.1
  done
}

# A private X server on the first free display.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
pids+=($!)
wait_until 10 test -s "$tmp/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$tmp/display")"

# The accessibility bus; its registry daemon is started on demand.
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$tmp/bus.log" 2>&1 &
pids+=($!)
# Asks without activating, so no second launcher is started.
bus_up() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus | grep -q 'boolean true'
}
wait_until 10 bus_up || fail "the accessibility bus did not start"

env -u QT_SCALE_FACTOR QT_QPA_PLATFORM=xcb QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
  "$program" >"$tmp/program.log" 2>&1 &
pids+=($!)

# Debian's python has pyatspi; a python found first on PATH may not.
status=0
/usr/bin/python3 "$here/a11y_client.py" $((limit - SECONDS)) >"$tmp/client.out" 2>"$tmp/client.log" || status=$?
summary=$(tail -n1 "$tmp/client.out")
head -n -1 "$tmp/client.out"
if [[ ! $summary =~ $summary_format ]]; then
  echo "$summary"
  fail "the client ended without a result (status $status)"
fi
((status == 0)) || show_logs
echo "$summary"
exit "$status"
