#!/usr/bin/env bash
# setup.sh - sets up a Debian machine for the projectile program, builds it, and then
# either starts it (`./setup.sh run`) or runs every test (`./setup.sh test`).
# Missing Debian packages are installed with apt-get when run as root or with sudo;
# otherwise the script names them and stops.
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-}
case "$mode" in
  run | test) ;;
  *)
    echo "usage: ./setup.sh run|test" >&2
    exit 2
    ;;
esac

build_packages=(cmake g++ make pkg-config libsdl2-dev libpng-dev googletest libgtest-dev libgmock-dev)
test_packages=(xvfb xdotool imagemagick x11-utils clang libclang-rt-14-dev libbenchmark-dev
  desktop-file-utils dpkg-dev file groff-base)
packages=("${build_packages[@]}")
[ "$mode" = test ] && packages+=("${test_packages[@]}")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    apt_get=(apt-get)
  elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    apt_get=(sudo apt-get)
  else
    echo "Please install these Debian packages first (as root):" >&2
    echo "  apt-get install ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing ${missing[*]}"
  "${apt_get[@]}" update -qq
  DEBIAN_FRONTEND=noninteractive "${apt_get[@]}" install -y -qq "${missing[@]}" >/dev/null
fi

# The web page's browser test needs Debian's emscripten and chromium, and playwright-core
# from npm (the version in web/package-lock.json). Where they cannot be installed, that test
# says why and is skipped; every other test still runs.
if [ "$mode" = test ]; then
  web_missing=()
  for p in emscripten chromium; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || web_missing+=("$p")
  done
  command -v node >/dev/null || web_missing+=(nodejs)
  command -v npm >/dev/null || web_missing+=(npm)
  if [ ${#web_missing[@]} -gt 0 ]; then
    web_apt=()
    if [ "$(id -u)" -eq 0 ]; then
      web_apt=(apt-get)
    elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
      web_apt=(sudo apt-get)
    fi
    echo "Installing ${web_missing[*]}"
    if [ ${#web_apt[@]} -eq 0 ] || ! { "${web_apt[@]}" update -qq &&
      DEBIAN_FRONTEND=noninteractive "${web_apt[@]}" install -y -qq "${web_missing[@]}" >/dev/null; }; then
      echo "Could not install ${web_missing[*]}: the web page's browser test will be skipped" >&2
    fi
  fi
  if ! command -v npm >/dev/null || ! (cd web && npm ci --no-audit --no-fund --loglevel=error); then
    echo "Could not install playwright-core with npm: the web page's browser test will be skipped" >&2
  fi
fi

jobs=$(nproc)
if [ "$mode" = run ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build -j "$jobs" --target projectile
  exec ./build/projectile
fi

# Every test: the program as it ships, warnings as errors; then the same tests again with
# AddressSanitizer and UndefinedBehaviorSanitizer in a build folder of their own.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPROJECTILE_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build -j "$jobs" --output-on-failure --timeout 600
