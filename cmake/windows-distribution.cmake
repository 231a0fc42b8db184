# The Windows ZIP: the stripped x86-64 PFXSHIFT.EXE, the Windows manual
# (PFXSHIFT.TXT) and the example as EXAMPLE.TXT, so that unzipping it in a
# BBS folder can never replace the real PREFIXES.TXT. Texts are CR LF.
find_program(PFXSHIFT_GROFF groff REQUIRED)
set(stage ${CMAKE_CURRENT_BINARY_DIR}/zip)
set(zip ${CMAKE_CURRENT_BINARY_DIR}/${PFXSHIFT_WINDOWS_ZIP_NAME})
set(text_script ${CMAKE_CURRENT_LIST_DIR}/dos-text.cmake)
set(manual_script ${CMAKE_CURRENT_LIST_DIR}/text-manual.cmake)
add_custom_command(
  OUTPUT ${zip}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:pfxshift> ${stage}/PFXSHIFT.EXE
  COMMAND ${CMAKE_COMMAND} -DAWK=${PFXSHIFT_AWK} -DGROFF=${PFXSHIFT_GROFF}
          -DSOURCE=${PFXSHIFT_MANUAL_SOURCE} -DTARGET=windows
          -DMEMORY_KB=${PFXSHIFT_DOS_MEMORY_KB} -DTO=${stage}/PFXSHIFT.TXT
          -P ${manual_script}
  COMMAND ${CMAKE_COMMAND} -DFROM=${PROJECT_SOURCE_DIR}/examples/PREFIXES.TXT
          -DTO=${stage}/EXAMPLE.TXT -P ${text_script}
  COMMAND ${CMAKE_COMMAND} -E chdir ${stage} ${CMAKE_COMMAND} -E tar cf ${zip}
          --format=zip EXAMPLE.TXT PFXSHIFT.EXE PFXSHIFT.TXT
  DEPENDS pfxshift ${PFXSHIFT_MANUAL_SOURCE}
          ${PROJECT_SOURCE_DIR}/man/manual-for.awk
          ${PROJECT_SOURCE_DIR}/man/plain-text.awk
          ${PROJECT_SOURCE_DIR}/examples/PREFIXES.TXT ${text_script}
          ${manual_script}
  VERBATIM)
add_custom_target(windows_zip ALL DEPENDS ${zip})
set(PFXSHIFT_WINDOWS_ZIP ${zip})
