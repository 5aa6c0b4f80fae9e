#!/usr/bin/env bash
# SIGTERM in the middle of a long PDF export, onto tmpfs and onto a FUSE mount (bindfs, as USB sticks with NTFS or
# exFAT are mounted): the process ends, the old file is unchanged and nothing else is left in the folder.
# Usage: export_signals.sh ARRAY_DEMO. Needs root for the mounts; says so and skips a mount it cannot make.
set -uo pipefail
app=$1
work=$(mktemp -d)
mounts=()
cleanup() {
  for m in "${mounts[@]}"; do umount "$m" 2>/dev/null || fusermount3 -u "$m" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$work
unset DISPLAY WAYLAND_DISPLAY
failed=0 passed=0
ok() { echo "ok   $*"; passed=$((passed + 1)); }
fail() { echo "FAIL $*"; failed=$((failed + 1)); }

# About 600 000 steps over a dozen cells: a PDF of many thousand pages, far longer than the wait below.
printf 'var i: integer; A: array[1..10] of integer;\nbegin\n  for i := 1 to 300000 do\n    A[i mod 10 + 1] := i\nend.\n' >"$work/long.pas"

# export_killed NAME DIR [BACKING_DIR]: starts the export into DIR, kills it once it writes, checks what is left.
export_killed() {
  local name=$1 dir=$2 backing=${3:-$2}
  echo "old handout" >"$dir/handout.pdf"
  "$app" --trace "$dir/handout.pdf" "$work/long.pas" 2>"$work/err" &
  local pid=$! writing=0 i
  for ((i = 0; i < 300; i++)); do  # until it holds a file in DIR open (the temporary one), at most 30 s
    if ls -l "/proc/$pid/fd" 2>/dev/null | grep -qF -- "-> $dir/"; then
      writing=1
      break
    fi
    sleep 0.1
  done
  local named
  named=$(ls -A "$backing" | grep -v '^handout.pdf$' | tr '\n' ' ')
  kill -TERM "$pid"
  wait "$pid"
  local code=$?
  local left
  left=$(ls -A "$backing" | tr '\n' ' ')
  if ((writing)) && [[ $code -eq 143 && $left == "handout.pdf " && $(cat "$dir/handout.pdf") == "old handout" ]]; then
    ok "$name: SIGTERM while writing (temporary file ${named:-without a name}) leaves only the old file"
  else
    fail "$name: writing $writing, exit $code, left: $left, stderr: $(cat "$work/err")"
  fi
}

mkdir "$work/tmpfs"
if mount -t tmpfs -o size=256m tmpfs "$work/tmpfs" 2>/dev/null; then
  mounts+=("$work/tmpfs")
  export_killed tmpfs "$work/tmpfs"
else
  echo "SKIP tmpfs: cannot mount one here (needs root)"
fi

mkdir "$work/backing" "$work/fuse"
if [[ ! -e /dev/fuse ]]; then
  echo "SKIP FUSE: /dev/fuse is missing on this machine"
elif ! command -v bindfs >/dev/null; then
  echo "SKIP FUSE: bindfs is not installed (scripts/setup.sh installs it)"
elif bindfs "$work/backing" "$work/fuse" 2>"$work/bindfs.log"; then
  mounts+=("$work/fuse")
  export_killed "FUSE (bindfs)" "$work/fuse" "$work/backing"
else
  echo "SKIP FUSE: bindfs cannot mount here: $(cat "$work/bindfs.log")"
fi
echo "$passed passed, $failed failed"
((failed == 0))
