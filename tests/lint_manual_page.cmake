# Renders the manual page with every groff warning on and fails on any
# message, or on a word broken at a hyphen:
#   cmake -DGROFF=groff -DPAGE=build/pfxshift.1 -P lint_manual_page.cmake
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
# A list header, keyword or file name must be spelled exactly: no line of
# the rendered page may end in a hyphen, which is where one would be split.
execute_process(COMMAND ${GROFF} -man -Tascii -P-c -P-b -P-u ${PAGE}
                OUTPUT_VARIABLE text RESULT_VARIABLE status)
string(REGEX MATCH "[^\n]*[A-Za-z0-9.:]-\n" broken "${text}")
if(NOT status EQUAL 0 OR broken)
  message(FATAL_ERROR "the page breaks a word at a hyphen: ${broken}")
endif()
