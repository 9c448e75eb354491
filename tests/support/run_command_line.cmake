# Runs PROGRAM with command lines good and bad, without a display, and checks exit codes,
# standard output and standard error (see tests/window_command_line.cmake).
if(NOT PROGRAM)
  message(FATAL_ERROR "PROGRAM not set")
endif()

function(run_program expected_code out_regex err_regex)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                          ${PROGRAM} ${ARGN}
                  INPUT_FILE /dev/null OUTPUT_VARIABLE out ERROR_VARIABLE err
                  RESULT_VARIABLE code TIMEOUT 20)
  if(NOT code STREQUAL expected_code OR NOT out MATCHES "${out_regex}"
     OR NOT err MATCHES "${err_regex}")
    message(FATAL_ERROR "'${ARGN}': exit code ${code}, expected ${expected_code}\n"
                        "standard output:\n${out}\nstandard error:\n${err}")
  endif()
endfunction()

run_program(0 "^usage: projectile .*--mass M.*--damp B.*--dt DT.*--x0 X.*--v0 V.*--method N.*--model N.*--delay N.*--save-dir DIR.*F12.*Shift\\+F12" "^$" --help)
run_program(0 "^projectile [0-9]+\\.[0-9]+\\.[0-9]+\n$" "^$" --version)
# Accepted presets, in both forms: the program starts, and without a display says so.
run_program(1 "^Graphics Error: " "" --mass=2 --v0 " 10 " --model 1 --delay=-5 --save-dir /tmp)
foreach(bad "--mass=abc;^projectile: --mass: 'abc' is not a number\n"
            "--dt;0x10;^projectile: --dt: '0x10' is not a number\n"
            "--v0=1e400;^projectile: --v0: '1e400' is not a number\n"
            "--delay;1.5;^projectile: --delay: '1.5' is not a whole number"
            "--speed=3;^projectile: unknown option '--speed=3'\n"
            "--x0;^projectile: no value for '--x0'\n"
            "extra;^projectile: unexpected argument 'extra'\n"
            "--ma;5;^projectile: unknown option '--ma' \\(options are taken by their whole names: --mass\\)\n"
            "-x;^projectile: unknown option '-x'\n"
            "--exact=1;^projectile: no value allowed in '--exact=1'\n"
            "--save-dir=;^projectile: --save-dir needs a folder's name\n"
            "--mass;-1.2345678901234567e-300;^projectile: --mass: '-1.2345678901234568e-300' is wider than its field on the data screen, which holds 14 characters\n")
  list(POP_BACK bad complaint)
  run_program(2 "^$" "${complaint}.*usage: projectile " ${bad})
endforeach()

# --help and --version into a full disk: said, with exit code 1.
foreach(option --help --version)
  execute_process(COMMAND ${PROGRAM} ${option} OUTPUT_FILE /dev/full ERROR_VARIABLE err
                  RESULT_VARIABLE code TIMEOUT 20)
  if(NOT code STREQUAL 1 OR NOT err MATCHES "^projectile: cannot write standard output: No space left on device\n$")
    message(FATAL_ERROR "'${option} > /dev/full': exit code ${code}, standard error:\n${err}")
  endif()
endforeach()
