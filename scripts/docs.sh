#!/bin/sh
# Builds the API reference of the public headers into build/docs/html; fails
# on any Doxygen warning (an undocumented public name among them).
#   scripts/docs.sh [output directory]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-"$root/build/docs"}
command -v doxygen >/dev/null 2>&1 || { echo "docs.sh: doxygen is not installed" >&2; exit 1; }
version=$(sed -n 's/^project(TarnLink VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
mkdir -p "$out"
sed -e "s|@PROJECT_SOURCE_DIR@|$root|g" -e "s|@PROJECT_VERSION@|$version|g" -e "s|@DOXYGEN_OUTPUT_DIR@|$out|g" \
    "$root/docs/Doxyfile.in" > "$out/Doxyfile"
cd "$out"
doxygen Doxyfile
echo "docs.sh: $out/html/index.html"
