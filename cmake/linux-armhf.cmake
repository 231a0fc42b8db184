# Cross build of pfxshift for 32-bit ARM with hardware floating point
# (Debian's armhf: 32-bit Raspberry Pi OS), with Debian's cross compiler
# (package g++-arm-linux-gnueabihf), tested under qemu-arm:
#   cmake -S . -B build-linux-armhf \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/linux-armhf.cmake
set(CMAKE_SYSTEM_PROCESSOR arm)
set(PFXSHIFT_TRIPLET arm-linux-gnueabihf)
set(PFXSHIFT_DEBIAN_ARCHITECTURE armhf)
set(PFXSHIFT_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
