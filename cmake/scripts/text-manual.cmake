# Renders the manual of DOS or Windows as plain DOS text: ASCII with
# neither escape sequences nor overstriking, ragged right, without the
# manual-page header and footer, every line ending in CR LF.
#   cmake -DAWK=awk -DGROFF=groff -DSOURCE=man/pfxshift.roff -DTARGET=dos
#         -DMEMORY_KB=n -DTO=PFXSHIFT.DOC -P text-manual.cmake
get_filename_component(man ${CMAKE_CURRENT_LIST_DIR}/../../man ABSOLUTE)
execute_process(
  COMMAND ${AWK} -v target=${TARGET} -v memory_kb=${MEMORY_KB}
          -f ${man}/manual-for.awk ${SOURCE}
  COMMAND ${GROFF} -man -ww -Tascii -P-c -P-b -P-u
  COMMAND ${AWK} -f ${man}/plain-text.awk
  OUTPUT_FILE ${TO} ERROR_VARIABLE messages RESULTS_VARIABLE statuses)
if(NOT statuses STREQUAL "0;0;0" OR NOT messages STREQUAL "")
  message(FATAL_ERROR "rendering the ${TARGET} manual failed:\n${messages}")
endif()
