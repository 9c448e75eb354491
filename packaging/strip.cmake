# Run by cpack on the staged files before it packs them. cpack's own stripping
# (CPACK_STRIP_FILES) leaves the compiler's .comment and .note sections, which Debian's
# dh_strip takes out of every program it ships: this does the same.
file(GLOB staged_programs
     ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/bin/*)
if(NOT staged_programs)
  message(FATAL_ERROR "no programs staged in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}"
                      "${CPACK_PACKAGING_INSTALL_PREFIX}/bin")
endif()
foreach(program ${staged_programs})
  execute_process(COMMAND ${CPACK_PACKAGING_STRIP} --remove-section=.comment
                          --remove-section=.note ${program}
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
