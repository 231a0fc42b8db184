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
  set(settings ${CMAKE_BINARY_DIR}/host-build-settings.cmake)
  file(WRITE ${settings}
       "set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING \"\")\n"
       "set(PFXSHIFT_WERROR ON CACHE BOOL \"\")\n")
  set(configure -DSETTINGS=${settings})
endif()
add_custom_target(host_tests ALL
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DBUILD=${host}
          ${configure} -P ${PROJECT_SOURCE_DIR}/cmake/nested-build.cmake
          blackbox_test
  COMMENT "Building the host's black-box tests in ${host}"
  VERBATIM)
