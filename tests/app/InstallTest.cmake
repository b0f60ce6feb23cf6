# Installs the build into a fresh prefix and runs the installed game headless for a few frames,
# with no hint where the content is: it must find its own beside its binary.
# cmake -DBUILD_DIR=<build> -DPREFIX=<empty folder> -P InstallTest.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
  OUTPUT_QUIET RESULT_VARIABLE installed)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()
foreach(file bin/citydrive bin/citydrive-server share/applications/citydrive.desktop
    share/pixmaps/citydrive.png share/citydrive/content/Cars.json
    share/citydrive/content/city/City.json share/citydrive/content/English/Data.xml)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "${file} was not installed")
  endif()
endforeach()
file(GLOB_RECURSE code "${PREFIX}/share/citydrive/content/*.cpp" "${PREFIX}/share/citydrive/content/*.h")
if(code)
  message(FATAL_ERROR "source files were installed as content: ${code}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=CITYDRIVE_CONTENT_DIR
  "${PREFIX}/bin/citydrive" --headless --frames 30 --prefs "${PREFIX}/prefs.sqlite"
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE ran)
if(NOT ran EQUAL 0 OR NOT out MATCHES "30 frames")
  message(FATAL_ERROR "the installed game failed (${ran}):\n${out}\n${err}")
endif()
if(NOT err MATCHES "Content is read from [^\n]*share/citydrive/content")
  message(FATAL_ERROR "the installed game did not read its installed content:\n${err}")
endif()
if(err MATCHES "\\[(warning|error)\\]")
  message(FATAL_ERROR "the installed game complained:\n${err}")
endif()
foreach(binary citydrive citydrive-server)
  execute_process(COMMAND "${PREFIX}/bin/${binary}" --version OUTPUT_VARIABLE version)
  if(NOT version MATCHES "^${binary} ${VERSION}")
    message(FATAL_ERROR "${binary} --version printed '${version}'")
  endif()
endforeach()
message(STATUS "installed and ran from ${PREFIX}")
