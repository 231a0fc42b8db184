# What the Linux cross toolchains share, with Debian's cross compilers: the
# including file names the processor, the Debian architecture, and the
# qemu-user program that runs its binaries here (none when they run as they
# are); the compilers' prefix is the processor's triplet unless it names one.
#   cmake -S . -B build-linux-arm64 \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/linux-aarch64.cmake
set(CMAKE_SYSTEM_NAME Linux)
if(NOT PFXSHIFT_TRIPLET)
  set(PFXSHIFT_TRIPLET ${CMAKE_SYSTEM_PROCESSOR}-linux-gnu)
endif()
set(CMAKE_C_COMPILER ${PFXSHIFT_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${PFXSHIFT_TRIPLET}-g++)
# No find root: the build looks up no library, header or package of the
# target's, only programs of this machine's.
# qemu-user finds the target's libraries below QEMU_LD_PREFIX.
if(PFXSHIFT_QEMU)
  find_program(PFXSHIFT_QEMU_PROGRAM ${PFXSHIFT_QEMU})
endif()
if(PFXSHIFT_QEMU_PROGRAM)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PFXSHIFT_QEMU_PROGRAM})
endif()
set(PFXSHIFT_QEMU_LD_PREFIX /usr/${PFXSHIFT_TRIPLET})
