#!/usr/bin/env bash
# Stores the ABI descriptions of the three shared libraries in abi/, the
# baseline scripts/abi-check.sh compares later builds with. Run it for a
# release, and in the commit that raises the SONAME's major number
# (docs/abi-policy.md).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/abi-common.sh

build_dir=$(abi_baseline_build_dir)
# ccache hands out an object only to the directory that compiled it.
unset CCACHE_NOHASHDIR
CCACHE_HASHDIR=1 abi_build "$build_dir"
for entry in "${abi_libraries[@]}"; do
  abi_describe "$build_dir/${entry#*:}" "abi/${entry%%:*}.abi"
  echo "abi/${entry%%:*}.abi: $(abi_soname "abi/${entry%%:*}.abi")"
done
