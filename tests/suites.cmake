# Which of the host's black-box suites each other build runs against its
# program, and the one way they are registered there: a suite runs on a
# system only where some of its cases apply. Each case that does not apply
# to the system is skipped and listed, saying why; one that applies but
# cannot run on this machine, or a suite that ran no case, makes the
# suite's test skipped, never passed (tests/run_suite.sh). A suite's
# parameterized cases are in suites named after it, as ReplaceThing.
#   Linux on other processors: every suite.
#   Windows, under Wine: all but Names (Windows finds names regardless of
#   case itself) and Fat (a FUSE mount is Linux's).
#   DOS, on each DOS: all but Names, Fat and Console (closed streams,
#   signals and terminals, which DOS does not have, or which its own
#   scripts play: typed_answers.sh, ctrl_c_and_disk_errors.sh).
set(PFXSHIFT_LINUX_SUITES Blackbox Faults Replace Names Console Fat)
set(PFXSHIFT_WINDOWS_SUITES Blackbox Faults Replace Console)
set(PFXSHIFT_DOS_SUITES Blackbox Faults Replace)

# pfxshift_suite_tests(PREFIX prefix SUITES suite... HOST host_build
#                      [REQUIRE command...])
# Adds PREFIX_SUITE for each suite, run by REQUIRE (a command that skips
# the test, with status 77, when the system is not at hand) if given, and
# sets PFXSHIFT_SUITE_TESTS to their names.
function(pfxshift_suite_tests)
  cmake_parse_arguments(ARG "" "PREFIX;HOST" "SUITES;REQUIRE" ${ARGN})
  set(tests)
  foreach(suite IN LISTS ARG_SUITES)
    add_test(NAME ${ARG_PREFIX}_${suite}
             COMMAND ${ARG_REQUIRE} sh ${PROJECT_SOURCE_DIR}/tests/run_suite.sh
                     ${ARG_HOST}/tests/blackbox_test
                     "--gtest_filter=${suite}.*:*/${suite}*.*")
    set_tests_properties(${ARG_PREFIX}_${suite} PROPERTIES
                         SKIP_RETURN_CODE 77)
    list(APPEND tests ${ARG_PREFIX}_${suite})
  endforeach()
  set(PFXSHIFT_SUITE_TESTS ${tests} PARENT_SCOPE)
endfunction()
