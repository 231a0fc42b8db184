# Cross build of the DOS test tools (tests/dos/tools) for a 386 or later,
# with Debian's own g++ (package g++-12-multilib) and GNU ld, and the small
# runtime beside this file. The DOS build makes them in a build of their
# own; PFXSHIFT.EXE itself is Open Watcom's (cmake/dos-watcom.cmake).
# g++ -m16 emits 32-bit code with operand and address prefixes that runs in
# real mode; -march=i386 keeps out instructions that a 386 lacks.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)

set(CMAKE_CXX_COMPILER g++)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(CMAKE_CXX_FLAGS_INIT
    "-m16 -march=i386 -ffreestanding -fno-exceptions -fno-rtti -fno-pie \
-fno-pic -fno-stack-protector -fcf-protection=none \
-fno-asynchronous-unwind-tables -fno-unwind-tables -fno-threadsafe-statics \
-ffunction-sections -fdata-sections -mno-red-zone")
set(CMAKE_CXX_FLAGS_RELEASE_INIT "-Os")
set(CMAKE_CXX_FLAGS_MINSIZEREL_INIT "-Os")

# Linked to ELF first, so that --gc-sections works, then cut to the bare
# image whose first bytes are the MZ header that the script writes.
set(PFXSHIFT_DOS_LINKER_SCRIPT
    ${CMAKE_CURRENT_LIST_DIR}/dos-small.ld)
set(CMAKE_CXX_LINK_EXECUTABLE
    "ld -m elf_i386 -nostdlib --gc-sections --no-check-sections \
-T ${PFXSHIFT_DOS_LINKER_SCRIPT} -Map=<TARGET>.map <OBJECTS> \
<LINK_LIBRARIES> -o <TARGET>.elf"
    "objcopy -O binary <TARGET>.elf <TARGET>")
set(CMAKE_EXECUTABLE_SUFFIX .EXE)
