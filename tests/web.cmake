# The web page in a real browser: built with emscripten in a build folder of its own, served
# on 127.0.0.1, driven in Debian's chromium by playwright-core, its canvas compared pixel
# for pixel with the replay tool's shots of the same steps. Skipped, with the reason
# printed, where emscripten, node, chromium or playwright-core is missing.
if(TARGET projectile-replay)
  add_test(NAME web.PageMatchesReplay
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/web/run.sh ${CMAKE_SOURCE_DIR}
                   ${CMAKE_BINARY_DIR}/web-page $<TARGET_FILE:projectile-replay>
                   ${CMAKE_CURRENT_BINARY_DIR}/web-test)
  set_tests_properties(web.PageMatchesReplay PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900)
  # The page installed and without a network, from the same build folder, one test at a time.
  add_test(NAME web.Offline
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/web/run.sh ${CMAKE_SOURCE_DIR}
                   ${CMAKE_BINARY_DIR}/web-page $<TARGET_FILE:projectile-replay>
                   ${CMAKE_CURRENT_BINARY_DIR}/web-offline offline_test.mjs)
  set_tests_properties(web.Offline PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900)
  set_tests_properties(web.PageMatchesReplay web.Offline PROPERTIES RESOURCE_LOCK web-page)
  # ASYNCIFY instruments only the functions of its list: every one that can reach a sleep
  # must be there (tests/web/asyncify_check.py).
  add_test(NAME web.AsyncifyListsEverySleepingCall
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/web/asyncify.sh ${CMAKE_SOURCE_DIR}
                   ${CMAKE_BINARY_DIR}/web-page)
  set_tests_properties(web.AsyncifyListsEverySleepingCall PROPERTIES SKIP_RETURN_CODE 77
                       TIMEOUT 900 RESOURCE_LOCK web-page)
endif()
