# The web page, built by emcmake: `projectile-web` writes one folder of static files,
# site/ in the build folder: index.html (the page), projectile.js (the loader and the host's
# page side), projectile.wasm (the program), projectile.svg (the page's icon) and vendor/
# (the PNG encoder of the saves, save_png.js, loaded at the first one, and its licences).
#
# Debian's emscripten runs its JavaScript tools with node and finds their modules (acorn
# and others) only through NODE_PATH; the link is started with it set to where Debian
# installs them.
find_path(WEB_NODE_MODULES acorn/package.json PATHS /usr/share/nodejs /usr/lib/nodejs
          NO_CMAKE_FIND_ROOT_PATH
          DOC "Folder of Debian's Node.js modules, for emscripten's tools")
if(NOT WEB_NODE_MODULES)
  message(FATAL_ERROR "emscripten's tools need the Debian package node-acorn")
endif()

foreach(layer platform toolkit app)
  target_compile_options(${layer} PRIVATE -fexceptions)
endforeach()

file(GLOB WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
set(WEB_LIBRARY ${CMAKE_CURRENT_LIST_DIR}/web_library.js)
set(WEB_DESCRIBED ${CMAKE_CURRENT_LIST_DIR}/web_described.js)
set(WEB_ASYNCIFY_ONLY ${CMAKE_CURRENT_LIST_DIR}/asyncify_only.txt)
set(WEB_SITE ${CMAKE_BINARY_DIR}/site)

# The page, and the program's icon as its favicon, are copied beside the program whenever
# they change.
set(WEB_PAGE_FILES ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/web/page.js
                   ${CMAKE_SOURCE_DIR}/web/page.css ${CMAKE_SOURCE_DIR}/packaging/projectile.svg)
set(WEB_SITE_FILES ${WEB_SITE}/index.html ${WEB_SITE}/page.js ${WEB_SITE}/page.css
                   ${WEB_SITE}/projectile.svg)
add_custom_command(OUTPUT ${WEB_SITE_FILES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_SITE}
  COMMAND ${CMAKE_COMMAND} -E copy ${WEB_PAGE_FILES} ${WEB_SITE}
  DEPENDS ${WEB_PAGE_FILES}
  VERBATIM)

# The page's PNG encoder, bundled by Debian's esbuild (vendor.cmake).
find_program(WEB_ESBUILD esbuild NO_CMAKE_FIND_ROOT_PATH)
if(NOT WEB_ESBUILD)
  message(FATAL_ERROR "the web page's PNG encoder is bundled by esbuild: install the Debian "
                      "package esbuild (./setup.sh test does)")
endif()
set(WEB_VENDOR_FILES ${WEB_SITE}/vendor/save_png.js ${WEB_SITE}/vendor/LICENSES.txt)
add_custom_command(OUTPUT ${WEB_VENDOR_FILES}
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DSITE=${WEB_SITE}
          -DESBUILD=${WEB_ESBUILD} -P ${CMAKE_CURRENT_LIST_DIR}/vendor.cmake
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/vendor.cmake ${CMAKE_SOURCE_DIR}/web/save_png.js
          ${CMAKE_SOURCE_DIR}/web/vendor-licences.txt ${CMAKE_SOURCE_DIR}/web/package-lock.json
  VERBATIM)

add_executable(projectile-web ${CMAKE_SOURCE_DIR}/web/projectile_web.cpp ${WEB_SOURCES}
               ${WEB_SITE_FILES} ${WEB_VENDOR_FILES})
target_link_libraries(projectile-web PRIVATE app)
target_compile_options(projectile-web PRIVATE -fexceptions)
# The host sleeps (web_sleep) and waits for a restart (web_wait_for_restart) in the
# browser's event loop; ASYNCIFY keeps the program's stack across those calls. It
# instruments only the functions of asyncify_only.txt, those that can reach one of them
# (the test web.AsyncifyListsEverySleepingCall fails when one is missing there). The
# memory is fixed: the program allocates nothing while it runs. It holds the 5 MiB stack,
# the pictures (the framebuffer, the one drawn aside, the notice's two, the presented one,
# its colours and a saved one), the measurements' buffers (a table's text of up to 2 MiB,
# twice: the page's and the reader's, and three sets of 20000 points) and the fit's
# matrices for that many points. It has no file system: the page hands it its tables and
# saves as memory, so the loader carries none of emscripten's (a third less script to run
# at the start); web_library.js answers the calls that would look for a file by name.
target_link_options(projectile-web PRIVATE
  -fexceptions
  -sENVIRONMENT=web
  -sFILESYSTEM=0
  -sASYNCIFY
  "-sASYNCIFY_IMPORTS=[\"web_sleep\",\"web_wait_for_restart\"]"
  -sASYNCIFY_STACK_SIZE=65536
  "-sASYNCIFY_ONLY=@${WEB_ASYNCIFY_ONLY}"
  -sALLOW_MEMORY_GROWTH=0
  -sINITIAL_MEMORY=24MB
  -sEXIT_RUNTIME=0
  --js-library=${WEB_LIBRARY}
  --js-library=${WEB_DESCRIBED})
set_target_properties(projectile-web PROPERTIES
  OUTPUT_NAME projectile
  SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${WEB_SITE}
  LINK_DEPENDS "${WEB_LIBRARY};${WEB_DESCRIBED};${WEB_ASYNCIFY_ONLY}"
  CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=${WEB_NODE_MODULES}")

# The loader is minified by terser, pinned in web/package-lock.json (`npm ci` in web/
# installs it, and fast-png for the saves): Debian's closure compiler is older than its
# emscripten.
find_program(WEB_TERSER terser PATHS ${CMAKE_SOURCE_DIR}/web/node_modules/.bin NO_DEFAULT_PATH)
if(NOT WEB_TERSER)
  message(FATAL_ERROR "the web page's script is minified by terser: run `npm ci` in web/")
endif()
add_custom_command(TARGET projectile-web POST_BUILD
  COMMAND ${WEB_TERSER} ${WEB_SITE}/projectile.js --compress --mangle
          --output ${WEB_SITE}/projectile.js
  VERBATIM)

# projectile-calls: the same program linked as the compiler left it, neither optimised nor
# instrumented, with the names of its functions (calls/projectile.js.symbols): the
# functions that ASYNCIFY sees, which web.AsyncifyListsEverySleepingCall reads.
add_executable(projectile-calls ${CMAKE_SOURCE_DIR}/web/projectile_web.cpp ${WEB_SOURCES})
target_link_libraries(projectile-calls PRIVATE app)
target_compile_options(projectile-calls PRIVATE -fexceptions)
target_link_options(projectile-calls PRIVATE
  -O0
  -fexceptions
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=0
  -sINITIAL_MEMORY=16MB
  -sEXIT_RUNTIME=0
  --emit-symbol-map
  --js-library=${WEB_LIBRARY}
  --js-library=${WEB_DESCRIBED})
set_target_properties(projectile-calls PROPERTIES
  OUTPUT_NAME projectile
  SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/calls
  LINK_DEPENDS "${WEB_LIBRARY};${WEB_DESCRIBED}"
  CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=${WEB_NODE_MODULES}")

include(${CMAKE_SOURCE_DIR}/web/site.cmake)
