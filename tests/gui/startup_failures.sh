#!/usr/bin/env bash
# Start-up environments and how the program answers each: a refused setting or a missing display ends at once
# with one line and a non-zero code; a usable one keeps the window running (stopped by timeout, code 124).
# Every case is bounded in time, so a start that hangs fails instead of blocking the run.
set -u
app=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# A fontconfig setup that knows no font directory at all.
cat >"$work/no-fonts.conf" <<'XML'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig><cachedir>NOCACHE</cachedir></fontconfig>
XML
sed -i "s|NOCACHE|$work/fc-cache|" "$work/no-fonts.conf"

passed=0 failed=0
# case NAME EXPECTED_CODE EXPECTED_STDERR COMMAND...: with text, stderr must be that one line (matched as a
# substring); without, stderr must be empty. Code 124 means still running when the time ran out.
case_() {
  local name=$1 want_rc=$2 want_text=$3
  shift 3
  local limit=10
  [[ $want_rc -eq 124 ]] && limit=3
  local err rc lines
  err=$(timeout -k 2 "$limit" "$@" 2>&1 >/dev/null)
  rc=$?
  lines=$(printf '%s' "$err" | grep -c '' || true)
  if [[ $rc -eq $want_rc && (($lines -eq 0 && -z $want_text) || ($lines -eq 1 && -n $want_text && $err == *"$want_text"*)) ]]; then
    passed=$((passed + 1))
    echo "ok   $name: exit $rc${err:+, \"$err\"}"
  else
    failed=$((failed + 1))
    echo "FAIL $name: exit $rc (want $want_rc), stderr: ${err:-(empty)}"
  fi
}
# On the offscreen platform a window is really made unless start-up refuses.
offscreen=(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen)
range="it must be a number from 0.5 to 8"
for factor in 0 -1 nan 1e308 1000 abc; do
  case_ "scale factor $factor" 2 "array-demo: QT_SCALE_FACTOR=$factor is refused: $range" \
    "${offscreen[@]}" QT_SCALE_FACTOR="$factor" "$app"
done
case_ "scale factor 2" 124 "" "${offscreen[@]}" QT_SCALE_FACTOR=2 "$app"
case_ "screen scale factor 1000" 2 "QT_SCREEN_SCALE_FACTORS=1000 is refused" \
  "${offscreen[@]}" QT_SCREEN_SCALE_FACTORS=1000 "$app"
case_ "font dpi 100000" 2 "QT_FONT_DPI=100000 is refused: it must be a whole number from 48 to 768" \
  "${offscreen[@]}" QT_FONT_DPI=100000 "$app"
case_ "no display" 1 "array-demo: no graphical display available" \
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$app"
case_ "bogus platform" 2 "array-demo: cannot start the window system" env QT_QPA_PLATFORM=no-such-platform "$app"
case_ "unreachable X display" 2 "array-demo: cannot start the window system" \
  env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY=:999 "$app"
case_ "no fonts" 124 "array-demo: no installed font has Cyrillic letters, so texts will show as boxes; install the package fonts-liberation" \
  "${offscreen[@]}" FONTCONFIG_FILE="$work/no-fonts.conf" "$app"
case_ "no locale" 124 "" env -i PATH="$PATH" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" QT_QPA_PLATFORM=offscreen "$app"
# An unknown option ends at once with the usage instead of a window (a plain word is a program file to open:
# open_at_startup.sh); Qt's own options still reach Qt.
err=$(timeout -k 2 10 "${offscreen[@]}" "$app" --no-such-option --another=1 2>&1 >/dev/null)
rc=$?
if [[ $rc -eq 2 && $err == "array-demo: неизвестный параметр «--no-such-option»"*"Использование:"* ]]; then
  passed=$((passed + 1))
  echo "ok   unknown options: exit 2 with the usage"
else
  failed=$((failed + 1))
  echo "FAIL unknown options: exit $rc (want 2), stderr: ${err:-(empty)}"
fi
case_ "Qt's own options" 124 "" "${offscreen[@]}" "$app" -reverse -style fusion
echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
