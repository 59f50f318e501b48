#!/usr/bin/env bash
# Runs a host and checks that it succeeds and that its standard output is the
# concatenation of the expected files (a Windows host's CR LF read as LF).
# Usage: check_host_output.sh EXPECTED_FILE... -- HOST_COMMAND...
set -u
expected_files=()
while [ "$1" != "--" ]; do
  expected_files+=("$1")
  shift
done
shift
actual=$("$@") || { echo "exit code $?, expected 0"; exit 1; }
if ! diff -u <(cat "${expected_files[@]}") <(printf '%s\n' "${actual//$'\r'/}"); then
  echo "the host's output differs from ${expected_files[*]}"
  exit 1
fi
