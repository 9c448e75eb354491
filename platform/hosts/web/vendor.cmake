# vendor.cmake - the page's PNG encoder in the site: web/save_png.js with fast-png and what
# it needs (fflate, iobuffer), from web/node_modules as `npm ci` installed them (pinned in
# web/package-lock.json), bundled by esbuild into one minified classic script,
# vendor/save_png.js, with no imports: a page from a file cannot load a module, and the
# one-file copy and the service worker take one file. The script only defines
# projectilePngEncoder(), which runs the bundle and gives fast-png's encode, so that nothing
# of it runs before the first save. vendor/LICENSES.txt is web/vendor-licences.txt with the
# packages' LICENSE files; the script opens with the same text, since the one-file copy
# carries the script alone.
#
# Usage: cmake -DSOURCE_DIR=... -DSITE=... -DESBUILD=... -P vendor.cmake
set(modules ${SOURCE_DIR}/web/node_modules)
set(vendor ${SITE}/vendor)
file(REMOVE_RECURSE ${vendor})
file(MAKE_DIRECTORY ${vendor})

file(READ ${SOURCE_DIR}/web/vendor-licences.txt licences)
foreach(package fast-png fflate iobuffer)
  file(READ ${modules}/${package}/LICENSE text)
  string(APPEND licences "\n-------- ${package}\n\n${text}")
endforeach()
if(licences MATCHES "[*]/")
  message(FATAL_ERROR "a licence text holds */, which would end the script's comment")
endif()
file(WRITE ${vendor}/LICENSES.txt "${licences}")

execute_process(
  COMMAND ${ESBUILD} ${SOURCE_DIR}/web/save_png.js --bundle --format=iife --global-name=png
          --minify --log-level=warning
  OUTPUT_VARIABLE code
  RESULT_VARIABLE failed)
if(failed OR NOT code MATCHES "^var png=")
  message(FATAL_ERROR "esbuild did not bundle web/save_png.js")
endif()
file(WRITE ${vendor}/save_png.js
     "/*\n${licences}*/\nfunction projectilePngEncoder(){${code}return png.encode}\n")
