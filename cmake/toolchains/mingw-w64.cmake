# What the Windows cross toolchains share, with Debian's mingw-w64 (the
# posix variant of its compilers), for the processor that the including
# file names; the compilers' prefix is PFXSHIFT_MINGW_TRIPLE, else the
# processor's.
#   cmake -S . -B build-windows \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
if(NOT PFXSHIFT_MINGW_TRIPLE)
  set(PFXSHIFT_MINGW_TRIPLE ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32)
endif()
set(CMAKE_C_COMPILER ${PFXSHIFT_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PFXSHIFT_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${PFXSHIFT_MINGW_TRIPLE}-windres)
# No find root: the build looks up no library, header or package of the
# target's, only programs of this machine's.
# Tests run the program under Wine: a 64-bit one under Wine's 64-bit loader
# itself, since where the 32-bit Wine is installed too, "wine" is the 32-bit
# one, which runs a 64-bit program in a process of its own, out of reach of
# the tests' signals.
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86")
  find_program(PFXSHIFT_WINE NAMES wine)
else()
  find_program(PFXSHIFT_WINE NAMES wine64 wine PATHS /usr/lib/wine)
endif()
if(PFXSHIFT_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PFXSHIFT_WINE})
endif()
