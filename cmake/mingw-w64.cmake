# What the Windows cross builds share, with Debian's mingw-w64 (the posix
# variant of its compilers), for the processor that the including
# toolchain file names: PFXSHIFT_MINGW_TRIPLE, such as x86_64-w64-mingw32.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${PFXSHIFT_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PFXSHIFT_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${PFXSHIFT_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${PFXSHIFT_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests run the Windows program under Wine, where it is installed: a
# 64-bit one under Wine's 64-bit loader itself, since where the 32-bit Wine
# is installed too, "wine" is the 32-bit one, which runs a 64-bit program
# in a process of its own, out of reach of the tests' signals.
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86")
  find_program(PFXSHIFT_WINE NAMES wine)
else()
  find_program(PFXSHIFT_WINE NAMES wine64 wine PATHS /usr/lib/wine)
endif()
if(PFXSHIFT_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PFXSHIFT_WINE})
endif()
