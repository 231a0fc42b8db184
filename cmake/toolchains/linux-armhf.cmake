# pfxshift for 32-bit ARM Linux with hardware floating point (Debian's
# armhf: 32-bit Raspberry Pi OS), by g++-arm-linux-gnueabihf, run under
# qemu-arm.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(PFXSHIFT_TRIPLET arm-linux-gnueabihf)
set(PFXSHIFT_DEBIAN_ARCHITECTURE armhf)
set(PFXSHIFT_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
