# Fails unless DIR holds exactly the packages named after the script:
#   cmake -DDIR=build-dist/packages -P check_package_dir.cmake name...
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/script-arguments.cmake)
set(expected ${SCRIPT_ARGUMENTS})
file(GLOB found RELATIVE ${DIR} ${DIR}/*)
list(SORT found)
list(SORT expected)
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "${DIR} holds ${found}, not ${expected}")
endif()
message(STATUS "${DIR} holds ${found}")
