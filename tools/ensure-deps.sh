#!/usr/bin/env bash
# Installs the Debian packages that building and testing TASTO need, and only those missing.
# Usage: tools/ensure-deps.sh build|test|texts|bench|web (texts: the spelling check of the
# practice texts; bench: the test packages and the peer `make bench` measures against;
# web: the browser edition, its tests and its benchmark)
set -euo pipefail
build_pkgs=(cmake g++ make pkg-config libsqlite3-dev)
test_pkgs=(libgtest-dev libgmock-dev libvterm-dev libxml2-dev libasound2 libbenchmark-dev clang-14 libclang-rt-14-dev clang-format gettext)
texts_pkgs=(hunspell hunspell-hr)
bench_pkgs=(gtypist)
# The browser edition: emscripten (its link step runs node with acorn), the font the page
# ships, and the browser its tests drive.
web_pkgs=(emscripten node-acorn nodejs fonts-dejavu-core chromium)

wanted=("${build_pkgs[@]}")
[ "${1:-build}" = test ] && wanted+=("${test_pkgs[@]}")
[ "${1:-build}" = texts ] && wanted=("${texts_pkgs[@]}")
[ "${1:-build}" = bench ] && wanted+=("${test_pkgs[@]}" "${bench_pkgs[@]}")
if [ "${1:-build}" = web ]; then
  wanted=("${web_pkgs[@]}" cmake make)
  # Where node comes with its own npm, Debian's npm package would clash with it.
  command -v npm >/dev/null 2>&1 || wanted+=(npm)
fi

# The browser tests' npm package, as package-lock.json pins it, into the project's own
# node_modules; installed again only when the lock file changes. No browser is downloaded:
# the tests drive Debian's chromium.
node_packages() {
  [ "${1:-build}" = web ] || return 0
  local root stamp
  root="$(cd "$(dirname "$0")/.." && pwd)"
  stamp="$root/node_modules/.tasto-lock"
  cmp -s "$root/package-lock.json" "$stamp" && return 0
  (cd "$root" && npm ci --no-audit --no-fund --loglevel=error)
  cp "$root/package-lock.json" "$stamp"
}

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && { node_packages "$@"; exit 0; }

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
# Another installation on the machine holds the package manager's lock for a while: wait
# for it rather than fail at once.
apt=("${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900)
"${apt[@]}" update -qq
"${apt[@]}" install -y -qq "${missing[@]}"
node_packages "$@"
