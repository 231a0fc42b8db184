# The ZIP that DOS users expect on a BBS, under an 8.3 name with the
# version in it (PFXSH100.ZIP for 1.00): PFXSHIFT.EXE, the DOS manual
# PFXSHIFT.DOC, the example as EXAMPLE.TXT and the FILE_ID.DIZ that BBS
# file areas show. Every name is an 8.3 name; every text is CR LF.
include(${CMAKE_CURRENT_LIST_DIR}/text-zip.cmake)
configure_file(${PROJECT_SOURCE_DIR}/packaging/FILE_ID.DIZ.in
               ${CMAKE_CURRENT_BINARY_DIR}/FILE_ID.DIZ @ONLY)
set(PFXSHIFT_DOS_ZIP ${CMAKE_CURRENT_BINARY_DIR}/${PFXSHIFT_DOS_ZIP_NAME})
pfxshift_text_zip(TARGET dos_zip ZIP ${PFXSHIFT_DOS_ZIP} SYSTEM dos
                  MANUAL PFXSHIFT.DOC
                  TEXTS ${CMAKE_CURRENT_BINARY_DIR}/FILE_ID.DIZ)
include(${CMAKE_CURRENT_LIST_DIR}/freedos-package.cmake)
