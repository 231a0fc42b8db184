# The manual page, cut from the manuals' source (man -l build/pfxshift.1),
# and compressed as Debian installs it; gzip -n keeps the bytes free of a
# time stamp.
find_program(PFXSHIFT_GZIP gzip REQUIRED)
set(PFXSHIFT_MANUAL_PAGE ${PROJECT_BINARY_DIR}/pfxshift.1)
add_custom_command(
  OUTPUT ${PFXSHIFT_MANUAL_PAGE} ${PFXSHIFT_MANUAL_PAGE}.gz
  COMMAND ${PFXSHIFT_AWK} -v target=unix -v memory_kb=${PFXSHIFT_DOS_MEMORY_KB}
          -f ${PROJECT_SOURCE_DIR}/man/manual-for.awk
          ${PFXSHIFT_MANUAL_SOURCE} > ${PFXSHIFT_MANUAL_PAGE}
  COMMAND ${PFXSHIFT_GZIP} -9n -c ${PFXSHIFT_MANUAL_PAGE}
          > ${PFXSHIFT_MANUAL_PAGE}.gz
  DEPENDS ${PFXSHIFT_MANUAL_SOURCE} ${PROJECT_SOURCE_DIR}/man/manual-for.awk
  VERBATIM)
add_custom_target(manual_page ALL DEPENDS ${PFXSHIFT_MANUAL_PAGE}.gz)
