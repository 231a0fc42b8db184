# The ZIP that DOS users expect on a BBS: PFXSHIFT.EXE, the manual as DOS
# text (PFXSHIFT.DOC), the example PREFIXES.TXT and the FILE_ID.DIZ that
# BBS file areas show. Every name is an 8.3 name; every text is CR LF.
find_program(PFXSHIFT_GROFF groff REQUIRED)
set(stage ${CMAKE_CURRENT_BINARY_DIR}/zip)
set(zip ${CMAKE_CURRENT_BINARY_DIR}/pfxshift-${PROJECT_VERSION}-dos.zip)
set(text_script ${CMAKE_CURRENT_LIST_DIR}/dos-text.cmake)
add_custom_command(
  OUTPUT ${zip}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:pfxshift> ${stage}/PFXSHIFT.EXE
  # Plain ASCII, with neither escape sequences nor overstriking.
  COMMAND ${PFXSHIFT_GROFF} -man -Tascii -P-c -P-b -P-u
          ${PROJECT_SOURCE_DIR}/man/pfxshift.1 > ${stage}/manual.txt
  COMMAND ${CMAKE_COMMAND} -DFROM=${stage}/manual.txt
          -DTO=${stage}/PFXSHIFT.DOC -P ${text_script}
  COMMAND ${CMAKE_COMMAND} -E rm ${stage}/manual.txt
  COMMAND ${CMAKE_COMMAND} -DFROM=${PROJECT_SOURCE_DIR}/examples/PREFIXES.TXT
          -DTO=${stage}/PREFIXES.TXT -P ${text_script}
  COMMAND ${CMAKE_COMMAND} -DFROM=${PROJECT_SOURCE_DIR}/packaging/FILE_ID.DIZ
          -DTO=${stage}/FILE_ID.DIZ -P ${text_script}
  COMMAND ${CMAKE_COMMAND} -E chdir ${stage} ${CMAKE_COMMAND} -E tar cf ${zip}
          --format=zip FILE_ID.DIZ PFXSHIFT.DOC PFXSHIFT.EXE PREFIXES.TXT
  DEPENDS pfxshift ${PROJECT_SOURCE_DIR}/man/pfxshift.1
          ${PROJECT_SOURCE_DIR}/examples/PREFIXES.TXT
          ${PROJECT_SOURCE_DIR}/packaging/FILE_ID.DIZ ${text_script}
  VERBATIM)
add_custom_target(dos_zip ALL DEPENDS ${zip})
set(PFXSHIFT_DOS_ZIP ${zip})
