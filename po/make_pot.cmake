# Writes the template of every text to translate into OUT: the texts the C++ sources mark
# (Tr, N_), those the web page's scripts mark (tr, WebPage.tr), the web page's own (each
# element of web/index.html marked data-tr: its words; data-tr-label: its aria-label), then
# the desktop entry's and the metainfo's (by gettext's own rules for them).
string(REPLACE "|" ";" SOURCES "${SOURCES}")

# The page's texts as a catalogue of their own, which xgettext joins: an element's words with
# their spaces and line ends as one space, as the page's script looks them up.
function(page_texts html out)
  file(READ ${SOURCE_DIR}/${html} page)
  string(REPLACE ";" "@SEMICOLON@" page "${page}")  # a list item's end to CMake
  string(REGEX MATCHALL "<[a-z0-9]+ [^>]*data-tr[ >][^<]*" words "${page}")
  string(REGEX MATCHALL "<[a-z]+ [^>]*data-tr-label[^>]*>" labels "${page}")
  set(texts)
  foreach(element ${words})
    string(REGEX REPLACE "^[^>]*>" "" text "${element}")
    list(APPEND texts "${text}")
  endforeach()
  foreach(element ${labels})
    string(REGEX REPLACE ".* aria-label=\"([^\"]*)\".*" "\\1" text "${element}")
    list(APPEND texts "${text}")
  endforeach()
  set(po "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n")
  foreach(text ${texts})
    string(REGEX REPLACE "[ \t\r\n]+" " " text "${text}")
    string(STRIP "${text}" text)
    string(REPLACE "@SEMICOLON@" ";" text "${text}")
    string(REPLACE "&hellip;" "…" text "${text}")
    string(REPLACE "&amp;" "&" text "${text}")
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    string(APPEND po "\n#: ${html}\nmsgid \"${text}\"\nmsgstr \"\"\n")
  endforeach()
  file(WRITE ${out} "${po}")
endfunction()
execute_process(COMMAND ${XGETTEXT} --from-code=UTF-8 --language=C++ --keyword=Tr --keyword=N_
                        --add-comments=TRANSLATORS: --sort-by-file --no-wrap
                        --package-name=projectile --package-version=${VERSION}
                        --msgid-bugs-address=maintainer@projectile.invalid --output=${OUT}
                        ${SOURCES}
                WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE sources_result)
execute_process(COMMAND ${XGETTEXT} --join-existing --from-code=UTF-8 --language=JavaScript
                        --keyword=tr --add-comments=TRANSLATORS: --no-wrap --output=${OUT}
                        web/page.js platform/hosts/web/web_library.js
                        platform/hosts/web/web_described.js
                WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE scripts_result)
page_texts(web/index.html ${OUT}.page.po)
execute_process(COMMAND ${XGETTEXT} --join-existing --no-wrap --language=PO --output=${OUT}
                        ${OUT}.page.po
                WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE page_result)
file(REMOVE ${OUT}.page.po)
execute_process(COMMAND ${XGETTEXT} --join-existing --no-wrap --language=Desktop --output=${OUT}
                        packaging/projectile.desktop
                WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE desktop_result)
execute_process(COMMAND ${XGETTEXT} --join-existing --no-wrap --its=${ITS_DIR}/metainfo.its
                        --output=${OUT} packaging/projectile.metainfo.xml.in
                WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE metainfo_result)
if(NOT sources_result EQUAL 0 OR NOT scripts_result EQUAL 0 OR NOT page_result EQUAL 0 OR
   NOT desktop_result EQUAL 0 OR NOT metainfo_result EQUAL 0)
  message(FATAL_ERROR "xgettext fails")
endif()
