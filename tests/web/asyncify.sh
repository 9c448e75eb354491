#!/usr/bin/env bash
# asyncify.sh - the web build's ASYNCIFY list holds every function that can reach a sleep:
# builds the program as the compiler left it (projectile-calls) in the web page's build
# folder and runs asyncify_check.py on it against platform/hosts/web/asyncify_only.txt,
# with the objects it was linked from: the program's, and every library of emscripten's
# (those not linked only make the check stricter).
#
# Usage: asyncify.sh SOURCE_DIR WEB_BUILD_DIR
# Exit: 0 the list is whole, 1 a function is missing or the build failed, 77 skipped
# (emscripten or binaryen's wasm-dis is missing).
set -uo pipefail

source_dir=${1:?usage: asyncify.sh SOURCE_DIR WEB_BUILD_DIR}
build_dir=${2:?usage: asyncify.sh SOURCE_DIR WEB_BUILD_DIR}

for tool in emcmake wasm-dis python3 llvm-objdump llvm-cxxfilt; do
  command -v "$tool" >/dev/null 2>&1 || {
    echo "SKIPPED: $tool not found; install the Debian packages emscripten and llvm" \
      "(./setup.sh test does)"
    exit 77
  }
done
source "$(dirname "$0")/web_build.sh"
require_web_packages
log=$build_dir/calls-build.log
build_web projectile-calls "$log" "the program for the check"
libraries=$(em-config CACHE)/sysroot/lib/wasm32-emscripten
shopt -s nullglob globstar
objects=("$build_dir"/CMakeFiles/projectile-calls.dir/**/*.o "$build_dir"/lib{app,toolkit,platform}.a
  "$libraries"/*.[ao])
exec python3 "$source_dir/tests/web/asyncify_check.py" "$build_dir/calls/projectile.wasm" \
  "$build_dir/calls/projectile.js.symbols" "$source_dir/platform/hosts/web/asyncify_only.txt" \
  "${objects[@]}"
