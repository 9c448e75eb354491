#!/usr/bin/env bash
# run.sh - the browser test of the web page: builds the page from the sources with
# emscripten (emcmake) in a build folder of its own, then runs browser_test.mjs (or the
# test named last, offline_test.mjs) on it.
#
# Usage: run.sh SOURCE_DIR WEB_BUILD_DIR PATH/TO/projectile-replay WORK_DIR [TEST.mjs]
# Exit: 0 every picture equal, 1 a difference or a failure, 77 skipped (emscripten, node,
# chromium or playwright-core is missing).
set -uo pipefail

source_dir=${1:?usage: run.sh SOURCE_DIR WEB_BUILD_DIR PROJECTILE_REPLAY WORK_DIR}
build_dir=${2:?usage: run.sh SOURCE_DIR WEB_BUILD_DIR PROJECTILE_REPLAY WORK_DIR}
replay=${3:?usage: run.sh SOURCE_DIR WEB_BUILD_DIR PROJECTILE_REPLAY WORK_DIR}
work=${4:?usage: run.sh SOURCE_DIR WEB_BUILD_DIR PROJECTILE_REPLAY WORK_DIR}
test=${5:-browser_test.mjs}

missing=()
for tool in emcmake node brotli rsvg-convert; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "SKIPPED: ${missing[*]} not found; install the Debian packages emscripten, nodejs," \
    "brotli and librsvg2-bin" \
    "(./setup.sh test does) to build the web page and test it in a browser"
  exit 77
fi

if [[ ! -x $source_dir/web/node_modules/.bin/terser ]]; then
  echo "SKIPPED: the web build's npm packages are missing; run npm ci in web/ (./setup.sh test does)"
  exit 77
fi
mkdir -p "$build_dir"
log=$build_dir/build.log
if ! { emcmake cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DPROJECTILE_WINDOW=OFF -DPROJECTILE_TESTS=OFF -DPROJECTILE_WERROR=ON &&
  cmake --build "$build_dir" --target projectile-site -j "$(nproc)"; } >"$log" 2>&1; then
  tail -n 40 "$log"
  echo "FAILED: the web page did not build; see $log" >&2
  exit 1
fi

exec node "$source_dir/tests/web/$test" "$build_dir/site" "$replay" "$work"
