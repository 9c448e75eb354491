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

source "$(dirname "$0")/web_build.sh"
require_web_packages
log=$build_dir/build.log
build_web projectile-site "$log" "the web page"

exec node "$source_dir/tests/web/$test" "$build_dir/site" "$replay" "$work"
