# Fails unless the web ZIP holds the page, at most 160 KB with everything
# it needs, README.TXT and the example:
#   cmake -DZIP=pfxshift-1.00-web.zip -DWORK=dir -P check_zip.cmake
set(expected EXAMPLE.TXT PFXSHIFT.HTM README.TXT)
include(${CMAKE_CURRENT_LIST_DIR}/../unpack_zip.cmake)
file(SIZE ${WORK}/PFXSHIFT.HTM size)
if(size GREATER 163840)
  message(FATAL_ERROR "PFXSHIFT.HTM is ${size} bytes, over 160 KB")
endif()
