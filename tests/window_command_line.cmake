# The program's command line: --help names every option and the keys that save, --version
# the version, and a preset that is not a number, an unknown option or a stray argument ends
# the program with exit code 2, what is wrong and the usage, before any window opens.
if(TARGET projectile)
  add_test(NAME window.CommandLineTakesPresetsAndRefusesBadValues
           COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:projectile>
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/support/run_command_line.cmake)
  set_tests_properties(window.CommandLineTakesPresetsAndRefusesBadValues PROPERTIES TIMEOUT 60)
endif()
