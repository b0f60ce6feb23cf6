# citydrive_library(<target> [FOLDERS <subfolders>...] [DEPS <targets>...])
# One library per folder: every .cpp of the folder (not its subfolders, but those FOLDERS names)
# is compiled in.
function(citydrive_library target)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPS" ${ARGN})
  set(patterns "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  foreach(folder IN LISTS ARG_FOLDERS)
    list(APPEND patterns "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp")
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  if(NOT sources)
    # A folder whose code is still all in headers is a library all the same.
    set(stub "${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp")
    file(WRITE "${stub}" "// no sources yet\n")
    set(sources "${stub}")
  endif()
  add_library(${target} STATIC ${sources})
  citydrive_expose(${target} "${CMAKE_CURRENT_SOURCE_DIR}")
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
endfunction()

# citydrive_expose(<target> <folder>)
# A target's include root holds a link to its own folder alone (game/core for game_core), so
# sources include "game/core/X.h" as from the source root, yet only the headers of the target and
# of what it links are found: including a header of a library it does not link fails to compile.
function(citydrive_expose target folder)
  file(RELATIVE_PATH path "${CMAKE_SOURCE_DIR}" "${folder}")
  set(root "${CMAKE_BINARY_DIR}/include/${target}")
  # Made afresh: nothing is left of an earlier layout (links are removed, never followed).
  file(REMOVE_RECURSE "${root}")
  get_filename_component(parent "${root}/${path}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  file(CREATE_LINK "${folder}" "${root}/${path}" SYMBOLIC)
  target_include_directories(${target} PUBLIC "${root}")
endfunction()

# citydrive_test(<name> [FOLDERS <subfolders>...] [DEPS <targets>...])
# One test binary per test folder: every .cpp of the folder (and of FOLDERS), linked with GoogleTest.
function(citydrive_test name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPS" ${ARGN})
  set(patterns "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  foreach(folder IN LISTS ARG_FOLDERS)
    list(APPEND patterns "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp")
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} citydrive_testing GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "CITYDRIVE_CONTENT_DIR=${CITYDRIVE_CONTENT_DIR}")
endfunction()
