#!/usr/bin/env bash
# The program in a real X server: its window maps with the right title and size, takes clicks,
# and the program exits with code 0 when the window is closed in automatic mode.
set -u
app=$1 tool=$2
title="Обработка массивов. ЕГЭ 2011. Ворлип."
artifacts=${ARRAYDEMO_ARTIFACTS:-$(mktemp -d)}
mkdir -p "$artifacts"
# The user's view settings (full-screen, contrast) must not change what the test sees.
export XDG_CONFIG_HOME=$(mktemp -d)
passed=0 failed=0
ok() { passed=$((passed + 1)); echo "ok   $1"; }
bad() { failed=$((failed + 1)); echo "FAIL $1"; }

for n in $(seq 90 140); do
  [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] || { display=:$n; break; }
done
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
app_pid=
cleanup() { [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null; kill "$xvfb" 2>/dev/null; wait 2>/dev/null; }
trap cleanup EXIT
export DISPLAY=$display
for _ in $(seq 100); do [[ -e /tmp/.X11-unix/X${display#:} ]] && break; sleep 0.05; done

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
echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
