# Renders the manual of each system as its Sysop reads it and checks that
# each tells every message of the README (manual_messages.py):
#   cmake -DAWK=awk -DGROFF=groff -DPYTHON=python3 -DSOURCE=man/pfxshift.roff
#         -DMEMORY_KB=n -DREADME=README.md -DWORK=dir -P manual_messages.cmake
file(MAKE_DIRECTORY ${WORK})
set(rendered)
foreach(system unix dos windows)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DAWK=${AWK} -DGROFF=${GROFF} -DSOURCE=${SOURCE}
            -DTARGET=${system} -DMEMORY_KB=${MEMORY_KB}
            -DTO=${WORK}/${system}.txt
            -P ${CMAKE_CURRENT_LIST_DIR}/../cmake/scripts/text-manual.cmake
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "rendering the ${system} manual failed")
  endif()
  list(APPEND rendered ${WORK}/${system}.txt)
endforeach()
execute_process(COMMAND ${PYTHON} ${CMAKE_CURRENT_LIST_DIR}/manual_messages.py
                        ${README} ${rendered}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "a manual does not tell every message")
endif()
