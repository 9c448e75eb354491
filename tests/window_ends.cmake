# The program in its window ended from outside (window destroyed, SIGHUP, SIGINT, SIGTERM,
# X server gone) under a virtual X server. Skipped, with the reason printed, where Xvfb or
# xdotool is missing.
if(TARGET projectile)
  add_test(NAME window.EndsFromOutsideAsQuitDoes
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window/ends.sh $<TARGET_FILE:projectile>
                   ${CMAKE_CURRENT_BINARY_DIR}/window-ends)
  set_tests_properties(window.EndsFromOutsideAsQuitDoes PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
endif()
