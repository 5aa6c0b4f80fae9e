#!/usr/bin/env bash
# array-demo --trace: CSV on standard output and in files, HTML, a landscape PDF holding every row with the header
# on every page, and unwritable paths (one message, exit code 1, nothing left). Usage: trace_command.sh ARRAY_DEMO
set -uo pipefail
app=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM  # the PDF must come out with no display at all

failed=0
fail() { echo "FAIL: $*"; failed=1; }
ok() { echo "ok:   $*"; }

# Standard output: the CSV, byte for byte the same as the file.
"$app" --trace >"$work/stdout.csv" 2>"$work/err" || fail "--trace to standard output exits $?"
[[ -s $work/err ]] && fail "--trace to standard output wrote to standard error: $(cat "$work/err")"
"$app" --trace "$work/t.csv" || fail "--trace t.csv exits $?"
cmp -s "$work/stdout.csv" "$work/t.csv" && ok "the CSV file is what standard output gets" || fail "CSV file differs from standard output"
header=$(head -n1 "$work/t.csv" | tr -d '\r')
expected=$'\xEF\xBB\xBF''Шаг;Строка;Оператор;i;A[0];A[1];A[2];A[3];A[4];A[5];A[6];A[7];A[8];A[9];A[10];Вывод'
[[ $header == "$expected" ]] && ok "CSV header" || fail "CSV header is '$header'"

"$app" --trace "$work/t.html" || fail "--trace t.html exits $?"
grep -q '<td class="out">Программа закончена...</td>' "$work/t.html" && ok "HTML ends with the closing row" ||
  fail "HTML lacks the closing row"

# The PDF: landscape A4 pages, every CSV row in its text, the header row on each page; nothing on standard error,
# even with no desktop session (no XDG_RUNTIME_DIR).
env -u XDG_RUNTIME_DIR "$app" --trace "$work/t.pdf" 2>"$work/err" || fail "--trace t.pdf exits $?: $(cat "$work/err")"
[[ -s $work/err ]] && fail "--trace t.pdf wrote to standard error: $(cat "$work/err")"
pages=$(pdfinfo "$work/t.pdf" | sed -n 's/^Pages: *//p')
size=$(pdfinfo "$work/t.pdf" | sed -n 's/^Page size: *//p')
[[ $size == "842 x 595 pts (A4)" ]] && ok "PDF pages are landscape A4" || fail "PDF page size is '$size'"
pdftotext -layout "$work/t.pdf" "$work/t.txt" || fail "pdftotext cannot read the PDF"
if python3 - "$work/t.csv" "$work/t.txt" "$pages" <<'PY'; then ok "PDF holds every row and repeats the header on its $pages pages"; else fail "PDF text"; fi
import csv, sys
csv_path, text_path, pages = sys.argv[1], sys.argv[2], int(sys.argv[3])
with open(csv_path, encoding="utf-8-sig", newline="") as f:
    rows = list(csv.reader(f, delimiter=";"))
text_lines = [line.split() for line in open(text_path, encoding="utf-8").read().replace("\f", "\n").splitlines()]
header = rows[0]
headers_seen = sum(1 for words in text_lines if words == header)
problems = []
if pages < 2 or headers_seen != pages:
    problems.append(f"header rows {headers_seen}, pages {pages}")
def shown(field, last):
    # Printed text as the table shows it; the closing message as it is.
    return field.replace(" ", "·").replace("\n", "¶") if last and field and "закончена" not in field else field
lines_at = {}
for i, words in enumerate(text_lines):
    if words and words[0].isdigit():
        lines_at.setdefault(words[0], []).append(words)
for row in rows[1:]:
    want = " ".join(shown(f, i == len(row) - 1) for i, f in enumerate(row)).split()
    if want not in lines_at.get(row[0], []):
        problems.append(f"step {row[0]}: no line {want}")
print("\n".join(problems[:10]))
sys.exit(1 if problems else 0)
PY

# Unwritable paths: one line on standard error naming the file, exit code 1, nothing written or left behind.
mkdir "$work/out" "$work/out/dir.csv"
touch "$work/out/plain"
for target in "$work/missing/t.csv" "$work/out/plain/t.pdf" "$work/out/dir.csv" "/proc/t.html"; do
  before=$(ls -A "$work/out")
  "$app" --trace "$target" >"$work/stdout" 2>"$work/err"
  code=$?
  after=$(ls -A "$work/out")
  lines=$(grep -c '' "$work/err")
  if [[ $code -eq 1 && $lines -eq 1 ]] && grep -qF "не удалось записать «$target»: " "$work/err" && [[ ! -s $work/stdout &&
    $before == "$after" && ! -f $target ]]; then
    ok "unwritable $target: $(cat "$work/err")"
  else
    fail "unwritable $target: exit $code, files '$after', stderr: $(cat "$work/err")"
  fi
done

# A Pascal file's trace goes through the same writers: its own columns, any format, written whole or not at all.
printf 'var i: integer; B: array[-2..2] of integer;\nbegin\n  for i := -2 to 2 do B[i] := i * i;\n  write(B[2]:3)\nend.\n' >"$work/p.pas"
"$app" --trace "$work/p.html" "$work/p.pas" || fail "--trace p.html p.pas exits $?"
grep -q '<th>B\[-2\]</th>' "$work/p.html" && ok "a Pascal file's HTML names its own cells" || fail "p.html lacks the B[-2] column"
"$app" --trace "$work/p.pdf" "$work/p.pas" 2>"$work/err" || fail "--trace p.pdf p.pas exits $?: $(cat "$work/err")"
pdftotext "$work/p.pdf" - | grep -q 'B\[2\]' && ok "a Pascal file's PDF" || fail "p.pdf lacks the B[2] column"
"$app" --trace "$work/missing/p.csv" "$work/p.pas" 2>"$work/err"
[[ $? -eq 1 && ! -e $work/missing ]] && grep -qF "не удалось записать «$work/missing/p.csv»: Такой папки нет" "$work/err" &&
  ok "a Pascal file's unwritable trace: exit 1" || fail "Pascal trace to an unwritable path: $(cat "$work/err")"

# Not a trace file name: a usage error.
"$app" --trace "$work/t.txt" 2>/dev/null
[[ $? -eq 2 ]] && ok "an unknown format is a usage error" || fail "unknown format exit code"
exit $failed
