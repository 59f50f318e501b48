#!/usr/bin/env bash
# Makes the release (scripts/release.sh) and uses each of its parts as a host
# developer would:
#   Debian packages  installed with dpkg into a fresh root, whose package
#                    database lists this machine's packages so that their
#                    dependencies are checked; examples/minimal_host.cpp built
#                    against them with find_package and with pkg-config and
#                    run; `tarnlink caps`; the Python module imported; then
#                    purged, leaving nothing behind
#   Windows archive  unpacked into an empty directory; the tool and the
#                    minimal host, built against the archive, run from there
#                    under Wine
#   Python wheel     installed into a fresh virtual environment with pip,
#                    without a package index; the Python suite runs against it
# Run after scripts/test-windows.sh, whose build tree it reuses.
#   scripts/test-release.sh [debian|windows|wheel]...   (none: all)
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD

parts=("$@")
[ ${#parts[@]} -gt 0 ] || parts=(debian windows wheel)
scripts/release.sh "${parts[@]}"

version=$(sed -n 's/^project(TarnLink VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
work=$(mktemp -d "${TMPDIR:-/tmp}/tarnlink-release.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# expect_output DESCRIPTION PATTERN COMMAND...: runs the command, which must
# succeed and print a line that matches the extended regular expression.
expect_output() {
  local description=$1 pattern=$2 output
  shift 2
  output=$("$@" 2>&1) || fail "$description: exit status $? from $*:"$'\n'"$output"
  output=${output//$'\r'/} # Windows programs end their lines with CR LF
  grep -Eq "$pattern" <<<"$output" || fail "$description: no line matches '$pattern' in:"$'\n'"$output"
  echo "ok: $description"
}

# The minimal host answers this when the box took its command and gave the setting back.
host_success='^send: kTLSuccess, request: kTLSuccess, host channel 5 muted: yes$'

test_debian_packages() {
  local root=$work/root arch libdir
  arch=$(dpkg --print-architecture)
  local runtime=dist/libtarnlink1_${version}_${arch}.deb dev=dist/libtarnlink-dev_${version}_${arch}.deb
  local tools=dist/tarnlink-tools_${version}_${arch}.deb python=dist/python3-tarnlink_${version}_${arch}.deb
  for deb in "$runtime" "$dev" "$tools" "$python"; do
    [ -f "$deb" ] || fail "$deb was not made"
  done
  expect_output "libtarnlink1 needs the C++ runtime" 'libstdc\+\+6' dpkg-deb -f "$runtime" Depends
  expect_output "libtarnlink-dev needs its libraries" '^libtarnlink1 \(= '"$version"'\)$' dpkg-deb -f "$dev" Depends
  expect_output "tarnlink-tools needs its libraries" '(^|, )libtarnlink1 \(= '"$version"'\)(,|$)' \
    dpkg-deb -f "$tools" Depends
  expect_output "python3-tarnlink needs its libraries and interpreter" \
    'libtarnlink1 \(= '"$version"'\).*python3 \(>= 3\.[0-9]+\)' dpkg-deb -f "$python" Depends
  expect_output "the shared libraries are named after their SONAME" \
    '^libtarnlink_virtual\.so\.1 -> libtarnlink_virtual\.so\.1\.' \
    bash -c "dpkg-deb -c '$runtime' | awk '{print \$(NF-2), \$(NF-1), \$NF}' | sed 's|^.*/||'"

  # The fresh root has no shell to run the maintainer scripts in: they run
  # outside it, and the runtime package's call of ldconfig reaches a stand-in
  # that notes it, leaving this machine's library cache alone.
  local dpkg_root=(env "PATH=$work/stand-ins:$PATH" dpkg "--root=$root" --force-script-chrootless)
  [ "$(id -u)" -eq 0 ] || dpkg_root+=(--force-not-root)
  mkdir -p "$work/stand-ins"
  printf '#!/bin/sh\necho "ldconfig $*" >>"%s"\n' "$work/ldconfig.calls" >"$work/stand-ins/ldconfig"
  chmod +x "$work/stand-ins/ldconfig"
  new_root() {
    rm -rf "$root"
    mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
    cp /var/lib/dpkg/status "$root/var/lib/dpkg/status"
    touch "$root/var/lib/dpkg/available"
  }
  new_root
  if "${dpkg_root[@]}" -i "$dev" >"$work/dpkg.log" 2>&1 || ! grep -q 'dependency problems' "$work/dpkg.log"; then
    fail "libtarnlink-dev without libtarnlink1: $(cat "$work/dpkg.log")"
  fi
  echo "ok: libtarnlink-dev alone is refused"
  new_root
  "${dpkg_root[@]}" -i "$runtime" "$dev" "$tools" "$python" >"$work/dpkg.log" 2>&1 ||
    fail "dpkg -i: $(cat "$work/dpkg.log")"
  echo "ok: the four packages install into a fresh root"
  [ -s "$work/ldconfig.calls" ] || fail "installing libtarnlink1 did not run ldconfig"

  libdir=$(dirname "$(find "$root/usr/lib" -name libtarnlink.so.1)")
  export LD_LIBRARY_PATH=$libdir
  # The CMake package, found under the root's /usr as under a system's.
  cmake -S examples -B "$work/examples" -G Ninja -DCMAKE_PREFIX_PATH="$root/usr" >"$work/cmake.log" 2>&1 ||
    fail "configuring examples/: $(cat "$work/cmake.log")"
  cmake --build "$work/examples" >"$work/cmake.log" 2>&1 || fail "building examples/: $(cat "$work/cmake.log")"
  expect_output "minimal host built with find_package" "$host_success" "$work/examples/minimal_host"
  # pkg-config, with README's line.
  export PKG_CONFIG_PATH=$libdir/pkgconfig
  # shellcheck disable=SC2046
  c++ -std=c++17 examples/minimal_host.cpp $(pkg-config --cflags --libs tarnlink_virtual) -o "$work/pc_host" ||
    fail "building with pkg-config"
  expect_output "minimal host built with pkg-config" "$host_success" "$work/pc_host"
  expect_output "tarnlink caps of the installed tool" 'GetSupportsHD' "$root/usr/bin/tarnlink" caps
  expect_output "the installed Python module" "^UINT8 $root/usr/lib/python3/dist-packages/" \
    env PYTHONPATH="$root/usr/lib/python3/dist-packages" /usr/bin/python3 -c \
    "import tarnlink
with tarnlink.Library():
    print(tarnlink.describe('SampleRate')['parameters'][0]['type'], tarnlink.__file__)"
  unset LD_LIBRARY_PATH PKG_CONFIG_PATH

  "${dpkg_root[@]}" --purge python3-tarnlink tarnlink-tools libtarnlink-dev libtarnlink1 >"$work/dpkg.log" 2>&1 ||
    fail "dpkg --purge: $(cat "$work/dpkg.log")"
  local left
  left=$(find "$root" -path "$root/var" -prune -o -type f -print)
  [ -z "$left" ] || fail "files left after purging: $left"
  echo "ok: purging removes every file"
}

test_windows_archive() {
  local unpacked=$work/windows top
  top=$unpacked/tarnlink-${version}-windows-x64
  mkdir -p "$unpacked"
  unzip -q "dist/tarnlink-${version}-windows-x64.zip" -d "$unpacked"
  for file in bin/tarnlink.dll bin/tarnlink_virtual.dll bin/tarnlink_net.dll bin/tarnlink.exe \
    bin/libstdc++-6.dll bin/libgcc_s_seh-1.dll bin/libwinpthread-1.dll \
    lib/libtarnlink.dll.a lib/libtarnlink_virtual.dll.a lib/libtarnlink_net.dll.a \
    lib/tarnlink.lib lib/tarnlink_virtual.lib lib/tarnlink_net.lib \
    include/tarnlink/TarnLink.h lib/cmake/TarnLink/TarnLinkConfig.cmake README.md LICENSE; do
    [ -f "$top/$file" ] || fail "the Windows archive lacks $file"
  done
  echo "ok: the Windows archive holds the DLLs, runtime, tool, import libraries, headers and package"
  # The host is built against the unpacked archive's CMake package and runs beside its DLLs.
  cmake -S examples -B "$work/windows-examples" -G Ninja --toolchain "$source_dir/cmake/x86_64-w64-mingw32.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DTarnLink_DIR="$top/lib/cmake/TarnLink" >"$work/cmake.log" 2>&1 ||
    fail "configuring examples/ for Windows: $(cat "$work/cmake.log")"
  cmake --build "$work/windows-examples" --target minimal_host >"$work/cmake.log" 2>&1 ||
    fail "building the Windows minimal host: $(cat "$work/cmake.log")"
  cp "$work/windows-examples/minimal_host.exe" "$top/bin/"
  local wine=$source_dir/build/windows/wine-run
  cd "$top/bin"
  expect_output "the Windows minimal host under Wine" "$host_success" "$wine" minimal_host.exe
  expect_output "the Windows tool's version under Wine" "$version" "$wine" tarnlink.exe --version
  expect_output "tarnlink.exe caps under Wine" 'GetSupportsHD' "$wine" tarnlink.exe caps
  cd "$source_dir"
}

test_python_wheel() {
  local venv=$work/venv wheel
  wheel=$(ls dist/tarnlink-"${version}"-*.whl)
  expect_output "the wheel carries the module's stub" '\.pyi$' unzip -Z1 "$wheel"
  expect_output "the wheel carries the libraries under their SONAME" '(^|/)libtarnlink\.so\.1$' unzip -Z1 "$wheel"
  # A module package says that it is typed.
  if unzip -Z1 "$wheel" | grep -q '^tarnlink/__init__\.py$'; then
    expect_output "the wheel marks the package as typed" '^tarnlink/py\.typed$' unzip -Z1 "$wheel"
  fi
  # pytest comes from the system; the module only from the wheel.
  /usr/bin/python3 -m venv --system-site-packages "$venv"
  "$venv/bin/python" -m pip install --quiet --no-index "$wheel"
  (cd "$work" && expect_output "the module imports from the virtual environment" "^$venv/" \
    "$venv/bin/python" -c 'import tarnlink; print(tarnlink.__file__)')
  (cd "$work" && TARNLINK_SOURCE_DIR=$source_dir TARNLINK_TOOL=$source_dir/build/release/tools/tarnlink/tarnlink \
    "$venv/bin/python" -m pytest -q -p no:cacheprovider "$source_dir/python/tests") ||
    fail "the Python suite against the wheel"
  echo "ok: the Python suite passes against the installed wheel"
}

for part in "${parts[@]}"; do
  case $part in
    debian) test_debian_packages ;;
    windows) test_windows_archive ;;
    wheel) test_python_wheel ;;
    *) fail "unknown part $part (debian, windows, wheel)" ;;
  esac
done
echo "=== release tests passed ==="
