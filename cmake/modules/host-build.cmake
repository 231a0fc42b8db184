# A cross build's tests run the host build's black-box tests against the
# cross-built program, and compare its bytes with the host's program: the
# host build is PFXSHIFT_HOST_BUILD, the test preset's, which .ci/run makes
# before any cross build. Where it is not configured yet (a cross workflow
# run first on a fresh clone), it is configured once, with the test preset;
# every build of this one brings what the tests take from it up to date.
get_filename_component(PFXSHIFT_HOST_BUILD ${PFXSHIFT_HOST_BUILD} ABSOLUTE)
add_custom_target(host_programs ALL
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}
          -DBUILD=${PFXSHIFT_HOST_BUILD} -DPRESET=default
          -DTARGETS=blackbox_test,pfxshift,call_hook_shim,fixed_clock_shim
          -P ${PROJECT_SOURCE_DIR}/cmake/scripts/build-other.cmake
  COMMENT "Bringing the host's black-box tests up to date in ${PFXSHIFT_HOST_BUILD}"
  VERBATIM)
