cmake_policy(SET CMP0057 NEW)
# Fails if a 32-bit program imports one of the C library's narrow calls,
# which fail for an inode number above 2^32, a file over 2 GB or a time
# after January 2038, in place of its 64-bit one (readdir64, open64,
# __stat64_time64, __time64, ...):
#   cmake -DREADELF=... -DPROGRAM=pfxshift -P check_wide_calls.cmake
execute_process(COMMAND ${READELF} --dyn-syms -W ${PROGRAM}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${PROGRAM}")
endif()
set(narrow readdir stat lstat fstat fstatat open openat lseek time
           localtime_r)
string(REGEX MATCHALL " UND [^ \n@]+" imported "${symbols}")
set(wide)
foreach(entry IN LISTS imported)
  string(REPLACE " UND " "" name "${entry}")
  if(name IN_LIST narrow)
    message(FATAL_ERROR "${PROGRAM} imports the narrow ${name}")
  endif()
  if(name MATCHES "64")
    list(APPEND wide ${name})
  endif()
endforeach()
if(NOT wide)
  message(FATAL_ERROR "${PROGRAM} imports none of the 64-bit calls")
endif()
list(JOIN wide " " wide)
message(STATUS "${PROGRAM} imports the 64-bit ${wide}")
