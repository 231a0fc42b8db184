# The Windows ZIP: the stripped x86-64 PFXSHIFT.EXE, the Windows manual
# PFXSHIFT.TXT and the example as EXAMPLE.TXT. Texts are CR LF.
include(${CMAKE_CURRENT_LIST_DIR}/text-zip.cmake)
set(PFXSHIFT_WINDOWS_ZIP
    ${CMAKE_CURRENT_BINARY_DIR}/${PFXSHIFT_WINDOWS_ZIP_NAME})
pfxshift_text_zip(TARGET windows_zip ZIP ${PFXSHIFT_WINDOWS_ZIP}
                  SYSTEM windows MANUAL PFXSHIFT.TXT)
