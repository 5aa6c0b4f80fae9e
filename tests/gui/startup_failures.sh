#!/usr/bin/env bash
# A start with no display, or with a platform that cannot load, ends with one line and a non-zero code.
set -u
app=$1
passed=0 failed=0
check() {  # name, expected exit code, expected text on stderr, command...
  local name=$1 want_rc=$2 want_text=$3; shift 3
  local err rc
  err=$("$@" 2>&1 >/dev/null); rc=$?
  local lines; lines=$(printf '%s' "$err" | grep -c '' || true)
  if [[ $rc -eq $want_rc && ( -z $want_text || ( $err == *"$want_text"* && $lines -eq 1 ) ) ]]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1)); echo "FAIL $name: exit $rc, stderr: $err"
  fi
}
check no-display 1 "no graphical display available" env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$app"
check bad-platform 2 "cannot start the window system" env QT_QPA_PLATFORM=no-such-platform "$app"
check bad-x11-display 2 "cannot start the window system" env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY=:999 "$app"
# Unknown arguments are ignored: the window still comes up and runs until stopped.
check unknown-arguments 124 "" env QT_QPA_PLATFORM=offscreen timeout 3 "$app" --no-such-option extra words
echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
