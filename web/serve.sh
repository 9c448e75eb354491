#!/usr/bin/env bash
# serve.sh - builds the web page into build-web/site, one folder of static files (copy it to
# any web server, a course page's among them, to publish the program), and serves it on
# http://127.0.0.1:PORT/ for a look in a browser on this machine, as a server should serve it
# (web/serve.py: precompressed files, MIME types, cache headers).
#
# Usage: web/serve.sh [PORT]    (default 8000; Ctrl+C stops the server)
# Needs: Debian's emscripten (which brings python3 and node), librsvg2-bin, brotli and
# esbuild.
set -euo pipefail
cd "$(dirname "$0")/.."

port=${1:-8000}
[[ -x web/node_modules/.bin/terser ]] || (cd web && npm ci --no-audit --no-fund --loglevel=error)
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=MinSizeRel -DPROJECTILE_WINDOW=OFF \
  -DPROJECTILE_TESTS=OFF >/dev/null
cmake --build build-web --target projectile-site -j "$(nproc)"
echo "The page is in build-web/site. Open http://127.0.0.1:$port/ in a browser; Ctrl+C stops."
exec python3 web/serve.py build-web/site "$port"
