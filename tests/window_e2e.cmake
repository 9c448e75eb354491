# The program in a real window under a virtual X server, driven by real key and mouse
# events, its pictures compared pixel for pixel with the replay tool's shots of the same
# steps. Skipped, with the reason printed, where Xvfb, xdotool or ImageMagick is missing.
if(TARGET projectile AND TARGET projectile-replay)
  add_test(NAME window.EndToEndMatchesReplay
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window/e2e.sh $<TARGET_FILE:projectile>
                   $<TARGET_FILE:projectile-replay> ${CMAKE_CURRENT_BINARY_DIR}/window-e2e)
  set_tests_properties(window.EndToEndMatchesReplay PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900)
endif()
