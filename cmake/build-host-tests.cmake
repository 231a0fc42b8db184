# cmake -DSOURCE=DIR -DHOST=DIR -P build-host-tests.cmake: configures the
# host build HOST of the source tree SOURCE if it is new, then builds its
# black-box test program and its pfxshift.
if(NOT EXISTS ${HOST}/CMakeCache.txt)
  get_filename_component(host ${HOST} ABSOLUTE)
  if(host STREQUAL "${SOURCE}/build")
    # The test preset's own directory: configured exactly as it would be.
    set(configure ${CMAKE_COMMAND} --preset default)
  else()
    set(configure ${CMAKE_COMMAND} -S ${SOURCE} -B ${HOST}
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPFXSHIFT_WERROR=ON)
  endif()
  execute_process(COMMAND ${configure} WORKING_DIRECTORY ${SOURCE}
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "configuring the host build in ${HOST} failed")
  endif()
endif()
# A custom command gets no share of make's jobs: the nested build takes
# its own, one a processor.
set(ENV{MAKEFLAGS} "")
cmake_host_system_information(RESULT processors QUERY NUMBER_OF_LOGICAL_CORES)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${HOST} --target blackbox_test
                        --parallel ${processors}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "building the host's black-box tests in ${HOST} failed")
endif()
