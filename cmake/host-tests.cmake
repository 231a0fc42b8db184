# Included by a cross build's tests, which run the host's black-box test
# program and the host's pfxshift against the cross-built one: builds
# those two in PFXSHIFT_HOST_BUILD as part of the cross build, so that the
# cross build's workflow passes on a fresh clone, before any host build.
# A host build directory that is already configured is only brought up
# to date; a new one is configured as the test preset configures it.
add_custom_target(host_tests ALL
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}
          -DHOST=${PFXSHIFT_HOST_BUILD}
          -P ${PROJECT_SOURCE_DIR}/cmake/build-host-tests.cmake
  COMMENT "Building the host's black-box tests in ${PFXSHIFT_HOST_BUILD}"
  VERBATIM)
