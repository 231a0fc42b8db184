# The ZIPs for DOS and Windows: PFXSHIFT.EXE, that system's manual as DOS
# text (cut from the manuals' source), the example as EXAMPLE.TXT, so that
# unzipping a package in a BBS directory can never replace the real
# PREFIXES.TXT, and any further texts, each written as DOS text.
#   pfxshift_text_zip(TARGET name ZIP path SYSTEM dos|windows
#                     MANUAL PFXSHIFT.DOC [TEXTS source|NAME ...])
find_program(PFXSHIFT_GROFF groff REQUIRED)
function(pfxshift_text_zip)
  cmake_parse_arguments(ZIP "" "TARGET;ZIP;SYSTEM;MANUAL" "TEXTS" ${ARGN})
  set(stage ${CMAKE_CURRENT_BINARY_DIR}/${ZIP_TARGET})
  set(text_script ${PROJECT_SOURCE_DIR}/cmake/dos-text.cmake)
  set(manual_script ${PROJECT_SOURCE_DIR}/cmake/text-manual.cmake)
  set(texts "${PROJECT_SOURCE_DIR}/examples/PREFIXES.TXT|EXAMPLE.TXT"
            ${ZIP_TEXTS})
  set(names PFXSHIFT.EXE ${ZIP_MANUAL})
  set(text_commands)
  set(text_sources)
  foreach(text IN LISTS texts)
    string(REPLACE "|" ";" text "${text}")
    list(GET text 0 source)
    list(GET text 1 name)
    list(APPEND names ${name})
    list(APPEND text_sources ${source})
    list(APPEND text_commands COMMAND ${CMAKE_COMMAND} -DFROM=${source}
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
            ${PROJECT_SOURCE_DIR}/man/plain-text.awk ${text_sources}
            ${text_script} ${manual_script}
    VERBATIM)
  add_custom_target(${ZIP_TARGET} ALL DEPENDS ${ZIP_ZIP})
endfunction()
