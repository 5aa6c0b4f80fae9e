#!/usr/bin/env bash
# The program in a real X server: its window maps with the right title and size, takes clicks, and the
# program exits with code 0 when the window is closed in automatic mode, and at once when another program
# destroys the window.
set -u
app=$1 tool=$2
title="Обработка массивов. ЕГЭ 2011. Ворлип."
artifacts=${ARRAYDEMO_ARTIFACTS:-$(mktemp -d)}
mkdir -p "$artifacts"
# The user's view settings (full-screen, contrast) must not change what the test sees.
export XDG_CONFIG_HOME=$(mktemp -d)
# Qt warns on stderr without a runtime directory; the test reads stderr.
[[ -n ${XDG_RUNTIME_DIR:-} ]] || { XDG_RUNTIME_DIR=$(mktemp -d) && chmod 700 "$XDG_RUNTIME_DIR" && export XDG_RUNTIME_DIR; }
passed=0 failed=0
ok() { passed=$((passed + 1)); echo "ok   $1"; }
bad() { failed=$((failed + 1)); echo "FAIL $1"; }

work=$(mktemp -d)
# Xvfb picks a free display itself and writes its number: display files in /tmp do not show servers of other
# containers or chroots that share the abstract socket namespace.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
app_pid=
cleanup() {
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 100); do
  [[ -s $work/display ]] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
if [[ ! -s $work/display ]]; then
  echo "FAIL Xvfb did not start:"
  sed 's/^/  | /' "$work/xvfb.log"
  exit 1
fi
export DISPLAY=:$(head -n1 "$work/display")

env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY "$app" &
app_pid=$!

read -r _ wx wy ww wh < <("$tool" wait "$title" 20000) || { bad "window mapped"; echo "$passed passed, $failed failed"; exit 1; }
ok "window mapped with its title"
[[ $ww -eq 1056 && $wh -eq 639 ]] && ok "client area 1056x639" || bad "client area is ${ww}x${wh}"

# Dark-grey disc pixels of a button's picture: a button shows its picture only while enabled.
disc_pixels() {  # left offset of the button in the bar, its width
  import -window root "$artifacts/.probe.png" 2>/dev/null
  convert "$artifacts/.probe.png" -crop "$(($2 - 4))x36+$((wx + $1 + 2))+$((wy + wh - 40))" txt:- | grep -ci '#404040'
}
click() { xdotool mousemove "$((wx + $1))" "$((wy + wh - 22))" click 1; sleep 0.4; }

sleep 0.5
[[ $(disc_pixels 0 81) -gt 20 ]] && ok "Start shows its picture" || bad "Start has no picture"
click 40   # Start
[[ $(disc_pixels 0 81) -eq 0 ]] && ok "click on Start disabled it" || bad "Start still enabled after a click"
[[ $(disc_pixels 81 75) -gt 20 ]] && ok "Next enabled" || bad "Next not enabled after Start"
click 193  # Stop
click 289  # Auto
[[ $(disc_pixels 156 75) -gt 20 && $(disc_pixels 81 75) -eq 0 ]] && ok "automatic mode" || bad "Auto did not start"
sleep 2.2
import -window root "$artifacts/real-window.png" && ok "screenshot saved to $artifacts/real-window.png"
rm -f "$artifacts/.probe.png"

"$tool" close "$title"
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app_pid" 2>/dev/null; then
  bad "program still running after its window was closed"
else
  wait "$app_pid"; rc=$?; app_pid=
  [[ $rc -eq 0 ]] && ok "exit code 0 after closing in automatic mode" || bad "exit code $rc"
fi

# Another program destroys the window in automatic mode: the run must not go on with nothing on screen.
env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY "$app" 2>"$work/app.err" &
app_pid=$!
if read -r wid wx wy ww wh < <("$tool" wait "$title" 20000); then
  click 289  # Auto
  [[ $(disc_pixels 156 75) -gt 20 ]] || bad "Auto did not start before the window was destroyed"
  xdotool windowclose "$wid"
  for _ in $(seq 10); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$app_pid" 2>/dev/null; then
    bad "program still running 1 s after its window was destroyed"
  else
    wait "$app_pid"; rc=$?; app_pid=
    message=$(cat "$work/app.err")
    [[ $rc -eq 1 && $message == "array-demo: the window was destroyed by another program; exiting" ]] \
      && ok "exit code 1 and one line when the window is destroyed in automatic mode" \
      || bad "after the window was destroyed: exit code $rc, stderr: $message"
  fi
else
  bad "second window mapped"
fi
echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
