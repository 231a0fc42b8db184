# The hosted builds, for Linux and Windows: the program, its manual page,
# its packages, and its tests, benchmarks and fuzzers.

# The shipped programs need nothing of the C++ runtime: no exceptions, no
# RTTI, no guarded statics (the program has one thread), and the operators
# new and delete of driver/cxx_runtime.cpp over the C library. The tests,
# benchmarks and fuzzers, which link the same library, may use all of it.
set(PFXSHIFT_NO_CXX_RUNTIME -fno-exceptions -fno-rtti -fno-threadsafe-statics)
if(PFXSHIFT_FUZZ)
  # The fuzzers end a fatal input's run by throwing through the library:
  # built with exceptions there, every frame it leaves is unwound.
  list(REMOVE_ITEM PFXSHIFT_NO_CXX_RUNTIME -fno-exceptions)
endif()

target_compile_options(pfxshift_core PRIVATE ${PFXSHIFT_NO_CXX_RUNTIME})
add_executable(pfxshift ${PROJECT_SOURCE_DIR}/driver/main.cpp
               ${PROJECT_SOURCE_DIR}/driver/cxx_runtime.cpp)
target_compile_options(pfxshift PRIVATE ${PFXSHIFT_NO_CXX_RUNTIME})
target_link_libraries(pfxshift PRIVATE pfxshift_core)
if(WIN32)
  # PFXSHIFT.EXE, needing no DLL beyond Windows' own, and stripped as it
  # is handed out.
  set_target_properties(pfxshift PROPERTIES OUTPUT_NAME PFXSHIFT SUFFIX .EXE)
  target_link_options(pfxshift PRIVATE -static -s)
  # The 32-bit program runs from Windows XP on, and its header says so.
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86")
    target_link_options(pfxshift PRIVATE -Wl,--major-subsystem-version,5
                        -Wl,--minor-subsystem-version,1
                        -Wl,--major-os-version,5 -Wl,--minor-os-version,1)
  endif()
  include(${PROJECT_SOURCE_DIR}/cmake/windows-distribution.cmake)
else()
  # The compiler driver names the C++ runtime and the maths library on
  # every link; nothing refers to them, so the program does not need them.
  target_link_options(pfxshift PRIVATE -Wl,--as-needed)
endif()

include(GNUInstallDirs)
# The manual page (man -l build/pfxshift.1), cut from the manuals' source.
set(PFXSHIFT_MANUAL_PAGE ${CMAKE_CURRENT_BINARY_DIR}/pfxshift.1)
add_custom_command(
  OUTPUT ${PFXSHIFT_MANUAL_PAGE}
  COMMAND ${PFXSHIFT_AWK} -v target=unix -v memory_kb=${PFXSHIFT_DOS_MEMORY_KB}
          -f ${PROJECT_SOURCE_DIR}/man/manual-for.awk
          ${PFXSHIFT_MANUAL_SOURCE} > ${PFXSHIFT_MANUAL_PAGE}
  DEPENDS ${PFXSHIFT_MANUAL_SOURCE}
          ${PROJECT_SOURCE_DIR}/man/manual-for.awk
  VERBATIM)

# The manual page and the changelog are installed compressed, as Debian
# wants them; -n keeps the bytes free of a time stamp.
find_program(GZIP gzip REQUIRED)
function(pfxshift_compressed_doc)
  cmake_parse_arguments(DOC "" "SOURCE;NAME" "" ${ARGN})
  set(compressed ${CMAKE_CURRENT_BINARY_DIR}/${DOC_NAME})
  add_custom_command(
    OUTPUT ${compressed}
    COMMAND ${GZIP} -9n -c ${DOC_SOURCE} > ${compressed}
    DEPENDS ${DOC_SOURCE} VERBATIM)
  set_property(GLOBAL APPEND PROPERTY PFXSHIFT_COMPRESSED_DOCS ${compressed})
endfunction()
pfxshift_compressed_doc(SOURCE ${PFXSHIFT_MANUAL_PAGE} NAME pfxshift.1.gz)
pfxshift_compressed_doc(SOURCE ${PROJECT_SOURCE_DIR}/packaging/changelog
                        NAME changelog.gz)
