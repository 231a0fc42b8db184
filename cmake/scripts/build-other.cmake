# Brings TARGETS (separated by commas) of another build of this source tree
# up to date in BUILD; a BUILD that is not configured yet is configured
# first, once, with the preset PRESET and the cache settings in OPTIONS
# (separated by commas).
#   cmake -DSOURCE=dir -DBUILD=dir -DPRESET=name [-DOPTIONS=-DX=1,...]
#         -DTARGETS=a,b -P build-other.cmake
if(NOT EXISTS ${BUILD}/CMakeCache.txt)
  string(REPLACE "," ";" options "${OPTIONS}")
  execute_process(COMMAND ${CMAKE_COMMAND} --preset ${PRESET} -B ${BUILD}
                          ${options}
                  WORKING_DIRECTORY ${SOURCE} COMMAND_ERROR_IS_FATAL ANY)
endif()
# A custom command gets no share of make's jobs: this build takes its own,
# one a processor.
set(ENV{MAKEFLAGS} "")
cmake_host_system_information(RESULT processors QUERY NUMBER_OF_LOGICAL_CORES)
string(REPLACE "," ";" targets "${TARGETS}")
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --parallel ${processors}
                        --target ${targets}
                COMMAND_ERROR_IS_FATAL ANY)
