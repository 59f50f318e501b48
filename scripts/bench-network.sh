#!/usr/bin/env bash
# Builds the network benchmark in Release (with the tools, which the network
# library comes with) and runs it against certificates made for the run.
# Prints the load first: the numbers mean little on a busy machine.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/bench-network -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARNLINK_BUILD_TESTS=OFF \
  -DTARNLINK_BUILD_PYTHON=OFF -DTARNLINK_BUILD_BENCHMARKS=ON >/dev/null
cmake --build build/bench-network --target tarnlink_net_bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/ca.key" -out "$work/ca.pem" -days 1 -subj "/CN=bench CA" 2>/dev/null
openssl req -newkey rsa:2048 -nodes -keyout "$work/server.key" -out "$work/server.csr" -subj "/CN=127.0.0.1" 2>/dev/null
printf 'subjectAltName=IP:127.0.0.1\n' >"$work/server.ext"
openssl x509 -req -in "$work/server.csr" -CA "$work/ca.pem" -CAkey "$work/ca.key" -CAcreateserial \
  -out "$work/server.pem" -days 1 -extfile "$work/server.ext" 2>/dev/null
uptime
build/bench-network/bench/tarnlink_net_bench "$work" "$@"
