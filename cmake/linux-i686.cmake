# Cross build of pfxshift for 32-bit x86 (Debian's i386), with Debian's
# cross compiler (package g++-i686-linux-gnu); its tests run it here as it
# is, an x86-64 Linux running 32-bit programs:
#   cmake -S . -B build-linux-i386 -DCMAKE_TOOLCHAIN_FILE=cmake/linux-i686.cmake
set(CMAKE_SYSTEM_PROCESSOR i686)
set(PFXSHIFT_TRIPLET i686-linux-gnu)
set(PFXSHIFT_DEBIAN_ARCHITECTURE i386)
set(PFXSHIFT_QEMU "")
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
