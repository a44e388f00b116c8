#!/usr/bin/env bash
# Installs the Debian packages that building and testing TASTO need, and only those missing.
# Usage: tools/ensure-deps.sh build|test|texts|bench (texts: the spelling check of the
# practice texts; bench: the test packages and the peer `make bench` measures against)
set -euo pipefail
build_pkgs=(cmake g++ make pkg-config)
test_pkgs=(libgtest-dev libgmock-dev libvterm-dev libasound2 libbenchmark-dev clang-14 libclang-rt-14-dev clang-format)
texts_pkgs=(hunspell hunspell-hr)
bench_pkgs=(gtypist)

wanted=("${build_pkgs[@]}")
[ "${1:-build}" = test ] && wanted+=("${test_pkgs[@]}")
[ "${1:-build}" = texts ] && wanted=("${texts_pkgs[@]}")
[ "${1:-build}" = bench ] && wanted+=("${test_pkgs[@]}" "${bench_pkgs[@]}")

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  sudo=(sudo -n)
else
  echo "TASTO needs these Debian packages: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq "${missing[@]}"
