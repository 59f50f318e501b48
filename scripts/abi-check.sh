#!/usr/bin/env bash
# Compares the ABI of the three shared libraries, as built from this tree,
# with the baseline in abi/. Fails on a change a program built against the
# baseline could notice (a function or variable removed or changed, a public
# type's layout changed), unless the library's SONAME has a new major number.
# Additions pass. Policy: docs/abi-policy.md.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/abi-common.sh

build_dir=$(abi_check_build_dir)
abi_build "$build_dir"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The major number of a SONAME: libtarnlink.so.1 -> 1.
major() { echo "${1##*.so.}"; }

failed=0
for entry in "${abi_libraries[@]}"; do
  name=${entry%%:*}
  baseline=abi/$name.abi
  current=$work/$name.abi
  abi_describe "$build_dir/${entry#*:}" "$current"
  was=$(abi_soname "$baseline")
  now=$(abi_soname "$current")
  if [ "$(major "$was")" != "$(major "$now")" ]; then
    echo "$name: SONAME $was -> $now, a new major version: incompatible changes allowed"
    echo "  (store the new baseline with scripts/abi-baseline.sh in the same commit)"
    continue
  fi
  status=0
  abidiff --no-added-syms "$baseline" "$current" >"$work/$name.diff" || status=$?
  # abidiff's exit status is a bit set: 1 error, 2 usage, 4 ABI changed,
  # 8 incompatible change.
  if [ "$status" -eq 0 ]; then
    echo "$name: compatible with $baseline"
  elif [ $((status & 3)) -ne 0 ]; then
    echo "$name: abidiff could not compare (status $status)" >&2
    cat "$work/$name.diff" >&2
    failed=1
  else
    echo "$name: ABI changed incompatibly since $baseline, SONAME still $now:" >&2
    cat "$work/$name.diff" >&2
    failed=1
  fi
done
exit $failed
