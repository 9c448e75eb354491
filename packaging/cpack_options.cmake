# Read by cpack for each generator it runs. Without dpkg-shlibdeps cpack would only warn
# and build a Debian package that depends on nothing; refuse instead.
if(CPACK_GENERATOR STREQUAL "DEB")
  find_program(PACKAGING_SHLIBDEPS dpkg-shlibdeps)
  if(NOT PACKAGING_SHLIBDEPS)
    message(FATAL_ERROR "dpkg-shlibdeps (Debian package dpkg-dev) is needed to find the "
                        "libraries the package depends on")
  endif()
endif()
