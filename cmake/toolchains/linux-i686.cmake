# pfxshift for 32-bit x86 Linux (Debian's i386), by g++-i686-linux-gnu; an
# x86-64 Linux runs it as it is.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(PFXSHIFT_DEBIAN_ARCHITECTURE i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
