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

build_packages=(cmake g++ make libsdl2-dev libx11-dev libpng-dev librsvg2-bin googletest libgtest-dev
  libeigen3-dev libspeechd-dev gettext)
test_packages=(xvfb xdotool imagemagick x11-utils clang libclang-rt-14-dev libbenchmark-dev
  desktop-file-utils dpkg-dev file groff-base man-db lintian appstream python3)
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

# The web page's browser test needs Debian's emscripten, chromium and brotli (the site's
# precompressed files), llvm (the check of the ASYNCIFY list reads the objects'
# relocations) and esbuild (it bundles the page's PNG encoder), and from npm (the versions
# in web/package-lock.json) playwright-core, and terser and fast-png for the page's build.
# Where they cannot be installed, that test says why and is skipped; every other test still
# runs.
if [ "$mode" = test ]; then
  web_missing=()
  for p in emscripten chromium brotli llvm esbuild; do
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
    echo "Could not install the web page's npm packages: the web page's browser test will be skipped" >&2
  fi
fi

jobs=$(nproc)
if [ "$mode" = run ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build -j "$jobs" --target projectile
  exec ./build/projectile
fi

# Every test, in three build folders; a failing test does not keep the next folder's tests
# from running, and the script ends with 1 when any failed:
# 1. build: the program as it ships, warnings as errors.
# 2. build-asan: the same tests again under AddressSanitizer (leaks included) and
#    UndefinedBehaviorSanitizer; any report fails its test. The browser test and the package
#    test are left out there: the page is built by emscripten and the package from the
#    shipped build, so neither would run sanitized code of ours.
# 3. build-fuzz: every fuzz target for FUZZ_SECONDS (clang, libFuzzer), from its seeds in
#    fuzz/corpus/ and what earlier runs in this folder found.
fuzz_seconds=${FUZZ_SECONDS:-90}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
summary=()
failed=0

# Runs ctest with the given arguments; keeps its summary line for the end.
run_tests() {
  local name=$1
  shift
  local log
  log=$(mktemp)
  if ctest "$@" --output-on-failure 2>&1 | tee "$log"; then :; else failed=1; fi
  summary+=("$name: $(grep -E 'tests passed|No tests were found' "$log" | tail -1)")
  rm -f "$log"
}

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPROJECTILE_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
run_tests "build (as shipped)" --test-dir build -j "$jobs" --timeout 600

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPROJECTILE_WERROR=ON \
  -DPROJECTILE_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$jobs"
run_tests "build-asan (AddressSanitizer, UndefinedBehaviorSanitizer)" --test-dir build-asan \
  -j "$jobs" --timeout 900 -E '^(web|package)[.]'

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPROJECTILE_WERROR=ON -DPROJECTILE_FUZZ=ON -DPROJECTILE_TESTS=OFF -DPROJECTILE_WINDOW=OFF \
  -DFUZZ_SECONDS="$fuzz_seconds" >/dev/null
cmake --build build-fuzz -j "$jobs" --target fuzzers
run_tests "build-fuzz (libFuzzer, ${fuzz_seconds} s a target)" --test-dir build-fuzz -j "$jobs"

echo
for line in "${summary[@]}"; do echo "$line"; done
exit "$failed"
