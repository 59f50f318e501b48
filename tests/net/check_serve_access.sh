#!/usr/bin/env bash
# The tool as a device server that asks for tokens, and over TLS when the
# build has it: each refusal's message, the session with a token, SIGHUP
# reloading the tokens, four and eight sessions at once, certificates made
# here (right, from another CA, for another host, expired), and plaintext and
# TLS meeting each other's port. Every wait is bounded.
# Usage: check_serve_access.sh TOOL SESSION GOLDEN TLS(yes|no) [EMULATOR]
set -u
tool_program=$1
session=$2
golden=$3
with_tls=$4
emulator=${5:-}
tool() { $emulator "$tool_program" "$@"; }
work=$(mktemp -d)
servers=()
cleanup() {
  for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*"; exit 1; }
unix_lines() { sed -i 's/\r$//' "$@"; }

# start_server NAME OPTIONS...: serves in the background; sets url.
start_server() {
  local name=$1
  shift
  $emulator "$tool_program" serve --listen 127.0.0.1:0 "$@" >"$work/$name.out" 2>"$work/$name.err" &
  servers+=($!)
  server_pid=$!
  url=
  for _ in $(seq 100); do
    url=$(grep -oE '(tcp|tls)://127\.0\.0\.1:[0-9]+' "$work/$name.out")
    [ -n "$url" ] && break
    sleep 0.1
  done
  [ -n "$url" ] || fail "$name did not say where it listens: $(cat "$work/$name.out" "$work/$name.err")"
}

# expect_refusal LABEL MESSAGE ARGUMENTS...: the run fails with exactly that error.
expect_refusal() {
  local label=$1 message=$2
  shift 2
  tool "$@" run "$session" >"$work/refused.out" 2>"$work/refused.err"
  local status=$?
  unix_lines "$work/refused.err"
  [ $status = 1 ] || fail "$label: exit code $status"
  [ "$(cat "$work/refused.err")" = "tarnlink: error: $message" ] || fail "$label: $(cat "$work/refused.err")"
}

# expect_session LABEL ARGUMENTS...: the run prints the golden session.
expect_session() {
  local label=$1
  shift
  tool "$@" run "$session" >"$work/$label.out" 2>"$work/$label.err" || fail "$label: $(cat "$work/$label.err")"
  unix_lines "$work/$label.out"
  diff -u "$golden" "$work/$label.out" >/dev/null || fail "$label: the session differs from the in-process one"
}

printf '# the studio\ncontrol first-secret\nmonitor watch-only\n' >"$work/tokens"
echo first-secret >"$work/control.token"
echo watch-only >"$work/monitor.token"
echo guessed >"$work/wrong.token"

start_server tokens --token-file "$work/tokens"
tokens_pid=$server_pid
tokens_url=$url
expect_refusal "no token" "the server at $url needs a token (--token-file)" --device "$url"
expect_refusal "wrong token" "the server at $url refused the token" --device "$url" --token-file "$work/wrong.token"
expect_session "control token" --device "$url" --token-file "$work/control.token"
tool --device "$url" --token-file "$work/monitor.token" run "$session" >"$work/monitor.out" 2>&1
[ $? = 1 ] || fail "a monitor token ran the session's sends"
grep -q 'status    kTLFail' "$work/monitor.out" || fail "a monitor's send was not refused: $(cat "$work/monitor.out")"

# Four, then eight, clients at once, each running the session twenty times in
# a row (twice under an emulator, where every start costs a second): every
# command of each succeeds (what a read-back shows depends on the others'
# settings between, but each meta transfer is whole under its lock).
all_succeeded=$(tail -1 "$golden")
rounds=20
[ -z "$emulator" ] || rounds=2
crowd_client() {
  local client=$1 round
  for round in $(seq "$rounds"); do
    tool --device "$url" --token-file "$work/control.token" run "$session" >"$work/crowd$client.out" 2>&1 || return 1
    unix_lines "$work/crowd$client.out"
    [ "$(tail -1 "$work/crowd$client.out")" = "$all_succeeded" ] || return 1
  done
}
for crowd in 4 8; do
  pids=()
  for client in $(seq "$crowd"); do
    crowd_client "$client" &
    pids+=($!)
  done
  for client in $(seq "$crowd"); do
    wait "${pids[$((client - 1))]}" ||
      fail "$crowd at once: client $client: $(grep -B3 'status    kTL[^S]' "$work/crowd$client.out")"
  done
done

# SIGHUP reloads the token file: the old secret is refused, the new one served.
printf 'control second-secret\n' >"$work/tokens"
echo second-secret >"$work/second.token"
kill -HUP "$tokens_pid" 2>/dev/null || true
if [ -z "$emulator" ]; then
  for _ in $(seq 100); do
    grep -q "^Reloaded the tokens of $work/tokens\$" "$work/tokens.out" && break
    sleep 0.1
  done
  grep -q "^Reloaded the tokens of $work/tokens\$" "$work/tokens.out" || fail "SIGHUP did not reload the tokens"
  expect_refusal "old token" "the server at $url refused the token" --device "$url" --token-file "$work/control.token"
  expect_session "new token" --device "$url" --token-file "$work/second.token"
fi

# Beyond loopback only when told to take the risk, with a warning.
tool serve --listen 0.0.0.0:0 >"$work/exposed.out" 2>"$work/exposed.err"
[ $? = 1 ] || fail "served beyond loopback unprotected"
unix_lines "$work/exposed.err"
grep -q "^tarnlink: error: will not listen on tcp://0.0.0.0:0, which is not a loopback address, without TLS and tokens (or insecure, to take the risk)\$" \
  "$work/exposed.err" || fail "$(cat "$work/exposed.err")"

[ "$with_tls" = yes ] || exit 0

# A CA, a server certificate for 127.0.0.1, and the bad ones.
make_ca() { openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/$1.key" -out "$work/$1.pem" -days 2 -subj "/CN=$1" 2>/dev/null; }
# make_cert NAME CA SUBJECT_ALT_NAME DAYS
make_cert() {
  openssl req -newkey rsa:2048 -nodes -keyout "$work/$1.key" -out "$work/$1.csr" -subj "/CN=$1" 2>/dev/null
  printf 'subjectAltName=%s\n' "$3" >"$work/$1.ext"
  openssl x509 -req -in "$work/$1.csr" -CA "$work/$2.pem" -CAkey "$work/$2.key" -CAcreateserial -out "$work/$1.pem" \
    -days "$4" -extfile "$work/$1.ext" 2>/dev/null || fail "openssl could not make $1"
}
make_ca ca
make_ca otherca
make_cert expired ca "IP:127.0.0.1" 0 # valid for no time at all
make_cert server ca "IP:127.0.0.1,DNS:localhost" 2
make_cert otherhost ca "DNS:elsewhere.example" 2
make_cert client ca "DNS:client" 2
sleep 1 # the expired certificate's one second passes

start_server tls --cert "$work/server.pem" --key "$work/server.key" --token-file "$work/tokens" --client-ca "$work/ca.pem"
tls_url=$url
case "$tls_url" in tls://*) ;; *) fail "the TLS server calls itself $tls_url" ;; esac
tls_access=(--ca "$work/ca.pem" --cert "$work/client.pem" --key "$work/client.key" --token-file "$work/second.token")
expect_session "TLS with a token" --device "$tls_url" "${tls_access[@]}"
expect_refusal "TLS, wrong token" "the server at $tls_url refused the token" --device "$tls_url" --ca "$work/ca.pem" \
  --cert "$work/client.pem" --key "$work/client.key" --token-file "$work/wrong.token"

# expect_tls_failure LABEL REASON ARGUMENTS...: the session fails with a
# transmit failure, and -v shows the conduit's reason.
expect_tls_failure() {
  local label=$1 reason=$2
  shift 2
  tool -v "$@" run "$session" >"$work/failure.out" 2>"$work/failure.err"
  [ $? = 1 ] || fail "$label: the session ran"
  unix_lines "$work/failure.out" "$work/failure.err"
  grep -q 'status    kTLTransmitFailure' "$work/failure.out" || fail "$label: $(head -5 "$work/failure.out")"
  local said
  said=$(grep -h -m1 '^TcpConduit: ' "$work/failure.err")
  case "$said" in *": $reason"*) ;; *) fail "$label: $said" ;; esac
}
verify_failed="certificate verify failed (SSL routines)"
expect_tls_failure "a server of another CA" "$verify_failed" --device "$tls_url" --ca "$work/otherca.pem" \
  --token-file "$work/second.token"
expect_tls_failure "no client certificate" "tlsv13 alert certificate required (SSL routines)" --device "$tls_url" \
  --ca "$work/ca.pem" --token-file "$work/second.token"
expect_tls_failure "plaintext to the TLS port" "the other side closed the connection" --device "tcp://${tls_url#tls://}" \
  --token-file "$work/second.token"
expect_tls_failure "TLS to a plaintext port" "stream truncated" --device "tls://${tokens_url#tcp://}" --ca "$work/ca.pem"
for bad in expired otherhost; do
  start_server "$bad" --cert "$work/$bad.pem" --key "$work/$bad.key" --token-file "$work/tokens"
  expect_tls_failure "a certificate that is $bad" "$verify_failed" --device "$url" --ca "$work/ca.pem" \
    --token-file "$work/second.token"
done
exit 0
