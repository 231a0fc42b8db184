# Fails unless DIR holds exactly the packages NAMES (separated by commas):
#   cmake -DDIR=build-dist/packages -DNAMES=a,b -P check-package-dir.cmake
file(GLOB found RELATIVE ${DIR} ${DIR}/*)
string(REPLACE "," ";" expected "${NAMES}")
list(SORT found)
list(SORT expected)
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "${DIR} holds ${found}, not ${expected}")
endif()
message(STATUS "${DIR} holds ${found}")
