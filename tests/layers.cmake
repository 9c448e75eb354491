# The layering holds: no two units (a .h with its .cpp) include each other round, no file
# includes one of a higher layer (app -> toolkit/plot -> toolkit/ui -> platform), none
# above the platform includes host.h or a host, and no host includes another's files.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME layers.OneWay
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/bench/layers.py --check
                   ${CMAKE_SOURCE_DIR})
endif()
