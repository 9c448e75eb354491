# Fails when the sources mark a text that po/projectile.pot lacks, or the template holds one
# that nothing marks: the msgids of a template made afresh, compared with the kept one's.
include(${SOURCE_DIR}/po/make_pot.cmake)
function(msgids file out)
  file(STRINGS ${file} lines REGEX "^msgid \".+\"$")
  list(SORT lines)
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()
msgids(${OUT} marked)
msgids(${SOURCE_DIR}/po/projectile.pot kept)
if(NOT marked STREQUAL kept)
  message(FATAL_ERROR "po/projectile.pot is behind the sources: cmake --build BUILD --target pot, "
                      "then translate the new texts")
endif()
