#!/bin/sh
# mypy --strict over the Python example that uses the module and the typed
# helper scripts of its test suite, against the stub of the built package.
#
#     scripts/python-typecheck.sh [BUILD_DIR]      (default: build/default)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(cd "${1:-$root/build/default}" && pwd)
cd "$root"
MYPYPATH="$build_dir/python" exec mypy --strict --cache-dir "$build_dir/python/mypy-cache" \
    examples/session.py python/tests/scripts
