# Runs PROGRAM once for each way of having no display (no X or Wayland server; only SDL's
# invisible off-screen or dummy driver) with standard input closed, and checks that each
# run prints the graphics error and ends with exit code 1, after one line on standard error
# (and nothing else there) saying that no display was found and how to run with one.
if(NOT PROGRAM)
  message(FATAL_ERROR "PROGRAM not set")
endif()

foreach(driver "" "offscreen" "dummy")
  set(env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER)
  if(driver)
    list(APPEND env SDL_VIDEODRIVER=${driver})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${env} ${PROGRAM}
                  INPUT_FILE /dev/null OUTPUT_VARIABLE out ERROR_VARIABLE err
                  RESULT_VARIABLE code TIMEOUT 120)
  if(NOT code STREQUAL "1")
    message(FATAL_ERROR "driver '${driver}': exit code ${code}, expected 1\n${out}${err}")
  endif()
  if(NOT out MATCHES "^Graphics Error: [^\n]+\n$")
    message(FATAL_ERROR "driver '${driver}': standard output was\n'${out}'")
  endif()
  if(NOT err MATCHES "^projectile: no display was found[^\n]*DISPLAY[^\n]*WAYLAND_DISPLAY[^\n]*\n$")
    message(FATAL_ERROR "driver '${driver}': standard error was not one line saying that no "
                        "display was found and how to give one:\n'${err}'")
  endif()
endforeach()
