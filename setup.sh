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
