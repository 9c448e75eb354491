# Programs that bench/figures.sh measures with.

# projectile-replay-alloc: the replay tool with every heap allocation of a run counted and
# its callers recorded (alloc_count.cpp). It compiles the layers' sources itself, with
# debug lines, so that bench/figures.sh can name the source file behind each caller.
add_executable(projectile-replay-alloc ${CMAKE_SOURCE_DIR}/tools/projectile_replay.cpp
               ${CMAKE_CURRENT_SOURCE_DIR}/alloc_count.cpp ${APP_SOURCES} ${TOOLKIT_SOURCES}
               ${PLATFORM_SOURCES} ${HEADLESS_SOURCES})
target_compile_options(projectile-replay-alloc PRIVATE -g)
target_compile_definitions(projectile-replay-alloc PRIVATE PROJECT_VERSION="${PROJECT_VERSION}")
target_link_libraries(projectile-replay-alloc PRIVATE PNG::PNG)

# figures-probe: times the program's window from outside through the X server.
find_package(X11)
if(X11_FOUND AND X11_Xext_FOUND)
  add_executable(figures-probe ${CMAKE_CURRENT_SOURCE_DIR}/figures_probe.cpp)
  target_link_libraries(figures-probe PRIVATE X11::X11 X11::Xext)
endif()

# idle-floor: a window that waits as a blocking program does, beside which the program's
# waits are measured.
find_package(SDL2)
if(SDL2_FOUND)
  add_executable(idle-floor ${CMAKE_CURRENT_SOURCE_DIR}/idle_floor.cpp)
  target_link_libraries(idle-floor PRIVATE SDL2::SDL2)
endif()
