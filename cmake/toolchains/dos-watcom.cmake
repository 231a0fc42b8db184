# PFXSHIFT.EXE for DOS on every PC from the 8088 on, by Open Watcom v2 and
# its C library, in the small model (code and data each in one 64 KB
# segment); the options are CMakeLists.txt's PFXSHIFT_WATCOM_OPTIONS:
#   cmake -S . -B build-dos -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/dos-watcom.cmake
# The toolchain is the one that WATCOM names, or else ../shared/openwatcom
# beside the source tree.
if("$ENV{WATCOM}" STREQUAL "")
  get_filename_component(shared_watcom
                         ${CMAKE_CURRENT_LIST_DIR}/../../../shared/openwatcom
                         ABSOLUTE)
  set(ENV{WATCOM} ${shared_watcom})
endif()
set(PFXSHIFT_WATCOM $ENV{WATCOM})
if(NOT EXISTS ${PFXSHIFT_WATCOM}/binl64/wcl)
  message(FATAL_ERROR "Open Watcom v2 not found at ${PFXSHIFT_WATCOM}: "
                      "set WATCOM to where it is installed")
endif()
# The compiler finds the DOS headers through INCLUDE, and the linker the
# libraries through WATCOM: set for CMake's own checks here, and for every
# compile and link of the build through the launchers.
set(ENV{INCLUDE} ${PFXSHIFT_WATCOM}/h)
if(NOT "$ENV{PATH}" MATCHES "^${PFXSHIFT_WATCOM}/binl64:")
  set(ENV{PATH} "${PFXSHIFT_WATCOM}/binl64:$ENV{PATH}")
endif()
set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
    WATCOM=${PFXSHIFT_WATCOM} INCLUDE=${PFXSHIFT_WATCOM}/h "PATH=$ENV{PATH}")
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_CXX_COMPILER_LAUNCHER})

set(CMAKE_SYSTEM_NAME DOS)
set(CMAKE_SYSTEM_PROCESSOR I86)
set(PFXSHIFT_DOS ON)
set(CMAKE_C_COMPILER ${PFXSHIFT_WATCOM}/binl64/wcl)
set(CMAKE_CXX_COMPILER ${PFXSHIFT_WATCOM}/binl64/wcl)

# Tests run the DOS program under DOSBox, through a script that captures
# its streams and its status.
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_CURRENT_LIST_DIR}/../../tests/dos/dosbox-run)
