# `--prefs` and CITYDRIVE_PREFS naming a folder: the game refuses with a message and a non-zero
# exit, and the folder keeps its name and its files. A corrupt progress file is moved aside
# beside itself and the game plays on a fresh one.
# cmake -DGAME=<citydrive> -DFOLDER=<scratch folder> -P PrefsPathTest.cmake
file(REMOVE_RECURSE "${FOLDER}")
file(WRITE "${FOLDER}/mysaves/letter.txt" "keep me")
foreach(how flag env)
  if(how STREQUAL "flag")
    set(command "${GAME}" --headless --frames 5 --prefs "${FOLDER}/mysaves")
  else()
    set(command "${CMAKE_COMMAND}" -E env "CITYDRIVE_PREFS=${FOLDER}/mysaves" "${GAME}" --headless
      --frames 5)
  endif()
  execute_process(COMMAND ${command} ERROR_VARIABLE err OUTPUT_VARIABLE out RESULT_VARIABLE rc)
  if(rc EQUAL 0 OR out MATCHES "frames")
    message(FATAL_ERROR "${how}: the game ran with a folder as its progress file (${rc})")
  endif()
  if(NOT err MATCHES "mysaves is a folder")
    message(FATAL_ERROR "${how}: no clear message: ${err}")
  endif()
  file(GLOB entries RELATIVE "${FOLDER}" "${FOLDER}/*" "${FOLDER}/mysaves/*")
  if(NOT entries STREQUAL "mysaves;mysaves/letter.txt")
    message(FATAL_ERROR "${how}: the folders changed: ${entries}")
  endif()
endforeach()

file(WRITE "${FOLDER}/progress.sqlite" "not a database at all, but somebody's bytes")
execute_process(COMMAND "${GAME}" --headless --frames 5 --prefs "${FOLDER}/progress.sqlite"
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out MATCHES "5 frames")
  message(FATAL_ERROR "the game did not play on after a corrupt file (${rc}): ${err}")
endif()
file(READ "${FOLDER}/progress.sqlite.corrupt-1" aside)
if(NOT aside STREQUAL "not a database at all, but somebody's bytes")
  message(FATAL_ERROR "the corrupt file was not kept beside itself")
endif()
