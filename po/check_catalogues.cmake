# Fails unless msgfmt --check --statistics finds every entry of each catalogue translated.
foreach(language ${LANGUAGES})
  execute_process(COMMAND ${MSGFMT} --check --statistics -o /dev/null ${PO_DIR}/${language}.po
                  RESULT_VARIABLE result ERROR_VARIABLE statistics)
  message(STATUS "${language}: ${statistics}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${language}.po: msgfmt --check fails: ${statistics}")
  endif()
  if(statistics MATCHES "untranslated|fuzzy" OR NOT statistics MATCHES "translated messages")
    message(FATAL_ERROR "${language}.po is not complete: ${statistics}")
  endif()
endforeach()
