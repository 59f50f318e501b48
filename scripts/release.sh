#!/usr/bin/env bash
# Makes a release into dist/: the Debian packages (preset release, cpack), the
# Python wheel (made from the same build), the Windows x64 archive (from the
# windows preset's build, which scripts/test-windows.sh leaves behind) and the
# API reference (scripts/docs.sh). Build trees that exist are reused.
# scripts/test-release.sh installs and uses each of them.
#   scripts/release.sh [debian|wheel|windows|reference]...   (none: all)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh release
version=$(sed -n 's/^project(TarnLink VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
mkdir -p dist

release_build() {
  cmake --preset release
  cmake --build --preset release
}

make_debian_packages() {
  echo "=== Debian packages (preset release) ==="
  release_build
  rm -rf build/release/packages dist/*.deb
  cpack --config build/release/CPackConfig.cmake -B build/release/packages
  cp build/release/packages/*.deb dist/
}

make_wheel() {
  echo "=== Python wheel (preset release) ==="
  release_build
  rm -f dist/*.whl
  # Debian's interpreter: the one the module is built for, with setuptools and wheel.
  TARNLINK_BUILD_DIR=build/release /usr/bin/python3 -m build --wheel --no-isolation --outdir dist .
}

make_windows_archive() {
  echo "=== Windows x64 archive (preset windows) ==="
  [ -f build/windows/CMakeCache.txt ] || cmake --preset windows
  cmake --build --preset windows --target tarnlink tarnlink_virtual tarnlink_net tarnlink_tool
  local archive=tarnlink-${version}-windows-x64
  rm -rf build/windows-archive "dist/${archive}.zip"
  cmake --install build/windows --prefix "build/windows-archive/${archive}" --strip
  cp README.md LICENSE "build/windows-archive/${archive}/"
  (cd build/windows-archive && zip -qr "../../dist/${archive}.zip" "${archive}")
}

make_reference() {
  echo "=== API reference ==="
  local reference=tarnlink-${version}-reference
  rm -rf build/docs "build/reference-archive" "dist/${reference}.zip"
  scripts/docs.sh "$PWD/build/docs"
  mkdir -p build/reference-archive
  cp -r build/docs/html "build/reference-archive/${reference}"
  (cd build/reference-archive && zip -qr "../../dist/${reference}.zip" "${reference}")
}

parts=("$@")
[ ${#parts[@]} -gt 0 ] || parts=(debian wheel windows reference)
for part in "${parts[@]}"; do
  case $part in
    debian) make_debian_packages ;;
    wheel) make_wheel ;;
    windows) make_windows_archive ;;
    reference) make_reference ;;
    *) echo "unknown part $part (debian, wheel, windows, reference)" >&2 && exit 2 ;;
  esac
done
ls -l dist
