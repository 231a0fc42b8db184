# Cross build of PFXSHIFT.EXE for 32-bit Windows, from Windows XP on, with
# Debian's mingw-w64 (package g++-mingw-w64-i686-posix):
#   cmake -S . -B build-windows-i686 \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake
set(CMAKE_SYSTEM_PROCESSOR x86)
set(PFXSHIFT_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
