# Builds the targets named after the script, in another build of the source
# tree SOURCE in BUILD, from within a build: configured first if BUILD is
# new, with the configure preset PRESET if one is named, else with the
# cache variables that the script SETTINGS sets; brought up to date
# otherwise.
#   cmake -DSOURCE=dir -DBUILD=dir [-DPRESET=name | -DSETTINGS=file]
#         -P nested-build.cmake target...
include(${CMAKE_CURRENT_LIST_DIR}/script-arguments.cmake)
set(targets ${SCRIPT_ARGUMENTS})
if(NOT EXISTS ${BUILD}/CMakeCache.txt)
  if(PRESET)
    set(configure ${CMAKE_COMMAND} --preset ${PRESET})
  else()
    set(configure ${CMAKE_COMMAND} -S ${SOURCE} -B ${BUILD} -C ${SETTINGS})
  endif()
  execute_process(COMMAND ${configure} WORKING_DIRECTORY ${SOURCE}
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "configuring ${BUILD} failed")
  endif()
endif()
# A custom command gets no share of make's jobs: the nested build takes
# its own, one a processor.
set(ENV{MAKEFLAGS} "")
cmake_host_system_information(RESULT processors QUERY NUMBER_OF_LOGICAL_CORES)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target ${targets}
                        --parallel ${processors}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "building ${targets} in ${BUILD} failed")
endif()
