# The check of a Windows ZIP, declared once for the Windows builds' tests
# and for the dist workflow's; PROCESSOR is x86_64 or x86:
#   pfxshift_windows_package_check(NAME test ZIP zip PROCESSOR p WORK dir)
function(pfxshift_windows_package_check)
  cmake_parse_arguments(ARG "" "NAME;ZIP;PROCESSOR;WORK" "" ${ARGN})
  find_program(PFXSHIFT_OBJDUMP x86_64-w64-mingw32-objdump REQUIRED)
  add_test(NAME ${ARG_NAME}
           COMMAND ${CMAKE_COMMAND} -DZIP=${ARG_ZIP} -DWORK=${ARG_WORK}
                   -DOBJDUMP=${PFXSHIFT_OBJDUMP} -DPROCESSOR=${ARG_PROCESSOR}
                   -DEXAMPLE=${PROJECT_SOURCE_DIR}/examples/PREFIXES.TXT
                   -P ${PROJECT_SOURCE_DIR}/tests/windows/check_distribution.cmake)
endfunction()
