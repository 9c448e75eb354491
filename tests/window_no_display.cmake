# The program in its window, started where there is no display to show it on: it must
# not run invisibly on an off-screen driver but report "Graphics Error: " on standard
# output and end with exit code 1.
if(TARGET projectile)
  add_test(NAME window.NoDisplayReportsGraphicsError
           COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:projectile>
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/support/run_without_display.cmake)
  set_tests_properties(window.NoDisplayReportsGraphicsError PROPERTIES TIMEOUT 600)
endif()
