# Cross build of pfxshift for 64-bit ARM (Debian's arm64: Raspberry Pi OS
# and Debian on a Raspberry Pi 3 or later), with Debian's cross compiler
# (package g++-aarch64-linux-gnu), tested under qemu-aarch64:
#   cmake -S . -B build-linux-arm64 \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/linux-aarch64.cmake
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(PFXSHIFT_TRIPLET aarch64-linux-gnu)
set(PFXSHIFT_DEBIAN_ARCHITECTURE arm64)
set(PFXSHIFT_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
