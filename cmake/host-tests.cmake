# Included by a cross build's tests, which run the host's black-box test
# program and the host's pfxshift against the cross-built one: builds
# those two in PFXSHIFT_HOST_BUILD as part of the cross build, so that the
# cross build's workflow passes on a fresh clone, before any host build.
# A host build directory that is already configured is only brought up
# to date; the test preset's own is configured by that preset, any other
# as it would be.
get_filename_component(host ${PFXSHIFT_HOST_BUILD} ABSOLUTE)
if(host STREQUAL "${PROJECT_SOURCE_DIR}/build")
  set(configure -DPRESET=default)
else()
  set(configure "-DARGS=-DCMAKE_BUILD_TYPE=RelWithDebInfo|-DPFXSHIFT_WERROR=ON")
endif()
add_custom_target(host_tests ALL
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DBUILD=${host}
          -DTARGETS=blackbox_test ${configure}
          -P ${PROJECT_SOURCE_DIR}/cmake/nested-build.cmake
  COMMENT "Building the host's black-box tests in ${host}"
  VERBATIM)
