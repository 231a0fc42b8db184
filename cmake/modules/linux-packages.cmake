# What the Linux program installs, and its Debian package and tarball, made
# by CPack (cpack -G DEB, cpack -G TGZ): the program, the manual page, the
# README, copyright, the changelog and the example.
include(GNUInstallDirs)
set(changelog ${PROJECT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND ${PFXSHIFT_GZIP} -9n -c ${PROJECT_SOURCE_DIR}/packaging/changelog
          > ${changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog VERBATIM)
add_custom_target(changelog ALL DEPENDS ${changelog})
install(TARGETS pfxshift RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Stripped, of its symbols and of the compiler's notes, as Debian strips a
# package's programs.
install(CODE "execute_process(COMMAND ${CMAKE_STRIP} --remove-section=.comment
  --remove-section=.note
  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/pfxshift\"
  COMMAND_ERROR_IS_FATAL ANY)")
install(FILES ${PFXSHIFT_MANUAL_PAGE}.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md packaging/copyright ${changelog}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES examples/PREFIXES.TXT DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

set(CPACK_PACKAGE_NAME pfxshift)
set(CPACK_PACKAGE_VENDOR "The PFXSHIFT developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Turns a CBV prefix file into an Ulverant callback configuration")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# The Debian name of the processor, in both packages' names.
if(NOT PFXSHIFT_DEBIAN_ARCHITECTURE)
  execute_process(COMMAND dpkg --print-architecture
                  OUTPUT_VARIABLE PFXSHIFT_DEBIAN_ARCHITECTURE
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT PFXSHIFT_DEBIAN_ARCHITECTURE)
  set(PFXSHIFT_DEBIAN_ARCHITECTURE ${CMAKE_SYSTEM_PROCESSOR})
endif()
set(PFXSHIFT_ARCHITECTURE ${PFXSHIFT_DEBIAN_ARCHITECTURE})
set(CPACK_PACKAGE_FILE_NAME pfxshift-${PROJECT_VERSION}-${PFXSHIFT_ARCHITECTURE})
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${PFXSHIFT_ARCHITECTURE})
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
set(CPACK_DEBIAN_PACKAGE_MAINTAINER
    "The PFXSHIFT developers <pfxshift@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# dpkg-shlibdeps knows only this machine's own libraries; a cross build's
# package depends on the C library of the newest version whose symbols the
# program uses (cpack-options.cmake).
if(NOT CMAKE_CROSSCOMPILING)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
# The tarball, unpacked anywhere, also has a short README at its top, which
# the Debian package, installed under /usr, must not have.
set(PFXSHIFT_TARBALL_TOP ${PROJECT_BINARY_DIR}/tarball-top)
configure_file(packaging/tarball-README ${PFXSHIFT_TARBALL_TOP}/README COPYONLY)
configure_file(packaging/cpack-options.cmake.in cpack-options.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/cpack-options.cmake)
include(CPack)
