#!/usr/bin/env bash
# Counts the instructions per operation of every benchmark measurement under
# callgrind, which the machine's load does not change as it changes times.
# Each measurement runs twice, for a small and a large fixed number of
# iterations; the difference of the two totals over the difference of the
# counts leaves out start-up and registration. Prints one tab-separated line
# per measurement: its name and its instructions per operation. To compare two
# commits, run it in a worktree of each.
#
#     scripts/bench-instructions.sh [--filter REGEX]
set -euo pipefail
cd "$(dirname "$0")/.."

filter=.
if [[ $# -eq 2 && $1 == --filter ]]; then
  filter=$2
elif [[ $# -ne 0 ]]; then
  echo "usage: scripts/bench-instructions.sh [--filter REGEX]" >&2
  exit 2
fi

if ! command -v valgrind >/dev/null; then
  echo "valgrind is needed to count instructions" >&2
  exit 1
fi
cmake --preset bench >/dev/null
cmake --build --preset bench --target tarnlink_bench_fixed >/dev/null
binary=build/bench/bench/tarnlink_bench_fixed
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Total instructions of one run of the named measurement.
instructions() {
  valgrind --tool=callgrind --callgrind-out-file="$work/out" "$binary" "$1" "$2" >/dev/null 2>"$work/log"
  awk '/^summary:/ { print $2; exit }' "$work/out"
}

echo "load: $(uptime)" >&2
"$binary" --list | grep -E -- "$filter" | while IFS= read -r name; do
  # Start-up and the 64 KiB copies cost far more per operation than the rest.
  case $name in
    *Initialize*|*whitespace*|*KiB*) small=10 large=110 ;;
    *) small=1000 large=11000 ;;
  esac
  few=$(instructions "$name" "$small")
  many=$(instructions "$name" "$large")
  awk -v name="$name" -v few="$few" -v many="$many" -v small="$small" -v large="$large" \
    'BEGIN { printf "%s\t%.1f\n", name, (many - few) / (large - small) }'
done
