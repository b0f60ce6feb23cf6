# citydrive-server prints its address once (on standard output, for scripts), not a second time
# as a log line, and names its version.
# cmake -DSERVER=<citydrive-server> -DVERSION=<x.y.z> -P ServerOutputTest.cmake
execute_process(COMMAND "${SERVER}" --port 0 TIMEOUT 1
  OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX MATCHALL "listening on" found "${out}${err}")
list(LENGTH found count)
if(NOT count EQUAL 1 OR NOT out MATCHES "^citydrive-server listening on 127.0.0.1:[0-9]+\n")
  message(FATAL_ERROR "the address was printed ${count} times:\n${out}\n${err}")
endif()
execute_process(COMMAND "${SERVER}" --version OUTPUT_VARIABLE version)
if(NOT version MATCHES "^citydrive-server ${VERSION}\n")
  message(FATAL_ERROR "--version printed '${version}'")
endif()
