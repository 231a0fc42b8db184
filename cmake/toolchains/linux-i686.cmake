# pfxshift for 32-bit x86 Linux (Debian's i386), by g++-i686-linux-gnu; an
# x86-64 Linux runs it as it is, or qemu-i386 where its kernel runs no
# 32-bit program.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(PFXSHIFT_DEBIAN_ARCHITECTURE i386)
include(${CMAKE_CURRENT_LIST_DIR}/../modules/runs-i386.cmake)
if(NOT PFXSHIFT_RUNS_I386)
  set(PFXSHIFT_QEMU qemu-i386)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
