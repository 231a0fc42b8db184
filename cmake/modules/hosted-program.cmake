# The program for Linux or Windows. It needs nothing of the C++ runtime: no
# exceptions, no RTTI, no guarded statics (it has one thread), and the
# operators new and delete of driver/hosted/cxx_runtime.cpp over the C
# library. The tests, benchmarks and fuzzers, which link the same library,
# may use all of it; the fuzzers end a fatal input's run by throwing
# through the library, which is built with exceptions there so that every
# frame it leaves is unwound.
set(no_cxx_runtime -fno-rtti -fno-threadsafe-statics)
if(NOT PFXSHIFT_FUZZ)
  list(APPEND no_cxx_runtime -fno-exceptions)
endif()
target_compile_options(pfxshift_core PRIVATE ${no_cxx_runtime})
add_executable(pfxshift driver/main.cpp driver/hosted/cxx_runtime.cpp)
target_compile_options(pfxshift PRIVATE ${no_cxx_runtime})
target_link_libraries(pfxshift PRIVATE pfxshift_core)
if(WIN32)
  # PFXSHIFT.EXE, needing no DLL beyond Windows' own, and stripped as it is
  # handed out; the 32-bit one runs from Windows XP on, and its header says
  # so. mingw-w64's linker marks both for ASLR and DEP (and the 64-bit one
  # for high-entropy addresses) by itself.
  set_target_properties(pfxshift PROPERTIES OUTPUT_NAME PFXSHIFT SUFFIX .EXE)
  target_link_options(pfxshift PRIVATE -static -s)
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86")
    target_link_options(pfxshift PRIVATE -Wl,--major-subsystem-version,5
                        -Wl,--minor-subsystem-version,1
                        -Wl,--major-os-version,5 -Wl,--minor-os-version,1)
  endif()
else()
  # Hardened as Debian builds its own packages (dpkg-buildflags with
  # hardening=+all): checked string and memory calls where optimised, stack
  # canaries, a position-independent program, its relocations bound at
  # start and then made read-only.
  foreach(target pfxshift_core pfxshift)
    target_compile_definitions(${target} PRIVATE
                               $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
    target_compile_options(${target} PRIVATE -fstack-protector-strong)
  endforeach()
  set_target_properties(pfxshift_core pfxshift PROPERTIES
                        POSITION_INDEPENDENT_CODE ON)
  include(CheckPIESupported)
  check_pie_supported()
  target_link_options(pfxshift PRIVATE -Wl,-z,relro -Wl,-z,now)
  # The compiler driver names the C++ runtime and the maths library on
  # every link; nothing refers to them, so the program does not need them.
  target_link_options(pfxshift PRIVATE -Wl,--as-needed)
endif()
