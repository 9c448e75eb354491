# The window host's speaker, through SDL's dummy audio driver.
if(TARGET host_window)
  add_executable(test_window_speaker ${CMAKE_CURRENT_SOURCE_DIR}/window/speaker_test.cpp
                 ${CMAKE_SOURCE_DIR}/platform/hosts/window/speaker.cpp
                 ${CMAKE_SOURCE_DIR}/platform/hosts/window/wake.cpp
                 ${CMAKE_SOURCE_DIR}/platform/hosts/window/quiet_stderr.cpp)
  target_link_libraries(test_window_speaker PRIVATE SDL2::SDL2 GTest::gtest_main)
  gtest_discover_tests(test_window_speaker DISCOVERY_TIMEOUT 60)
endif()
