# web_build.sh - sourced by the web tests: the page's build with emscripten (emcmake) in a
# build folder of its own, as the tests need it. Uses source_dir and build_dir.

# Skips the test (exit 77) when web/'s npm packages, which the build minifies with, or
# esbuild, which bundles the page's PNG encoder, are missing.
require_web_packages() {
  if [[ ! -x $source_dir/web/node_modules/.bin/terser ]]; then
    echo "SKIPPED: the web build's npm packages are missing; run npm ci in web/ (./setup.sh test does)"
    exit 77
  fi
  if ! command -v esbuild >/dev/null 2>&1; then
    echo "SKIPPED: esbuild not found; install the Debian package esbuild (./setup.sh test does)"
    exit 77
  fi
}

# build_web TARGET LOG WHAT: builds TARGET, its output in LOG; on failure shows the log's end
# and fails the test (exit 1), naming WHAT did not build.
build_web() {
  local target=$1 log=$2 what=$3
  mkdir -p "$build_dir"
  if ! { emcmake cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DPROJECTILE_WINDOW=OFF -DPROJECTILE_TESTS=OFF -DPROJECTILE_WERROR=ON &&
    cmake --build "$build_dir" --target "$target" -j "$(nproc)"; } >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "FAILED: $what did not build; see $log" >&2
    exit 1
  fi
}
