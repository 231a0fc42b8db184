# Included by the ZIP checks: unpacks ZIP into a fresh WORK and fails
# unless it holds exactly the files of the list `expected`.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${ZIP}
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot unpack ${ZIP}")
endif()
file(GLOB names RELATIVE ${WORK} ${WORK}/*)
list(SORT names)
if(NOT names STREQUAL expected)
  message(FATAL_ERROR "the ZIP holds ${names}, not ${expected}")
endif()
