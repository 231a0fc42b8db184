# Builds TARGETS of another build of the source tree SOURCE in BUILD, from
# within a build: configured first if BUILD is new, with the configure
# preset PRESET if one is named, else with the cache settings ARGS (a list
# separated by "|"); brought up to date otherwise.
#   cmake -DSOURCE=dir -DBUILD=dir -DTARGETS=a|b [-DPRESET=name]
#         [-DARGS=-DX=1|-DY=2] -P nested-build.cmake
if(NOT EXISTS ${BUILD}/CMakeCache.txt)
  if(PRESET)
    set(configure ${CMAKE_COMMAND} --preset ${PRESET})
  else()
    string(REPLACE "|" ";" args "${ARGS}")
    set(configure ${CMAKE_COMMAND} -S ${SOURCE} -B ${BUILD} ${args})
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
string(REPLACE "|" ";" targets "${TARGETS}")
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target ${targets}
                        --parallel ${processors}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "building ${targets} in ${BUILD} failed")
endif()
