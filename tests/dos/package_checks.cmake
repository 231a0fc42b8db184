# The checks of the two DOS packages, declared once for the DOS build's
# tests and for the dist workflow's:
#   pfxshift_dos_package_checks(PREFIX prefix DOS_ZIP zip FREEDOS_ZIP zip
#                               WORK dir)
# adds PREFIX_zip_holds_8_3_names_and_dos_texts, the DOS ZIP's names,
# texts and memory figure, and PREFIX_freedos_package_holds_freedos_layout.
function(pfxshift_dos_package_checks)
  cmake_parse_arguments(ARG "" "PREFIX;DOS_ZIP;FREEDOS_ZIP;WORK" "" ${ARGN})
  set(checks ${PROJECT_SOURCE_DIR}/tests/dos)
  add_test(NAME ${ARG_PREFIX}_zip_holds_8_3_names_and_dos_texts
           COMMAND ${CMAKE_COMMAND} -DZIP=${ARG_DOS_ZIP}
                   -DWORK=${ARG_WORK}/zip-check
                   -DMEMORY_KB=${PFXSHIFT_DOS_MEMORY_KB}
                   -DREADME=${PROJECT_SOURCE_DIR}/README.md
                   -P ${checks}/check_distribution.cmake)
  add_test(NAME ${ARG_PREFIX}_freedos_package_holds_freedos_layout
           COMMAND ${CMAKE_COMMAND} -DZIP=${ARG_FREEDOS_ZIP}
                   -DDOS_ZIP=${ARG_DOS_ZIP}
                   -DWORK=${ARG_WORK}/freedos-check
                   -DVERSION=${PROJECT_VERSION}
                   -DMEMORY_KB=${PFXSHIFT_DOS_MEMORY_KB}
                   -P ${checks}/check_freedos_package.cmake)
endfunction()
