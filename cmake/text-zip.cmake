# The ZIPs for DOS and Windows: PFXSHIFT.EXE, that system's manual as DOS
# text (cut from the manuals' source), the example as EXAMPLE.TXT, so that
# unzipping a package in a BBS directory can never replace the real
# PREFIXES.TXT, and any further TEXTS under their own names, each written
# as DOS text.
#   pfxshift_text_zip(TARGET name ZIP path SYSTEM dos|windows
#                     MANUAL PFXSHIFT.DOC [TEXTS file...])
find_program(PFXSHIFT_GROFF groff REQUIRED)
function(pfxshift_text_zip)
  cmake_parse_arguments(ZIP "" "TARGET;ZIP;SYSTEM;MANUAL" "TEXTS" ${ARGN})
  set(stage ${CMAKE_CURRENT_BINARY_DIR}/${ZIP_TARGET})
  set(text_script ${PROJECT_SOURCE_DIR}/cmake/dos-text.cmake)
  set(manual_script ${PROJECT_SOURCE_DIR}/cmake/text-manual.cmake)
  set(example ${PROJECT_SOURCE_DIR}/examples/PREFIXES.TXT)
  set(names PFXSHIFT.EXE ${ZIP_MANUAL} EXAMPLE.TXT)
  set(text_commands COMMAND ${CMAKE_COMMAND} -DFROM=${example}
      -DTO=${stage}/EXAMPLE.TXT -P ${text_script})
  foreach(text IN LISTS ZIP_TEXTS)
    get_filename_component(name ${text} NAME)
    list(APPEND names ${name})
    list(APPEND text_commands COMMAND ${CMAKE_COMMAND} -DFROM=${text}
         -DTO=${stage}/${name} -P ${text_script})
  endforeach()
  list(SORT names)
  add_custom_command(
    OUTPUT ${ZIP_ZIP}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:pfxshift>
            ${stage}/PFXSHIFT.EXE
    COMMAND ${CMAKE_COMMAND} -DAWK=${PFXSHIFT_AWK} -DGROFF=${PFXSHIFT_GROFF}
            -DSOURCE=${PFXSHIFT_MANUAL_SOURCE} -DTARGET=${ZIP_SYSTEM}
            -DMEMORY_KB=${PFXSHIFT_DOS_MEMORY_KB} -DTO=${stage}/${ZIP_MANUAL}
            -P ${manual_script}
    ${text_commands}
    COMMAND ${CMAKE_COMMAND} -E chdir ${stage} ${CMAKE_COMMAND} -E tar cf
            ${ZIP_ZIP} --format=zip ${names}
    DEPENDS pfxshift ${PFXSHIFT_MANUAL_SOURCE}
            ${PROJECT_SOURCE_DIR}/man/manual-for.awk
            ${PROJECT_SOURCE_DIR}/man/plain-text.awk ${example} ${ZIP_TEXTS}
            ${text_script} ${manual_script}
    VERBATIM)
  add_custom_target(${ZIP_TARGET} ALL DEPENDS ${ZIP_ZIP})
endfunction()
