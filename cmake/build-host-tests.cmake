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
execute_process(COMMAND ${CMAKE_COMMAND} --build ${HOST} --target blackbox_test
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "building the host's black-box tests in ${HOST} failed")
endif()
