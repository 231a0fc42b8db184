# Sets PFXSHIFT_RUNS_I386 when this machine runs 32-bit x86 Linux programs
# as they are: an x86-64 kernel built without them refuses every one
# ("Exec format error"), the cross C library's own loader as much as the
# 32-bit Wine. Asked of that loader, which the i686 cross compiler brings.
execute_process(COMMAND /usr/i686-linux-gnu/lib/ld-linux.so.2 --version
                RESULT_VARIABLE pfxshift_i386_status OUTPUT_QUIET ERROR_QUIET)
if(pfxshift_i386_status STREQUAL "0")
  set(PFXSHIFT_RUNS_I386 ON)
else()
  set(PFXSHIFT_RUNS_I386 OFF)
endif()
