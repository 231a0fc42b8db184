# Checks a Windows ZIP: PFXSHIFT.EXE a stripped Windows program for
# PROCESSOR (x86_64 or x86), PFXSHIFT.TXT a plain Windows manual
# (check_text_manual.sh) that tells which ZIP is for which Windows,
# EXAMPLE.TXT the example as DOS text, and no PREFIXES.TXT.
#   cmake -DZIP=pfxshift-1.00-win64.zip -DWORK=dir -DOBJDUMP=...
#         -DPROCESSOR=x86_64 -DEXAMPLE=examples/PREFIXES.TXT
#         -P check_distribution.cmake
set(expected EXAMPLE.TXT PFXSHIFT.EXE PFXSHIFT.TXT)
include(${CMAKE_CURRENT_LIST_DIR}/../unpack_zip.cmake)
execute_process(COMMAND ${OBJDUMP} -f -h ${WORK}/PFXSHIFT.EXE
                OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(PROCESSOR STREQUAL "x86")
  set(format pei-i386)
else()
  set(format pei-x86-64)
endif()
if(NOT status EQUAL 0 OR NOT dump MATCHES "${format}" OR
   dump MATCHES "[.]debug_")
  message(FATAL_ERROR "PFXSHIFT.EXE is not a stripped ${format} program")
endif()
execute_process(COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/../check_text_manual.sh
                        ${WORK}/PFXSHIFT.TXT RESULT_VARIABLE status)
file(READ ${WORK}/PFXSHIFT.TXT manual)
if(NOT status EQUAL 0 OR NOT manual MATCHES "64-bit Windows" OR
   NOT manual MATCHES "32-bit Windows" OR NOT manual MATCHES "MoveFileEx")
  message(FATAL_ERROR "PFXSHIFT.TXT is not a plain Windows manual")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -DFROM=${EXAMPLE}
                        -DTO=${WORK}.example
                        -P ${CMAKE_CURRENT_LIST_DIR}/../../cmake/scripts/dos-text.cmake)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}.example
                        ${WORK}/EXAMPLE.TXT RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "EXAMPLE.TXT is not the example as DOS text")
endif()
message(STATUS "the Windows ZIP holds the stripped EXE, its manual and the "
               "example")
