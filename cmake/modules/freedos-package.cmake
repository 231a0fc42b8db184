# The package that FreeDOS's package manager installs (FDNPKG INSTALL
# PFXSHIFT.ZIP, or FDIMPLES): a ZIP named for the package, "pfxshift", whose
# every name is an 8.3 name, in FreeDOS's layout:
#   APPINFO/PFXSHIFT.LSM          the LSM record, as DOS text
#   BIN/PFXSHIFT.EXE              the DOS ZIP's PFXSHIFT.EXE
#   DOC/PFXSHIFT/PFXSHIFT.DOC     the DOS manual
#   DOC/PFXSHIFT/EXAMPLE.TXT      the example, never named PREFIXES.TXT
#   SOURCE/PFXSHIFT/SOURCES.ZIP   the sources, to rebuild as the README says
# The version and the memory need come from CMakeLists.txt, the date from
# the Debian changelog's last entry.
file(STRINGS packaging/changelog signed
     REGEX "^ -- .*, [0-9]+ [A-Z][a-z][a-z] [0-9]+ " LIMIT_COUNT 1)
string(REGEX MATCH ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) " date "${signed}")
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} month)
# Two digits each: 101 to 112 and 101 to 131, less their first digit.
math(EXPR month "${month} + 101")
math(EXPR day "${CMAKE_MATCH_1} + 100")
string(SUBSTRING ${month} 1 2 month)
string(SUBSTRING ${day} 1 2 day)
set(PFXSHIFT_RELEASE_DATE ${CMAKE_MATCH_3}-${month}-${day})
configure_file(packaging/PFXSHIFT.LSM.in PFXSHIFT.LSM @ONLY)

set(PFXSHIFT_FREEDOS_ZIP ${PROJECT_BINARY_DIR}/PFXSHIFT.ZIP)
set(stage ${PROJECT_BINARY_DIR}/freedos_zip)
set(doc ${stage}/DOC/PFXSHIFT)
add_custom_command(OUTPUT ${PFXSHIFT_FREEDOS_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/APPINFO ${stage}/BIN
          ${doc} ${stage}/SOURCE/PFXSHIFT
  COMMAND ${CMAKE_COMMAND} -DFROM=${PROJECT_BINARY_DIR}/PFXSHIFT.LSM
          -DTO=${stage}/APPINFO/PFXSHIFT.LSM -P ${PFXSHIFT_SCRIPTS}/dos-text.cmake
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:pfxshift> ${stage}/BIN/
  COMMAND ${CMAKE_COMMAND} -DAWK=${PFXSHIFT_AWK} -DGROFF=${PFXSHIFT_GROFF}
          -DSOURCE=${PFXSHIFT_MANUAL_SOURCE} -DTARGET=dos
          -DMEMORY_KB=${PFXSHIFT_DOS_MEMORY_KB} -DTO=${doc}/PFXSHIFT.DOC
          -P ${PFXSHIFT_SCRIPTS}/text-manual.cmake
  COMMAND ${CMAKE_COMMAND} -DFROM=${PFXSHIFT_EXAMPLE} -DTO=${doc}/EXAMPLE.TXT
          -P ${PFXSHIFT_SCRIPTS}/dos-text.cmake
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}
          -DTOP=pfxshift-${PROJECT_VERSION} -DWORK=${PROJECT_BINARY_DIR}/sources
          -DZIP=${stage}/SOURCE/PFXSHIFT/SOURCES.ZIP
          -P ${PFXSHIFT_SCRIPTS}/sources-zip.cmake
  # "SOURCE/", for SOURCE alone is a word of add_custom_command's own.
  COMMAND ${CMAKE_COMMAND} -E chdir ${stage} ${CMAKE_COMMAND} -E tar cf
          ${PFXSHIFT_FREEDOS_ZIP} --format=zip APPINFO BIN DOC SOURCE/
  DEPENDS pfxshift ${PROJECT_BINARY_DIR}/PFXSHIFT.LSM ${PFXSHIFT_MANUAL_INPUTS}
          ${PFXSHIFT_EXAMPLE} ${PFXSHIFT_SCRIPTS}/sources-zip.cmake
  VERBATIM)
add_custom_target(freedos_zip ALL DEPENDS ${PFXSHIFT_FREEDOS_ZIP})
