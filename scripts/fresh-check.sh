#!/usr/bin/env bash
# Proves the README's two commands on a machine that has nothing: a minimal Debian 12 root (debootstrap minbase,
# from the mirror in this machine's apt sources) with only git added, the commit under test cloned into it, then
# the run command (with no display it must build, then say so and fail) and the test command, with no locale.
# Usage: scripts/fresh-check.sh   (checks HEAD; needs root or sudo, and network). Logs go to build-fresh/.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)

if [[ $(id -u) -ne 0 ]]; then exec sudo -E bash "$0" "$@"; fi

work=$repo/build-fresh
root=$work/root
suite=bookworm

# The first URI of this machine's apt sources that serves SUITE, in one-line or deb822 form.
host_uri() {
  local wanted=$1
  {
    cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
      awk -v s="$wanted" '$1 == "deb" { i = 2; if ($2 ~ /^\[/) while (i <= NF && $(i - 1) !~ /\]$/) i++;
                                         if ($(i + 1) == s) print $i }'
    cat /etc/apt/sources.list.d/*.sources 2>/dev/null |
      awk -v s="$wanted" 'BEGIN { RS = ""; FS = "\n" }
        { uri = ""; types = 0; suites = 0; on = 1
          for (i = 1; i <= NF; i++) {
            if ($i ~ /^URIs:/) { split(substr($i, 6), u, " "); for (k in u) if (u[k] != "") { uri = u[k]; break } }
            if ($i ~ /^Types:/ && (" " substr($i, 7) " ") ~ / deb /) types = 1
            if ($i ~ /^Suites:/ && (" " substr($i, 8) " ") ~ (" " s " ")) suites = 1
            if ($i ~ /^Enabled:[[:space:]]*no/) on = 0 }
          if (uri != "" && types && suites && on) print uri }'
  } | head -n1
}

# Processes whose root directory is the fresh root: daemons a test left behind would keep its mounts busy.
kill_inside() {
  local proc pid
  for proc in /proc/[0-9]*; do
    pid=${proc#/proc/}
    [[ $(readlink "$proc/root" 2>/dev/null) == "$root" ]] && kill -KILL "$pid" 2>/dev/null
  done
  return 0
}

mounted_below() { awk -v r="$1" '$5 == r || index($5, r "/") == 1 { print $5 }' /proc/self/mountinfo; }

mounts=()  # in the order made
unmount_all() {
  kill_inside
  local i
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}"
  done
  mounts=()
}
mount_at() {  # mount arguments...; the last one is the mount point
  mount "$@"
  mounts+=("${!#}")
}

# Runs in a private mount namespace: every mount made here vanishes with it, and is unmounted on exit anyway.
inside_namespace() {
  local sha=$1
  trap unmount_all EXIT
  trap 'exit 130' INT TERM
  mount_at -t proc proc "$root/proc"
  mount_at -o ro --bind /sys "$root/sys"
  mount_at --bind /dev "$root/dev"
  mount_at --bind /dev/pts "$root/dev/pts"
  mount_at -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm"

  # A clean environment: no locale, no display, CI as in CI; the inner test command skips this stage.
  local -a clean=(env -i HOME=/root TERM=dumb CI=true ARRAYDEMO_IN_FRESH_ROOT=1
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin)
  echo "-- clone $sha"
  chroot "$root" "${clean[@]}" bash -euc "
    git clone -q /root/under-test.bundle /root/array-demo
    git -C /root/array-demo checkout -q --detach $sha" </dev/null >"$work/clone.log" 2>&1 ||
    { tail -n 40 "$work/clone.log"; return 1; }

  echo "-- ./scripts/run.sh (no display: must build, then refuse)"
  local status=0 started=$SECONDS
  chroot "$root" "${clean[@]}" bash -c 'cd /root/array-demo && ./scripts/run.sh' </dev/null >"$work/run.log" 2>&1 ||
    status=$?
  echo "   exit code $status after $((SECONDS - started)) s; last line: $(tail -n1 "$work/run.log")"
  if ((status == 0)) || [[ $(tail -n1 "$work/run.log") != "array-demo: no graphical display available"* ]] ||
    [[ ! -x $root/root/array-demo/build/src/app/array-demo ]]; then
    echo "FAIL: run.sh must build the program, then exit non-zero saying there is no display"
    tail -n 60 "$work/run.log"
    return 1
  fi

  echo "-- ./scripts/test.sh"
  started=$SECONDS
  status=0
  chroot "$root" "${clean[@]}" bash -c 'cd /root/array-demo && ./scripts/test.sh' </dev/null >"$work/test.log" 2>&1 ||
    status=$?
  echo "   exit code $status after $((SECONDS - started)) s"
  if ((status != 0)); then
    echo "FAIL: test.sh in the fresh root"
    tail -n 80 "$work/test.log"
    return 1
  fi
}

if [[ ${1:-} == --in-namespace ]]; then
  inside_namespace "$2"
  exit
fi

for tool in debootstrap git chroot unshare; do
  command -v "$tool" >/dev/null || { echo "fresh-check: $tool is missing (scripts/setup.sh installs it)" >&2; exit 2; }
done
sha=$(git -C "$repo" rev-parse HEAD)
if [[ -n $(git -C "$repo" status --porcelain --untracked-files=no) ]]; then
  echo "fresh-check: note: uncommitted changes are not part of this check, only commit $sha"
fi
mirror=$(host_uri "$suite")
mirror=${mirror:-http://deb.debian.org/debian}
security=$(host_uri "$suite-security")

remove_root() {
  [[ -d $root ]] || return 0
  kill_inside
  if [[ -n $(mounted_below "$root") ]]; then
    echo "fresh-check: still mounted below $root, not removing it:" >&2
    mounted_below "$root" >&2
    return 1
  fi
  rm -rf --one-file-system "$root"
}
trap remove_root EXIT
trap 'exit 130' INT TERM

remove_root
mkdir -p "$work"
rm -f "$work"/*.log
total_start=$SECONDS
echo "== fresh Debian 12 root from $mirror, commit $sha"
if ! debootstrap --variant=minbase --include=git "$suite" "$root" "$mirror" >"$work/debootstrap.log" 2>&1; then
  tail -n 40 "$work/debootstrap.log"
  [[ -f $root/debootstrap/debootstrap.log ]] && tail -n 40 "$root/debootstrap/debootstrap.log"
  echo "FAIL: debootstrap"
  exit 1
fi
echo "   debootstrap: $((SECONDS - total_start)) s"
# The sources a Debian 12 installation has: the release, its updates and, where this machine has it, security.
{
  echo "deb $mirror $suite main"
  echo "deb $mirror $suite-updates main"
  [[ -n $security ]] && echo "deb $security $suite-security main"
} >"$root/etc/apt/sources.list"
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
git -C "$repo" bundle create "$root/root/under-test.bundle" HEAD 2>"$work/bundle.log" ||
  { cat "$work/bundle.log"; exit 1; }

status=0
unshare --mount --propagation private -- bash "$0" --in-namespace "$sha" || status=$?
remove_root || status=1
echo "== fresh root: $( ((status == 0)) && echo passed || echo FAILED) in $((SECONDS - total_start)) s"
exit "$status"
