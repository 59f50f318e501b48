#!/usr/bin/env bash
# Installs the Debian packages that building and testing TarnLink needs, when missing.
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev libprotobuf-dev)
packages+=(libasio-dev) # the network library, tarnlink_net
# Fuzzing campaigns (scripts/fuzz.sh) also need clang's libFuzzer, and
# scripts/memcheck.sh needs valgrind.
case "${1:-}" in
  fuzz) packages+=(clang-14 libclang-rt-14-dev libfuzzer-14-dev) ;;
  memcheck) packages+=(valgrind) ;;
esac
# The network library's TLS and token proofs (OpenSSL), and the openssl tool
# that makes the tests' certificates.
packages+=(libssl-dev openssl)
# The API reference (its check is a test where Doxygen is found), the ABI
# guard (scripts/abi-check.sh) and mypy over the Python example.
packages+=(doxygen abigail-tools mypy)
# scripts/release.sh: Debian packages (dpkg-shlibdeps), the wheel, the Windows archive.
packages+=(dpkg-dev python3-build python3-setuptools python3-wheel python3-venv zip unzip)
# The Python module and its tests.
packages+=(pybind11-dev python3-dev python3-pytest)
# The Windows build: mingw-w64's C++ compiler and binutils, GoogleTest's
# sources for it, and Wine to run what it builds.
packages+=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 googletest wine wine64)
# The C interface's MSVC import libraries (llvm-dlltool) and the host built
# for the MSVC ABI that proves them (clang, lld-link).
packages+=(llvm-14 clang-14 lld-14)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi
