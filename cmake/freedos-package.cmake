# The package that FreeDOS's package manager installs (FDNPKG INSTALL
# PFXSHIFT.ZIP, or FDIMPLES): a ZIP named for the package, "pfxshift",
# whose every name is an 8.3 name, in FreeDOS's layout:
#   APPINFO/PFXSHIFT.LSM          the LSM record, as DOS text
#   BIN/PFXSHIFT.EXE              the DOS ZIP's PFXSHIFT.EXE
#   DOC/PFXSHIFT/PFXSHIFT.DOC     the DOS manual
#   DOC/PFXSHIFT/EXAMPLE.TXT      the example, never named PREFIXES.TXT
#   SOURCE/PFXSHIFT/SOURCES.ZIP   the sources, to rebuild as the README says
# The version and the memory need come from CMakeLists.txt, the date from
# the Debian changelog's last entry.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog signed
     REGEX "^ -- .*, [0-9]+ [A-Z][a-z][a-z] [0-9]+ ")
list(GET signed 0 signed)
string(REGEX MATCH ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) " date "${signed}")
set(day ${CMAKE_MATCH_1})
set(month_name ${CMAKE_MATCH_2})
set(year ${CMAKE_MATCH_3})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${month_name} month)
math(EXPR month "${month} + 1")
string(LENGTH "${day}" day_digits)
if(month LESS 10)
  set(month 0${month})
endif()
if(day_digits EQUAL 1)
  set(day 0${day})
endif()
set(PFXSHIFT_RELEASE_DATE ${year}-${month}-${day})

set(PFXSHIFT_FREEDOS_ZIP ${CMAKE_CURRENT_BINARY_DIR}/PFXSHIFT.ZIP)
set(stage ${CMAKE_CURRENT_BINARY_DIR}/freedos_zip)
configure_file(${PROJECT_SOURCE_DIR}/packaging/PFXSHIFT.LSM.in
               ${CMAKE_CURRENT_BINARY_DIR}/PFXSHIFT.LSM @ONLY)
add_custom_command(
  OUTPUT ${PFXSHIFT_FREEDOS_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/APPINFO ${stage}/BIN
          ${stage}/DOC/PFXSHIFT ${stage}/SOURCE/PFXSHIFT
  COMMAND ${CMAKE_COMMAND} -DFROM=${CMAKE_CURRENT_BINARY_DIR}/PFXSHIFT.LSM
          -DTO=${stage}/APPINFO/PFXSHIFT.LSM
          -P ${PROJECT_SOURCE_DIR}/cmake/dos-text.cmake
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:pfxshift>
          ${stage}/BIN/PFXSHIFT.EXE
  COMMAND ${CMAKE_COMMAND} -DAWK=${PFXSHIFT_AWK} -DGROFF=${PFXSHIFT_GROFF}
          -DSOURCE=${PFXSHIFT_MANUAL_SOURCE} -DTARGET=dos
          -DMEMORY_KB=${PFXSHIFT_DOS_MEMORY_KB}
          -DTO=${stage}/DOC/PFXSHIFT/PFXSHIFT.DOC
          -P ${PROJECT_SOURCE_DIR}/cmake/text-manual.cmake
  COMMAND ${CMAKE_COMMAND} -DFROM=${PROJECT_SOURCE_DIR}/examples/PREFIXES.TXT
          -DTO=${stage}/DOC/PFXSHIFT/EXAMPLE.TXT
          -P ${PROJECT_SOURCE_DIR}/cmake/dos-text.cmake
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}
          -DTOP=pfxshift-${PROJECT_VERSION}
          -DWORK=${CMAKE_CURRENT_BINARY_DIR}/sources
          -DZIP=${stage}/SOURCE/PFXSHIFT/SOURCES.ZIP
          -P ${PROJECT_SOURCE_DIR}/cmake/sources-zip.cmake
  # "SOURCE/", for SOURCE alone is a word of add_custom_command's own.
  COMMAND ${CMAKE_COMMAND} -E chdir ${stage} ${CMAKE_COMMAND} -E tar cf
          ${PFXSHIFT_FREEDOS_ZIP} --format=zip APPINFO BIN DOC SOURCE/
  DEPENDS pfxshift ${CMAKE_CURRENT_BINARY_DIR}/PFXSHIFT.LSM
          ${PFXSHIFT_MANUAL_SOURCE} ${PROJECT_SOURCE_DIR}/man/manual-for.awk
          ${PROJECT_SOURCE_DIR}/man/plain-text.awk
          ${PROJECT_SOURCE_DIR}/examples/PREFIXES.TXT
          ${PROJECT_SOURCE_DIR}/cmake/sources-zip.cmake
  VERBATIM)
add_custom_target(freedos_zip ALL DEPENDS ${PFXSHIFT_FREEDOS_ZIP})
