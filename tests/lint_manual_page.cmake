# Renders the manual page with every groff warning on and fails on any
# message: cmake -DGROFF=groff -DPAGE=man/pfxshift.1 -P lint_manual_page.cmake
execute_process(COMMAND ${GROFF} -man -ww -z ${PAGE}
                RESULT_VARIABLE status ERROR_VARIABLE messages)
if(NOT status EQUAL 0 OR NOT messages STREQUAL "")
  message(FATAL_ERROR "groff: status ${status}\n${messages}")
endif()
find_program(MANDOC mandoc)
if(MANDOC)
  execute_process(COMMAND ${MANDOC} -Tlint ${PAGE}
                  RESULT_VARIABLE status OUTPUT_VARIABLE messages
                  ERROR_VARIABLE messages)
  if(NOT status EQUAL 0 OR NOT messages STREQUAL "")
    message(FATAL_ERROR "mandoc: status ${status}\n${messages}")
  endif()
endif()
