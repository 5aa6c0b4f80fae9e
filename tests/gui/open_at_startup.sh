#!/usr/bin/env bash
# array-demo FILE.pas on a real X server: a task's file opens under the task's title, any other file under its own
# name; a missing file leaves the built-in program with a message box saying why.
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
if "$tool" wait "Числа Фибоначчи — 09-fibonacci.pas" 20000 >/dev/null; then
  ok "a task's file keeps the task's title"
  import -window root "$artifacts/open-at-startup.png" && ok "screenshot saved"
else
  bad "no window titled by the task"
fi
kill "$pid"; wait "$pid" 2>/dev/null; pid=

own=$(mktemp -d)/fib.pas
{ cat "$tasks/09-fibonacci.pas"; echo "{ a copy of my own }"; } >"$own"
"$app" "$own" &
pid=$!
"$tool" wait "fib.pas — Массивы в Паскале: шаг за шагом" 20000 >/dev/null && ok "any other file is titled by its name" ||
  bad "no window titled by the file"
kill "$pid"; wait "$pid" 2>/dev/null; pid=
rm -rf "$(dirname "$own")"

"$app" /nonexistent/missing.pas &
pid=$!
"$tool" wait "Обработка массивов. ЕГЭ 2011. Ворлип." 20000 >/dev/null && ok "built-in program stays" || bad "no built-in window"
"$tool" wait "Программа не открыта" 5000 >/dev/null && ok "message box says the file was not opened" || bad "no message box"
import -window root "$artifacts/open-missing.png"
echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
