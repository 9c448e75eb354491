# The window's voice (--speak) against a fake speech-dispatcher socket.
if(TARGET host_window)
  add_executable(test_window_speech ${CMAKE_CURRENT_SOURCE_DIR}/window/speech_test.cpp
                 ${CMAKE_SOURCE_DIR}/platform/hosts/window/speech.cpp)
  target_link_libraries(test_window_speech PRIVATE platform PkgConfig::SPEECHD GTest::gtest_main)
  add_dependencies(test_window_speech catalogues)
  gtest_discover_tests(test_window_speech DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "PROJECTILE_LOCALEDIR=${CMAKE_BINARY_DIR}/locale")
endif()
