# PFXSHIFT.EXE, by Open Watcom for the 8086; Open Watcom's C library is all
# it needs. Every DOS program of the build goes at its top, beside the
# linker's maps, which name every routine, static ones included, for the
# check that all of it is 8086 code.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
add_executable(pfxshift driver/main.cpp)
target_link_libraries(pfxshift PRIVATE pfxshift_core)
set_target_properties(pfxshift PROPERTIES OUTPUT_NAME PFXSHIFT SUFFIX .EXE)
# A 4 KB stack: room for the run's deepest calls and for the hardware
# interrupts and resident programs that borrow it.
target_link_options(pfxshift PRIVATE
  "SHELL:option map=${PROJECT_BINARY_DIR}/PFXSHIFT.MAP" "SHELL:option statics"
  "SHELL:option stack=4096" "SHELL:option eliminate")
# The heap that the messages' work buffers grow into is added to what the
# EXE's header asks for, so that DOS itself refuses the program where there
# is too little memory for the run.
add_custom_command(TARGET pfxshift POST_BUILD
  COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/scripts/dos-heap-in-header.sh
          $<TARGET_FILE:pfxshift> ${PFXSHIFT_DOS_HEAP_BYTES}
  VERBATIM)
