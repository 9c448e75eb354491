# The catalogues of the program's texts. po/projectile.pot is made by xgettext from the
# sources (the target "pot" remakes it; the test "po.Template" fails when it is behind the
# sources); each po/LANG.po is built by msgfmt into locale/LANG/LC_MESSAGES/projectile.mo in
# the build tree, and installed under share/locale.
find_program(MSGFMT msgfmt)
find_program(XGETTEXT xgettext)
if(NOT MSGFMT OR NOT XGETTEXT)
  message(FATAL_ERROR "msgfmt and xgettext (Debian package gettext) are needed to build "
                      "the message catalogues")
endif()
set(PO_LANGUAGES de fr es)
file(GLOB PO_SOURCES RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/*.cpp
     ${CMAKE_SOURCE_DIR}/toolkit/ui/*.cpp ${CMAKE_SOURCE_DIR}/toolkit/plot/*.cpp
     ${CMAKE_SOURCE_DIR}/platform/hosts/files/saving.cpp
     ${CMAKE_SOURCE_DIR}/platform/hosts/window/window_host.cpp
     ${CMAKE_SOURCE_DIR}/platform/hosts/window/speech.cpp
     ${CMAKE_SOURCE_DIR}/platform/hosts/web/web_host.cpp ${CMAKE_SOURCE_DIR}/web/projectile_web.cpp)
list(SORT PO_SOURCES)
set(PO_CATALOGUES)
foreach(language ${PO_LANGUAGES})
  set(po ${CMAKE_SOURCE_DIR}/po/${language}.po)
  set(mo ${CMAKE_BINARY_DIR}/locale/${language}/LC_MESSAGES/projectile.mo)
  add_custom_command(OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/locale/${language}/LC_MESSAGES
    COMMAND ${MSGFMT} --check -o ${mo} ${po}
    DEPENDS ${po} VERBATIM)
  list(APPEND PO_CATALOGUES ${mo})
  if(NOT EMSCRIPTEN)
    install(FILES ${mo} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES)
  endif()
endforeach()
add_custom_target(catalogues ALL DEPENDS ${PO_CATALOGUES})

# The keywords: Tr for a text translated where it is shown, N_ for one kept in a table; the
# desktop entry and the metainfo by the rules gettext has for them.
find_path(GETTEXT_ITS_DIR metainfo.its PATHS /usr/share/gettext/its REQUIRED NO_CMAKE_FIND_ROOT_PATH)
string(REPLACE ";" "|" po_source_words "${PO_SOURCES}")  # one argument on the command line
set(PO_TEMPLATE_ARGUMENTS -DXGETTEXT=${XGETTEXT} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
    -DITS_DIR=${GETTEXT_ITS_DIR} -DVERSION=${PROJECT_VERSION} -DSOURCES=${po_source_words})
add_custom_target(pot
  COMMAND ${CMAKE_COMMAND} ${PO_TEMPLATE_ARGUMENTS} -DOUT=${CMAKE_SOURCE_DIR}/po/projectile.pot
          -P ${CMAKE_SOURCE_DIR}/po/make_pot.cmake VERBATIM)

# Each catalogue complete (no untranslated, no fuzzy entry, every c-format kept), and the
# template holding every text the sources mark.
if(PROJECTILE_TESTS)
  add_test(NAME po.CataloguesComplete
           COMMAND ${CMAKE_COMMAND} -DMSGFMT=${MSGFMT} -DPO_DIR=${CMAKE_SOURCE_DIR}/po
                   "-DLANGUAGES=${PO_LANGUAGES}" -P ${CMAKE_SOURCE_DIR}/po/check_catalogues.cmake)
  add_test(NAME po.TemplateHoldsEveryText
           COMMAND ${CMAKE_COMMAND} ${PO_TEMPLATE_ARGUMENTS} -DOUT=${CMAKE_BINARY_DIR}/projectile.pot
                   -P ${CMAKE_SOURCE_DIR}/po/check_template.cmake)
endif()
