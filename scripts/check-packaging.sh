#!/usr/bin/env bash
# Checks what a finished build ships: the installed tree and its metadata, the Windows resources, and the .deb
# (install, start the installed program, purge). Usage: scripts/check-packaging.sh BUILD_DIR
set -euo pipefail

if [[ $# -ne 1 || ! -f $1/CMakeCache.txt ]]; then
  echo "usage: $0 BUILD_DIR  (a configured and built CMake build directory)" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
app_id=io.github.arraydemo.ArrayDemo
package=array-demo
title="Обработка массивов. ЕГЭ 2011. Ворлип."
windres=x86_64-w64-mingw32-windres

as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)
# Waits for another apt or dpkg run to finish instead of failing on its lock.
apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300)

work=$(mktemp -d)
xvfb_pid="" app_pid="" installed_by_us=0

cleanup() {
  set +e
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  # A failed run must not leave the package on the machine for the next one.
  if ((installed_by_us)); then
    "${apt[@]}" remove --purge -y -qq "$package" >/dev/null 2>&1
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

passed=0 failed=0
pass() { echo "ok:   $*"; passed=$((passed + 1)); }
fail() { echo "FAIL: $*"; failed=$((failed + 1)); }
# check DESCRIPTION COMMAND...: one counted result from the command's exit status.
check() {
  local what=$1
  shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}
# Prints a log indented, for failures.
show() { sed 's/^/      | /' "$1"; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
if [[ ! $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]]; then
  echo "check-packaging: no project version in $build/CMakeCache.txt" >&2
  exit 2
fi
echo "== packaging checks of $package $version from $build"

# Paths the package must ship, below the prefix, with the pixel size a PNG icon must have.
shipped=(
  "bin/$package"
  "libexec/$package/array-demo-window"
  "libexec/$package/libarraydemo-print.so"
  "share/applications/$app_id.desktop"
  "share/metainfo/$app_id.metainfo.xml"
  "share/icons/hicolor/scalable/apps/$app_id.svg"
)
for size in 16 24 32 48; do
  shipped+=("share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done

# Width and height from a PNG's header, as "WxH".
png_size() {
  local b
  read -ra b < <(od -An -tu1 -j16 -N8 "$1")
  [[ ${#b[@]} -eq 8 ]] || return 1
  echo "$(((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3]))x$(((b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7]))"
}

# appstreamcli exits 0 on warnings, so its report is read too: any error or warning line fails.
appstream_clean() {
  local log=$1
  shift
  if appstreamcli "$@" >"$log" 2>&1 && ! grep -qE '^[[:space:]]*[EW]: ' "$log"; then
    return 0
  fi
  show "$log"
  return 1
}

desktop_valid() {
  local out
  if out=$(desktop-file-validate "$1" 2>&1) && [[ -z $out ]]; then return 0; fi
  printf '%s\n' "$out" | sed 's/^/      | /'
  return 1
}

# A program in /usr finds its libraries in the system directories; a run path there is a packaging fault.
no_run_path() {
  local dynamic
  dynamic=$(readelf -d "$1" 2>&1) || { printf '      | %s\n' "$dynamic"; return 1; }
  local paths
  paths=$(grep -E '\((RPATH|RUNPATH)\)' <<<"$dynamic" || true)
  [[ -z $paths ]] && return 0
  printf '      | %s\n' "$paths"
  return 1
}

check_installed_tree() {
  echo "-- install to a staging directory"
  local root=$work/stage
  if ! DESTDIR=$root cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1; then
    show "$work/install.log"
    fail "cmake --install with DESTDIR"
    return
  fi
  pass "cmake --install with DESTDIR"

  local path size
  for path in "${shipped[@]}"; do
    check "installed /usr/$path" test -f "$root/usr/$path"
    if [[ $path =~ /([0-9]+x[0-9]+)/apps/.*\.png$ ]]; then
      size=$(png_size "$root/usr/$path" 2>/dev/null || true)
      check "icon /usr/$path is ${BASH_REMATCH[1]} (is ${size:-unreadable})" test "$size" = "${BASH_REMATCH[1]}"
    fi
  done
  check "installed program is executable" test -x "$root/usr/bin/$package"
  check "installed program has no run path" no_run_path "$root/usr/bin/$package"
  check "installed window program has no run path" no_run_path "$root/usr/libexec/$package/array-demo-window"
  check "installed program loads no Qt" bash -c "! ldd '$root/usr/bin/$package' | grep -q libQt6"
  local module=$root/usr/libexec/$package/libarraydemo-print.so
  check "installed print module has no run path" no_run_path "$module"
  check "installed print module finds its libraries" bash -c "ldd '$module' | grep -q libQt6PrintSupport && ! ldd '$module' | grep -q 'not found'"
  check "installed window program starts without Qt's printing library" \
    bash -c "! ldd '$root/usr/libexec/$package/array-demo-window' | grep -q libQt6PrintSupport"

  local desktop=$root/usr/share/applications/$app_id.desktop
  local metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml
  check "desktop-file-validate prints nothing" desktop_valid "$desktop"
  check "desktop entry starts the installed program with a file" grep -qx "Exec=$package %f" "$desktop"
  check "desktop entry opens Pascal and Python sources" \
    grep -qx "MimeType=text/x-pascal;text/x-python3;text/x-python;" "$desktop"
  check "appstreamcli validate: no error or warning" \
    appstream_clean "$work/appstream.log" validate --no-net "$metainfo"
  check "appstreamcli validate-tree: no error or warning" \
    appstream_clean "$work/appstream-tree.log" validate-tree --no-net "$root"
  check "metainfo names release $version" grep -q "<release version=\"$version\"" "$metainfo"
}

check_windows_resources() {
  echo "-- Windows resource script"
  local rc=$build/packaging/array-demo.rc obj=$work/array-demo-rc.o
  if ! command -v "$windres" >/dev/null; then
    fail "$windres is installed"
    return
  fi
  if ! "$windres" -O coff "$rc" "$obj" >"$work/windres.log" 2>&1; then
    show "$work/windres.log"
    fail "windres compiles $rc"
    return
  fi
  check "windres compiles the resource script to an object" test -s "$obj"

  # Read the object back as a resource script and look for what Windows will show.
  local decoded=$work/decoded.rc
  if ! "$windres" -J coff -O rc -i "$obj" -o "$decoded" 2>"$work/windres.log"; then
    show "$work/windres.log"
    fail "windres decodes the object"
    return
  fi
  local numeric="${version//./, }, 0"
  local -a expected=(
    "FILEVERSION $numeric"
    "PRODUCTVERSION $numeric"
    "VALUE \"FileVersion\", \"$version.0\""
    "VALUE \"ProductVersion\", \"$version.0\""
    "Has 4 elements"
    '"\060\060\000\000", 1, 32,'
    '"\040\040\000\000", 1, 32,'
    '"\030\030\000\000", 1, 32,'
    '"\020\020\000\000", 1, 32,'
    'RT_MANIFEST'
    'requestedExecutionLevel level=""asInvoker""'
    'name=""Microsoft.Windows.Common-Controls"" version=""6.0.0.0""'
  )
  local text
  for text in "${expected[@]}"; do
    check "resources contain: $text" grep -qF -- "$text" "$decoded"
  done
}

# Starts the installed program on a private X server and waits for its window.
check_window() {
  local display_file=$work/display display=""
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$display_file" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  local i
  for ((i = 0; i < 100; i++)); do
    display=$(head -n1 "$display_file" 2>/dev/null || true)
    [[ -n $display ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [[ -z $display ]]; then
    show "$work/xvfb.log"
    fail "Xvfb starts"
    return
  fi
  echo "      (Xvfb on :$display)"

  mkdir -m 700 "$work/runtime"
  env -u WAYLAND_DISPLAY DISPLAY=":$display" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" \
    "/usr/bin/$package" >"$work/app.log" 2>&1 &
  app_pid=$!
  local shown=0
  for ((i = 0; i < 200; i++)); do
    # xwininfo converts titles to the locale's charset: without a UTF-8 locale the Cyrillic title is lost.
    if LC_ALL=C.UTF-8 xwininfo -display ":$display" -root -tree 2>/dev/null | grep -qF "\"$title\""; then
      shown=1
      break
    fi
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  if ((shown)); then
    pass "installed /usr/bin/$package opens the window \"$title\""
  else
    show "$work/app.log"
    fail "installed /usr/bin/$package opens the window \"$title\" within 20 s"
  fi
  if [[ -n ${ARRAYDEMO_ARTIFACTS:-} ]] && ((shown)) && command -v import >/dev/null; then
    sleep 1
    import -display ":$display" -window root "$ARRAYDEMO_ARTIFACTS/installed-window.png" 2>/dev/null || true
  fi
  if kill -0 "$app_pid" 2>/dev/null; then
    kill "$app_pid"
    wait "$app_pid" 2>/dev/null || true
  fi
  app_pid=""
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
}

not_known() { ! dpkg-query -W "$1" >/dev/null 2>&1; }

# Fails, naming them, if the package holds paths outside /usr.
only_under_usr() {
  local -a outside
  mapfile -t outside < <(dpkg-deb -c "$1" | awk '{print $6}' | grep -vE '^\./(usr(/.*)?)?$' || true)
  ((${#outside[@]} == 0)) && return 0
  printf '      | outside /usr: %s\n' "${outside[@]}"
  return 1
}

check_deb() {
  echo "-- Debian package"
  if ! (cd "$build" && cpack -G DEB) >"$work/cpack.log" 2>&1; then
    show "$work/cpack.log"
    fail "cpack -G DEB"
    return
  fi
  local -a debs
  mapfile -t debs < <(compgen -G "$build/${package}_${version}_*.deb" || true)
  local deb=${debs[0]:-}
  if [[ -z $deb ]]; then
    show "$work/cpack.log"
    fail "cpack -G DEB makes ${package}_${version}_*.deb"
    return
  fi
  pass "cpack -G DEB made $(basename "$deb")"

  local depends
  depends=$(dpkg-deb -f "$deb" Depends)
  check "package name is $package" test "$(dpkg-deb -f "$deb" Package)" = "$package"
  check "package version is $version" test "$(dpkg-deb -f "$deb" Version)" = "$version"
  check "package section is education" test "$(dpkg-deb -f "$deb" Section)" = "education"
  check "package has a maintainer" test -n "$(dpkg-deb -f "$deb" Maintainer)"
  local dep
  for dep in fonts-liberation qt6-translations-l10n libqt6widgets6 libc6; do
    check "package depends on $dep" grep -qE "(^|, )$dep( |,|$)" <<<"$depends"
  done
  check "every packaged file is under /usr" only_under_usr "$deb"

  installed_by_us=1
  if ! (cd "$build" && "${apt[@]}" install -y -qq "./$(basename "$deb")") \
    >"$work/apt-install.log" 2>&1; then
    show "$work/apt-install.log"
    fail "apt-get install ./$(basename "$deb")"
    return
  fi
  pass "apt-get install ./$(basename "$deb")"

  local listed=$work/listed files=$work/files path
  dpkg -L "$package" >"$listed"
  # Only files: directories such as /usr/bin are shared with other packages and stay.
  while IFS= read -r path; do
    if [[ -f $path || -L $path ]]; then echo "$path"; fi
  done <"$listed" >"$files"
  for path in "${shipped[@]}"; do
    check "dpkg -L lists /usr/$path" grep -qx "/usr/$path" "$listed"
  done

  check_window

  if ! "${apt[@]}" remove --purge -y -qq "$package" \
    >"$work/apt-remove.log" 2>&1; then
    show "$work/apt-remove.log"
    fail "apt-get remove --purge $package"
    return
  fi
  pass "apt-get remove --purge $package"
  check "$package is no longer known to dpkg" not_known "$package"
  if not_known "$package"; then installed_by_us=0; fi
  local left=()
  while IFS= read -r path; do
    if [[ -e $path || -L $path ]]; then left+=("$path"); fi
  done <"$files"
  if ((${#left[@]})); then
    printf '      | left behind: %s\n' "${left[@]}"
  fi
  check "all $(wc -l <"$files") files of the package are gone" test "${#left[@]}" -eq 0
}

check_installed_tree
check_windows_resources
check_deb

echo "packaging: $passed passed, $failed failed"
((failed == 0))