get_property(compressed_docs GLOBAL PROPERTY PFXSHIFT_COMPRESSED_DOCS)
add_custom_target(compressed_docs ALL DEPENDS ${compressed_docs})

install(TARGETS pfxshift RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/pfxshift.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md
              ${PROJECT_SOURCE_DIR}/packaging/copyright
              ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/examples/PREFIXES.TXT
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

set(CPACK_PACKAGE_NAME pfxshift)
set(CPACK_PACKAGE_VENDOR "The PFXSHIFT developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Turns a CBV prefix file into an Ulverant callback configuration")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# The Debian name of the processor, in both packages' names.
if(PFXSHIFT_DEBIAN_ARCHITECTURE)
  set(architecture ${PFXSHIFT_DEBIAN_ARCHITECTURE})
else()
  find_program(PFXSHIFT_DPKG dpkg)
  if(PFXSHIFT_DPKG)
    execute_process(COMMAND ${PFXSHIFT_DPKG} --print-architecture
                    OUTPUT_VARIABLE architecture
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
  else()
    set(architecture ${CMAKE_SYSTEM_PROCESSOR})
  endif()
endif()
set(PFXSHIFT_ARCHITECTURE ${architecture})
set(CPACK_PACKAGE_FILE_NAME pfxshift-${PROJECT_VERSION}-${architecture})
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${architecture})
set(CPACK_GENERATOR TGZ DEB)
set(CPACK_PACKAGE_DESCRIPTION
    "PFXSHIFT is for the Sysop of a dial-up bulletin-board system whose new
users are verified by a callback. It reads the dialling rules of the CBV
callback verifier, PREFIXES.TXT, and writes the configuration file of the
Ulverant callback validator, CALLSCRN.CFG: the BBS's own area code, the
area codes and prefixes that must never be dialled, the local or toll
prefix list, and the phone numbers that must never be dialled.

Every doubtful input line is reported with its line number. An existing
configuration is replaced only after asking, and only once the new one
is complete on disk, so the validator never reads a half-written file.
Both files are DOS text, as on the BBS's own disks.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER
    "The PFXSHIFT developers <pfxshift@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# dpkg-shlibdeps knows only this machine's own libraries; a cross build's
# package depends on the C library of the newest version whose symbols
# the program uses (cpack-options.cmake).
if(CMAKE_CROSSCOMPILING)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
else()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The tarball, unpacked anywhere, also has a short README at its top,
# which the Debian package, installed under /usr, must not have.
set(PFXSHIFT_TARBALL_TOP ${CMAKE_CURRENT_BINARY_DIR}/tarball-top)
file(MAKE_DIRECTORY ${PFXSHIFT_TARBALL_TOP})
configure_file(${PROJECT_SOURCE_DIR}/packaging/tarball-README ${PFXSHIFT_TARBALL_TOP}/README
               COPYONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/cpack-options.cmake.in
               ${CMAKE_CURRENT_BINARY_DIR}/cpack-options.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/cpack-options.cmake)
include(CPack)

if(CMAKE_CROSSCOMPILING)
  if(PFXSHIFT_HOST_BUILD AND WIN32)
    enable_testing()
    add_subdirectory(${PROJECT_SOURCE_DIR}/tests/windows)
  elseif(PFXSHIFT_HOST_BUILD)
    enable_testing()
    add_subdirectory(${PROJECT_SOURCE_DIR}/tests/cross_linux)
  endif()
elseif(PFXSHIFT_TESTS)
  enable_testing()
  add_subdirectory(${PROJECT_SOURCE_DIR}/tests)
endif()
if(PFXSHIFT_BENCH AND NOT CMAKE_CROSSCOMPILING)
  add_subdirectory(${PROJECT_SOURCE_DIR}/bench)
endif()
if(PFXSHIFT_FUZZ)
  add_subdirectory(${PROJECT_SOURCE_DIR}/fuzz)
endif()
if(PFXSHIFT_DIST)
  enable_testing()
  add_subdirectory(${PROJECT_SOURCE_DIR}/packaging)
endif()
