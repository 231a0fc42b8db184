cmake_policy(SET CMP0057 NEW)
# Fails unless the program imports KERNEL32.DLL and the C runtime alone,
# both part of Windows, and is no larger than LIMIT bytes as built (it is
# linked stripped):
# cmake -DOBJDUMP=... -DPROGRAM=PFXSHIFT.EXE -DLIMIT=... -P check_imports.cmake
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM}
                OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${PROGRAM}")
endif()
string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${dump}")
if(NOT imports)
  message(FATAL_ERROR "no imports found in ${PROGRAM}")
endif()
set(allowed kernel32.dll msvcrt.dll ucrtbase.dll)
foreach(import IN LISTS imports)
  string(REPLACE "DLL Name: " "" dll "${import}")
  string(TOLOWER "${dll}" dll)
  if(NOT dll IN_LIST allowed AND NOT dll MATCHES "^api-ms-win-crt-")
    message(FATAL_ERROR "${PROGRAM} needs ${dll}, not only KERNEL32 and the C runtime")
  endif()
  message(STATUS "imports ${dll}")
endforeach()
file(SIZE ${PROGRAM} size)
if(size GREATER LIMIT)
  message(FATAL_ERROR "${PROGRAM} is ${size} bytes, over ${LIMIT}")
endif()
message(STATUS "${PROGRAM}: ${size} bytes")
