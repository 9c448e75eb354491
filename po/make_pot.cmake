# Writes the template of every text to translate into OUT: the texts the C++ sources mark
# (Tr, N_), then the desktop entry's and the metainfo's (by gettext's own rules for them).
string(REPLACE "|" ";" SOURCES "${SOURCES}")
execute_process(COMMAND ${XGETTEXT} --from-code=UTF-8 --language=C++ --keyword=Tr --keyword=N_
                        --add-comments=TRANSLATORS: --sort-by-file --no-wrap
                        --package-name=projectile --package-version=${VERSION}
                        --msgid-bugs-address=maintainer@projectile.invalid --output=${OUT}
                        ${SOURCES}
                WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE sources_result)
execute_process(COMMAND ${XGETTEXT} --join-existing --no-wrap --language=Desktop --output=${OUT}
                        packaging/projectile.desktop
                WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE desktop_result)
execute_process(COMMAND ${XGETTEXT} --join-existing --no-wrap --its=${ITS_DIR}/metainfo.its
                        --output=${OUT} packaging/projectile.metainfo.xml.in
                WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE metainfo_result)
if(NOT sources_result EQUAL 0 OR NOT desktop_result EQUAL 0 OR NOT metainfo_result EQUAL 0)
  message(FATAL_ERROR "xgettext fails")
endif()
