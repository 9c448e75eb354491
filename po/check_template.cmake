# Fails when the sources mark a text that po/projectile.pot lacks, or the template holds one
# that no source marks: xgettext's msgids, compared with the kept template's.
execute_process(COMMAND ${XGETTEXT} --from-code=UTF-8 --language=C++ --keyword=Tr --keyword=N_
                        --no-wrap --sort-output --omit-header --output=${OUT} ${SOURCES}
                WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "xgettext fails")
endif()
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
