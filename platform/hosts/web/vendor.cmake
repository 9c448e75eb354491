# vendor.cmake - copies the page's PNG encoder into the site: web/save_png.js and fast-png
# with what it needs (fflate, iobuffer), from web/node_modules as `npm ci` installed them
# (pinned in web/package-lock.json), each package with its LICENSE, and
# web/vendor-licences.txt, which names them, as vendor/LICENSES.txt. Their names of each other become paths, since a page
# has no package resolution.
#
# Usage: cmake -DSOURCE_DIR=... -DSITE=... -P vendor.cmake
set(modules ${SOURCE_DIR}/web/node_modules)
set(vendor ${SITE}/vendor)
file(REMOVE_RECURSE ${vendor})
file(MAKE_DIRECTORY ${vendor}/fast-png/helpers ${vendor}/iobuffer)
file(COPY ${SOURCE_DIR}/web/save_png.js DESTINATION ${vendor})
file(COPY_FILE ${SOURCE_DIR}/web/vendor-licences.txt ${vendor}/LICENSES.txt)
foreach(package fast-png fflate iobuffer)
  file(COPY ${modules}/${package}/LICENSE DESTINATION ${vendor}/${package})
endforeach()
file(COPY ${modules}/fflate/esm/browser.js DESTINATION ${vendor}/fflate)
file(GLOB iobuffer ${modules}/iobuffer/lib/*.js)
file(COPY ${iobuffer} DESTINATION ${vendor}/iobuffer)
file(GLOB helpers ${modules}/fast-png/lib/helpers/*.js)
file(COPY ${helpers} DESTINATION ${vendor}/fast-png/helpers)
file(GLOB sources ${modules}/fast-png/lib/*.js)
foreach(source ${sources})
  get_filename_component(name ${source} NAME)
  file(READ ${source} text)
  string(REPLACE "from 'fflate'" "from '../fflate/browser.js'" text "${text}")
  string(REPLACE "from 'iobuffer'" "from '../iobuffer/iobuffer.js'" text "${text}")
  file(WRITE ${vendor}/fast-png/${name} "${text}")
endforeach()
