#!/usr/bin/env bash
# array-demo FILE.pas on a real X server: the window opens titled by the file; a missing file leaves the
# built-in program with a message box saying why.
set -u
app=$1 tool=$2 tasks=$3
artifacts=${ARRAYDEMO_ARTIFACTS:-$(mktemp -d)}
passed=0 failed=0
ok() { passed=$((passed + 1)); echo "ok   $1"; }
bad() { failed=$((failed + 1)); echo "FAIL $1"; }
pid=
finish() { [[ -n $pid ]] && kill "$pid" 2>/dev/null; wait 2>/dev/null; }
trap finish EXIT

"$app" "$tasks/09-fibonacci.pas" &
pid=$!
if "$tool" wait "09-fibonacci.pas — Массивы в Паскале: шаг за шагом" 20000 >/dev/null; then
  ok "window titled by the opened file"
  import -window root "$artifacts/open-at-startup.png" && ok "screenshot saved"
else
  bad "no window titled by the file"
fi
kill "$pid"; wait "$pid" 2>/dev/null; pid=

"$app" /nonexistent/missing.pas &
pid=$!
"$tool" wait "Обработка массивов. ЕГЭ 2011. Ворлип." 20000 >/dev/null && ok "built-in program stays" || bad "no built-in window"
"$tool" wait "Программа не открыта" 5000 >/dev/null && ok "message box says the file was not opened" || bad "no message box"
import -window root "$artifacts/open-missing.png"
echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
