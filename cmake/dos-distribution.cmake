# The ZIP that DOS users expect on a BBS, under an 8.3 name with the
# version in it (PFXSH100.ZIP for 1.00): PFXSHIFT.EXE, the DOS manual
# (PFXSHIFT.DOC), the example as EXAMPLE.TXT, so that unzipping it in a
# BBS directory can never replace the real PREFIXES.TXT, and the
# FILE_ID.DIZ that BBS file areas show. Every name is an 8.3 name; every
# text is CR LF.
find_program(PFXSHIFT_GROFF groff REQUIRED)
set(stage ${CMAKE_CURRENT_BINARY_DIR}/zip)
set(zip ${CMAKE_CURRENT_BINARY_DIR}/${PFXSHIFT_DOS_ZIP_NAME})
set(text_script ${CMAKE_CURRENT_LIST_DIR}/dos-text.cmake)
set(manual_script ${CMAKE_CURRENT_LIST_DIR}/text-manual.cmake)
configure_file(${PROJECT_SOURCE_DIR}/packaging/FILE_ID.DIZ.in
               ${CMAKE_CURRENT_BINARY_DIR}/FILE_ID.DIZ @ONLY)
add_custom_command(
  OUTPUT ${zip}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:pfxshift> ${stage}/PFXSHIFT.EXE
  COMMAND ${CMAKE_COMMAND} -DAWK=${PFXSHIFT_AWK} -DGROFF=${PFXSHIFT_GROFF}
          -DSOURCE=${PFXSHIFT_MANUAL_SOURCE} -DTARGET=dos
          -DMEMORY_KB=${PFXSHIFT_DOS_MEMORY_KB} -DTO=${stage}/PFXSHIFT.DOC
          -P ${manual_script}
  COMMAND ${CMAKE_COMMAND} -DFROM=${PROJECT_SOURCE_DIR}/examples/PREFIXES.TXT
          -DTO=${stage}/EXAMPLE.TXT -P ${text_script}
  COMMAND ${CMAKE_COMMAND} -DFROM=${CMAKE_CURRENT_BINARY_DIR}/FILE_ID.DIZ
          -DTO=${stage}/FILE_ID.DIZ -P ${text_script}
  COMMAND ${CMAKE_COMMAND} -E chdir ${stage} ${CMAKE_COMMAND} -E tar cf ${zip}
          --format=zip EXAMPLE.TXT FILE_ID.DIZ PFXSHIFT.DOC PFXSHIFT.EXE
  DEPENDS pfxshift ${PFXSHIFT_MANUAL_SOURCE}
          ${PROJECT_SOURCE_DIR}/man/manual-for.awk
          ${PROJECT_SOURCE_DIR}/man/plain-text.awk
          ${PROJECT_SOURCE_DIR}/examples/PREFIXES.TXT
          ${CMAKE_CURRENT_BINARY_DIR}/FILE_ID.DIZ ${text_script} ${manual_script}
  VERBATIM)
add_custom_target(dos_zip ALL DEPENDS ${zip})
set(PFXSHIFT_DOS_ZIP ${zip})
