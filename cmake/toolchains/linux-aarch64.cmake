# pfxshift for 64-bit ARM Linux (Debian's arm64: Raspberry Pi OS and Debian
# on a Raspberry Pi 3 or later), by g++-aarch64-linux-gnu, run under
# qemu-aarch64.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(PFXSHIFT_DEBIAN_ARCHITECTURE arm64)
set(PFXSHIFT_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
