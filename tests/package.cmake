# The Debian package: built by cpack from this build folder, unpacked into a scratch root
# and checked there (files, desktop entry, manual pages, the installed programs running).
# Fails with the reason where dpkg-deb, dpkg-shlibdeps or desktop-file-validate is missing.
if(TARGET projectile AND TARGET projectile-replay AND TARGET projectile-table)
  add_test(NAME package.DebianPackageInstallsAndRuns
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/package/package_test.sh ${CMAKE_BINARY_DIR}
                   ${PROJECT_VERSION} ${CMAKE_CURRENT_BINARY_DIR}/package-test)
  set_tests_properties(package.DebianPackageInstallsAndRuns PROPERTIES TIMEOUT 600)
endif()
