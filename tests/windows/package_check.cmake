# The check of the Windows ZIP, declared once for the Windows build's tests
# and for the dist workflow's:
#   pfxshift_windows_package_check(NAME test ZIP zip WORK dir)
function(pfxshift_windows_package_check)
  cmake_parse_arguments(ARG "" "NAME;ZIP;WORK" "" ${ARGN})
  find_program(PFXSHIFT_OBJDUMP x86_64-w64-mingw32-objdump)
  add_test(NAME ${ARG_NAME}
           COMMAND ${CMAKE_COMMAND} -DZIP=${ARG_ZIP} -DWORK=${ARG_WORK}
                   -DOBJDUMP=${PFXSHIFT_OBJDUMP}
                   -DEXAMPLE=${PROJECT_SOURCE_DIR}/examples/PREFIXES.TXT
                   -P ${PROJECT_SOURCE_DIR}/tests/windows/check_distribution.cmake)
endfunction()
