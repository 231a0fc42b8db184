# The ZIPs for DOS and Windows:
#   pfxshift_text_zip(TARGET name ZIP path SYSTEM dos|windows
#                     MANUAL PFXSHIFT.DOC [TEXTS file...])
# makes ZIP: PFXSHIFT.EXE, that system's manual as DOS text (cut from the
# manuals' source), the example as EXAMPLE.TXT, so that unzipping it in a
# BBS directory can never replace the real PREFIXES.TXT, and any further
# TEXTS under their own names, each written as DOS text.
find_program(PFXSHIFT_GROFF groff REQUIRED)
set(PFXSHIFT_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/scripts)
set(PFXSHIFT_EXAMPLE ${PROJECT_SOURCE_DIR}/examples/PREFIXES.TXT)
set(PFXSHIFT_MANUAL_INPUTS ${PFXSHIFT_MANUAL_SOURCE}
    ${PROJECT_SOURCE_DIR}/man/manual-for.awk
    ${PROJECT_SOURCE_DIR}/man/plain-text.awk ${PFXSHIFT_SCRIPTS}/text-manual.cmake)
function(pfxshift_text_zip)
  cmake_parse_arguments(ZIP "" "TARGET;ZIP;SYSTEM;MANUAL" "TEXTS" ${ARGN})
  set(stage ${PROJECT_BINARY_DIR}/${ZIP_TARGET})
  set(names PFXSHIFT.EXE ${ZIP_MANUAL} EXAMPLE.TXT)
  set(texts)
  foreach(text IN LISTS ZIP_TEXTS)
    get_filename_component(name ${text} NAME)
    list(APPEND names ${name})
    list(APPEND texts COMMAND ${CMAKE_COMMAND} -DFROM=${text}
         -DTO=${stage}/${name} -P ${PFXSHIFT_SCRIPTS}/dos-text.cmake)
  endforeach()
  list(SORT names)
  add_custom_command(OUTPUT ${ZIP_ZIP}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:pfxshift>
            ${stage}/PFXSHIFT.EXE
    COMMAND ${CMAKE_COMMAND} -DAWK=${PFXSHIFT_AWK} -DGROFF=${PFXSHIFT_GROFF}
            -DSOURCE=${PFXSHIFT_MANUAL_SOURCE} -DTARGET=${ZIP_SYSTEM}
            -DMEMORY_KB=${PFXSHIFT_DOS_MEMORY_KB} -DTO=${stage}/${ZIP_MANUAL}
            -P ${PFXSHIFT_SCRIPTS}/text-manual.cmake
    COMMAND ${CMAKE_COMMAND} -DFROM=${PFXSHIFT_EXAMPLE} -DTO=${stage}/EXAMPLE.TXT
            -P ${PFXSHIFT_SCRIPTS}/dos-text.cmake
    ${texts}
    COMMAND ${CMAKE_COMMAND} -E chdir ${stage} ${CMAKE_COMMAND} -E tar cf
            ${ZIP_ZIP} --format=zip ${names}
    DEPENDS pfxshift ${PFXSHIFT_MANUAL_INPUTS} ${PFXSHIFT_EXAMPLE} ${ZIP_TEXTS}
            ${PFXSHIFT_SCRIPTS}/dos-text.cmake
    VERBATIM)
  add_custom_target(${ZIP_TARGET} ALL DEPENDS ${ZIP_ZIP})
endfunction()
