#!/usr/bin/env bash
# The program itself, run twice on one X server (start it with on_screen.sh): F11 and Ctrl+Shift+C in the
# first run come back in the second, which opens full-screen with the scheme on.
# Usage: restart_e2e.sh PROGRAM X11_TOOL. Ends with "N passed, M failed".
set -u
app=$1 tool=$2
title="Обработка массивов. ЕГЭ 2011. Ворлип."
read -r screen_w screen_h < <(xdpyinfo | sed -n 's/^ *dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/\1 \2/p')
passed=0 failed=0
ok() { passed=$((passed + 1)); echo "ok   $1"; }
bad() { failed=$((failed + 1)); echo "FAIL $1"; }
app_pid=
cleanup() { [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null; wait 2>/dev/null; }
trap cleanup EXIT

start() {
  "$app" &
  app_pid=$!
  read -r win _ _ ww wh < <("$tool" wait "$title" 20000) || { bad "window mapped"; return 1; }
  sleep 0.5
}
stop() {
  "$tool" close "$title"
  for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  wait "$app_pid" && ok "closed with exit code 0" || bad "exit code $?"
  app_pid=
}

start || { echo "$passed passed, $failed failed"; exit 1; }
[[ $ww -eq 1056 && $wh -eq 639 ]] && ok "first run opens the normal window" || bad "first run is ${ww}x${wh}"
xdotool windowfocus --sync "$win" key F11 key ctrl+shift+c
sleep 0.5
stop
settings=${XDG_CONFIG_HOME:-$HOME/.config}/array-demo/array-demo.ini
grep -q 'fullScreen=true' "$settings" && grep -q 'contrast=true' "$settings" &&
  ok "both choices stored in $settings" || bad "settings file holds: $(cat "$settings" 2>&1)"

start || { echo "$passed passed, $failed failed"; exit 1; }
sleep 0.5
read -r _ _ _ ww wh < <("$tool" wait "$title" 1000)
[[ $ww -eq $screen_w && $wh -eq $screen_h ]] && ok "second run opens full-screen" || bad "second run is ${ww}x${wh}"
# The line numbers' dark grey (#595959) shows only with the scheme on.
import -window root "${ARRAYDEMO_ARTIFACTS:-/tmp}/restart-second-run.png" 2>/dev/null
[[ $(convert "${ARRAYDEMO_ARTIFACTS:-/tmp}/restart-second-run.png" txt:- | grep -ci '#595959') -gt 100 ]] &&
  ok "second run has the contrast scheme on" || bad "no dark grey captions in the second run"
stop
echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
