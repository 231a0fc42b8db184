# The part that the Linux cross builds share; each toolchain file sets
# PFXSHIFT_TRIPLET (Debian's cross compilers' prefix), the processor, the
# Debian architecture and the qemu-user program that runs its binaries on
# this machine (none when they run natively), then includes this.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${PFXSHIFT_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${PFXSHIFT_TRIPLET}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${PFXSHIFT_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The tests run the program under qemu-user, which finds the target's
# libraries below QEMU_LD_PREFIX; an i386 binary runs here as it is.
if(PFXSHIFT_QEMU)
  find_program(PFXSHIFT_QEMU_PROGRAM ${PFXSHIFT_QEMU})
  if(PFXSHIFT_QEMU_PROGRAM)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${PFXSHIFT_QEMU_PROGRAM})
  endif()
endif()
set(PFXSHIFT_QEMU_LD_PREFIX /usr/${PFXSHIFT_TRIPLET})
