# Fails unless DIR holds exactly the packages NAMES (separated by "|"):
#   cmake -DDIR=build-dist/packages -DNAMES=a|b -P check_package_dir.cmake
file(GLOB found RELATIVE ${DIR} ${DIR}/*)
list(SORT found)
string(REPLACE "|" ";" expected "${NAMES}")
list(SORT expected)
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "${DIR} holds ${found}, not ${expected}")
endif()
message(STATUS "${DIR} holds ${found}")
