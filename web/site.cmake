# The parts of the site that make the page an installable application that works without a
# network: the manifest and its icons (rendered from the program's SVG by rsvg-convert, as
# the package's are), the script that installs the service worker, and then, once the
# program and the page are built, the worker, the one-file copy and the precompressed
# files (web/site.mjs). `projectile-site` builds the whole folder.
foreach(tool rsvg-convert gzip brotli node)
  string(TOUPPER "SITE_${tool}" variable)
  string(REPLACE "-" "_" variable "${variable}")
  find_program(${variable} ${tool} NO_CMAKE_FIND_ROOT_PATH)
  if(NOT ${variable})
    message(FATAL_ERROR "the web site needs ${tool} (Debian's librsvg2-bin, gzip, brotli and "
                        "nodejs; ./setup.sh test installs them)")
  endif()
endforeach()

set(SITE_SVG ${CMAKE_SOURCE_DIR}/packaging/projectile.svg)
set(SITE_SOURCES ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest ${CMAKE_SOURCE_DIR}/web/service.js)
set(SITE_COPIES ${WEB_SITE}/manifest.webmanifest ${WEB_SITE}/service.js)
add_custom_command(OUTPUT ${SITE_COPIES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_SITE}
  COMMAND ${CMAKE_COMMAND} -E copy ${SITE_SOURCES} ${WEB_SITE}
  DEPENDS ${SITE_SOURCES}
  VERBATIM)

# The icons of the manifest: 192 and 512 pixels, and a maskable one whose picture stays
# inside the safe zone (the circle of 40 % of the size around the centre) whatever shape a
# launcher cuts: the rounded square at 304 of 512 pixels reaches 191 pixels from the centre,
# on the frame's blue.
foreach(size 192 512)
  add_custom_command(OUTPUT ${WEB_SITE}/projectile-${size}.png
    COMMAND ${SITE_RSVG_CONVERT} --width ${size} --height ${size}
            --output ${WEB_SITE}/projectile-${size}.png ${SITE_SVG}
    DEPENDS ${SITE_SVG} VERBATIM)
  list(APPEND SITE_ICONS ${WEB_SITE}/projectile-${size}.png)
endforeach()
add_custom_command(OUTPUT ${WEB_SITE}/projectile-maskable-512.png
  COMMAND ${SITE_RSVG_CONVERT} --width 304 --height 304 --page-width 512 --page-height 512
          --left 104 --top 104 --background-color "#0000AA"
          --output ${WEB_SITE}/projectile-maskable-512.png ${SITE_SVG}
  DEPENDS ${SITE_SVG} VERBATIM)
list(APPEND SITE_ICONS ${WEB_SITE}/projectile-maskable-512.png)

# The catalogues of the program's texts, as msgfmt built them for the desktop, and the script
# that reads them (locale/language.js): the page fetches them only when a language other
# than English is chosen (locale/de.mo), and its worker keeps them then.
add_custom_command(OUTPUT ${WEB_SITE}/locale/language.js
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/language.js ${WEB_SITE}/locale/language.js
  DEPENDS ${CMAKE_SOURCE_DIR}/web/language.js VERBATIM)
set(SITE_CATALOGUES ${WEB_SITE}/locale/language.js)
foreach(language ${PO_LANGUAGES})
  set(mo ${WEB_SITE}/locale/${language}.mo)
  add_custom_command(OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/locale/${language}/LC_MESSAGES/projectile.mo
            ${mo}
    DEPENDS catalogues ${CMAKE_BINARY_DIR}/locale/${language}/LC_MESSAGES/projectile.mo VERBATIM)
  list(APPEND SITE_CATALOGUES ${mo})
endforeach()

add_custom_command(OUTPUT ${WEB_SITE}/sw.js ${WEB_SITE}/projectile-offline.html
  COMMAND ${SITE_NODE} ${CMAKE_SOURCE_DIR}/web/site.mjs ${WEB_SITE} ${SITE_GZIP} ${SITE_BROTLI}
  DEPENDS projectile-web $<TARGET_FILE:projectile-web> ${WEB_SITE_FILES} ${WEB_VENDOR_FILES}
          ${SITE_COPIES} ${SITE_ICONS} ${CMAKE_SOURCE_DIR}/web/site.mjs
          ${CMAKE_SOURCE_DIR}/web/sw.js
  VERBATIM)
add_custom_target(projectile-site ALL DEPENDS ${WEB_SITE}/sw.js ${SITE_CATALOGUES})
