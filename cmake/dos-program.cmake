# The DOS build: PFXSHIFT.EXE, its test tools and its packages, all by
# Open Watcom for the 8086, and with a host build the tests on four DOSes.
# Open Watcom's C library is all the DOS program needs; it uses nothing
# of the C++ one.
add_executable(pfxshift ${PROJECT_SOURCE_DIR}/driver/main.cpp)
target_link_libraries(pfxshift PRIVATE pfxshift_core)
# The linker's map, static routines included, shows where the code is,
# for the check that it is all 8086 code.
set_target_properties(pfxshift PROPERTIES OUTPUT_NAME PFXSHIFT SUFFIX .EXE)
# A 4 KB stack: room for the run's deepest calls and for the hardware
# interrupts and resident programs that borrow it.
target_link_options(pfxshift PRIVATE "SHELL:option map=PFXSHIFT.MAP"
                    "SHELL:option statics" "SHELL:option stack=4096"
                    "SHELL:option eliminate")
# The DOS test tools and the benchmarks' floor, 8086 programs by the same
# compiler: LAUNCH.EXE runs a program with its streams on files and its
# DOS calls traced or disturbed (tests/dos), EAT.EXE leaves only so much
# memory free (tests/msdos), FLOOR.EXE only reads and writes (bench).
add_executable(launch ${PROJECT_SOURCE_DIR}/tests/dos/launch.cpp)
add_executable(eat ${PROJECT_SOURCE_DIR}/tests/msdos/eat.cpp)
add_executable(floor ${PROJECT_SOURCE_DIR}/bench/dos_floor.cpp)
set_target_properties(launch PROPERTIES OUTPUT_NAME LAUNCH SUFFIX .EXE)
set_target_properties(eat PROPERTIES OUTPUT_NAME EAT SUFFIX .EXE)
set_target_properties(floor PROPERTIES OUTPUT_NAME FLOOR SUFFIX .EXE)
foreach(tool LAUNCH EAT)
  string(TOLOWER ${tool} target)
  target_link_options(${target} PRIVATE "SHELL:option map=${tool}.MAP"
                      "SHELL:option statics")
endforeach()
# The heap that the messages' work buffers grow into is added to what
# the EXE's header asks for, so that DOS itself refuses the program where
# there is too little memory for the run.
add_custom_command(TARGET pfxshift POST_BUILD
  COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/dos-heap-in-header.sh
          $<TARGET_FILE:pfxshift> ${PFXSHIFT_DOS_HEAP_BYTES}
  VERBATIM)
include(${PROJECT_SOURCE_DIR}/cmake/dos-distribution.cmake)
if(PFXSHIFT_HOST_BUILD)
  enable_testing()
  add_subdirectory(${PROJECT_SOURCE_DIR}/tests/dos)
endif()
