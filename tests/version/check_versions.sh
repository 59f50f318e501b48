#!/bin/bash
# The version is written once, in project(VERSION); everything that shows it
# must agree: the shared libraries' SONAMEs (major number) and file names, the
# pkg-config files, the CMake package's version file, `tarnlink --version` and
# the Python module's __version__.
#
# Usage: check_versions.sh <version> <binary dir> <tool> <python or ""> <python module dir> <library>...
set -euo pipefail
version=$1
binary_dir=$2
tool=$3
python=$4
python_dir=$5
shift 5
major=${version%%.*}

failures=0
expect() { # what, found, wanted
    if [ "$2" != "$3" ]; then
        echo "$1: \"$2\", expected \"$3\""
        failures=$((failures + 1))
    else
        echo "$1: $2"
    fi
}

for library in "$@"; do
    name=$(basename "$library")
    soname=$(readelf -d "$library" | sed -n -E 's/.*Library soname: \[(.*)\]/\1/p')
    expect "$name SONAME" "$soname" "${name%.so*}.so.$major"
    expect "$name file" "$(basename "$(readlink -f "$library")")" "${name%.so*}.so.$version"
done

pc_files=("$binary_dir"/*.pc)
if [ ! -e "${pc_files[0]}" ]; then
    echo "no pkg-config file in $binary_dir"
    failures=$((failures + 1))
fi
for pc in "${pc_files[@]}"; do
    [ -e "$pc" ] || continue
    expect "$(basename "$pc") Version" "$(sed -n 's/^Version: //p' "$pc")" "$version"
done

expect "TarnLinkConfigVersion.cmake" \
    "$(sed -n -E 's/^set\(PACKAGE_VERSION "(.*)"\)$/\1/p' "$binary_dir/TarnLinkConfigVersion.cmake")" "$version"

expect "tarnlink --version" "$("$tool" --version)" "tarnlink $version"

if [ -n "$python" ]; then
    expect "Python __version__" \
        "$(PYTHONPATH="$python_dir" "$python" -c 'import tarnlink; print(tarnlink.__version__)')" "$version"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures version(s) disagree with project(VERSION) $version" >&2
    exit 1
fi
