cmake_policy(SET CMP0057 NEW)
# Fails unless every DLL that the program imports comes with Windows:
# cmake -DOBJDUMP=... -DPROGRAM=PFXSHIFT.EXE -P check_imports.cmake
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM}
                OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${PROGRAM}")
endif()
string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${dump}")
if(NOT imports)
  message(FATAL_ERROR "no imports found in ${PROGRAM}")
endif()
set(system_dlls kernel32.dll msvcrt.dll advapi32.dll user32.dll ntdll.dll
                shell32.dll ws2_32.dll bcrypt.dll ucrtbase.dll)
foreach(import IN LISTS imports)
  string(REPLACE "DLL Name: " "" dll "${import}")
  string(TOLOWER "${dll}" dll)
  if(NOT dll IN_LIST system_dlls AND NOT dll MATCHES "^api-ms-win-")
    message(FATAL_ERROR "${PROGRAM} needs ${dll}, which is not part of Windows")
  endif()
  message(STATUS "imports ${dll}")
endforeach()
