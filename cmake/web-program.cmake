# The browser build: the program compiled by Emscripten into one script
# with its code inside (pfxshift.js), which web/PFXSHIFT.HTM holds and
# runs, a fresh run for each file that the Sysop gives it; the tests
# under tests/web; the web ZIP.
set(no_cxx_runtime -fno-exceptions -fno-rtti -fno-threadsafe-statics)
target_compile_options(pfxshift_core PRIVATE ${no_cxx_runtime})
add_executable(pfxshift ${PROJECT_SOURCE_DIR}/driver/main.cpp)
target_compile_options(pfxshift PRIVATE ${no_cxx_runtime})
target_link_libraries(pfxshift PRIVATE pfxshift_core)
# A factory that makes a new run each time it is called, and is left to
# the page's script to start, with the file system held in memory.
target_link_options(pfxshift PRIVATE -Os -sMODULARIZE -sEXPORT_NAME=PfxshiftProgram
  -sSINGLE_FILE -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME -sINVOKE_RUN=0 -sENVIRONMENT=web,node
  -sEXPORTED_RUNTIME_METHODS=callMain,FS)

# The page, with the program inside, and the ZIP that holds it.
set(PFXSHIFT_PAGE ${CMAKE_CURRENT_BINARY_DIR}/PFXSHIFT.HTM)
add_custom_command(OUTPUT ${PFXSHIFT_PAGE}
  COMMAND ${CMAKE_COMMAND} -DPAGE=${PROJECT_SOURCE_DIR}/web/PFXSHIFT.HTM
          -DPROGRAM=$<TARGET_FILE:pfxshift> -DTO=${PFXSHIFT_PAGE}
          -P ${PROJECT_SOURCE_DIR}/cmake/web-page.cmake
  DEPENDS pfxshift ${PROJECT_SOURCE_DIR}/web/PFXSHIFT.HTM
          ${PROJECT_SOURCE_DIR}/cmake/web-page.cmake
  VERBATIM)
add_custom_target(web_page ALL DEPENDS ${PFXSHIFT_PAGE})
set(stage ${CMAKE_CURRENT_BINARY_DIR}/web_zip)
set(PFXSHIFT_WEB_ZIP ${CMAKE_CURRENT_BINARY_DIR}/${PFXSHIFT_WEB_ZIP_NAME})
set(text ${PROJECT_SOURCE_DIR}/cmake/dos-text.cmake)
add_custom_command(OUTPUT ${PFXSHIFT_WEB_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
  COMMAND ${CMAKE_COMMAND} -E copy ${PFXSHIFT_PAGE} ${stage}/PFXSHIFT.HTM
  COMMAND ${CMAKE_COMMAND} -DFROM=${PROJECT_SOURCE_DIR}/web/README.TXT
          -DTO=${stage}/README.TXT -P ${text}
  COMMAND ${CMAKE_COMMAND} -DFROM=${PROJECT_SOURCE_DIR}/examples/PREFIXES.TXT
          -DTO=${stage}/EXAMPLE.TXT -P ${text}
  COMMAND ${CMAKE_COMMAND} -E chdir ${stage} ${CMAKE_COMMAND} -E tar cf
          ${PFXSHIFT_WEB_ZIP} --format=zip EXAMPLE.TXT PFXSHIFT.HTM README.TXT
  DEPENDS ${PFXSHIFT_PAGE} ${PROJECT_SOURCE_DIR}/web/README.TXT
          ${PROJECT_SOURCE_DIR}/examples/PREFIXES.TXT ${text}
  VERBATIM)
add_custom_target(web_zip ALL DEPENDS ${PFXSHIFT_WEB_ZIP})

if(PFXSHIFT_TESTS)
  enable_testing()
  add_subdirectory(${PROJECT_SOURCE_DIR}/tests/web ${CMAKE_BINARY_DIR}/tests/web)
endif()
