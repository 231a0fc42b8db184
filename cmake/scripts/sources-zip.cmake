# Zips the project's sources under one directory TOP: the files that git
# tracks, as they are in the working tree, or, where the source tree is
# no git checkout (unpacked from such a ZIP, say), every file but the
# build directories'.
#   cmake -DSOURCE=dir -DTOP=pfxshift-1.00 -DWORK=dir -DZIP=SOURCES.ZIP
#         -P sources-zip.cmake
find_program(GIT git)
set(files)
if(GIT AND EXISTS ${SOURCE}/.git)
  execute_process(COMMAND ${GIT} ls-files WORKING_DIRECTORY ${SOURCE}
                  OUTPUT_VARIABLE listed RESULT_VARIABLE status
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(status EQUAL 0)
    string(REPLACE "\n" ";" files "${listed}")
  endif()
endif()
if(NOT files)
  file(GLOB_RECURSE files RELATIVE ${SOURCE} ${SOURCE}/*)
  list(FILTER files EXCLUDE REGEX "^(build[^/]*|\\.git)/")
endif()
file(REMOVE_RECURSE ${WORK})
foreach(file IN LISTS files)
  if(EXISTS ${SOURCE}/${file} AND NOT IS_DIRECTORY ${SOURCE}/${file})
    get_filename_component(directory ${WORK}/${TOP}/${file} DIRECTORY)
    file(COPY ${SOURCE}/${file} DESTINATION ${directory})
  endif()
endforeach()
file(REMOVE ${ZIP})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip ${TOP}
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot make ${ZIP}")
endif()
