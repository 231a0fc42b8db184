# The browser build: the program compiled by Emscripten into one script
# with its code inside, which the page web/PFXSHIFT.HTM holds and starts,
# a fresh run with a file system in memory for each file the Sysop gives
# it; the page's ZIP, with README.TXT and the example; tests/web.
set(no_cxx_runtime -fno-exceptions -fno-rtti -fno-threadsafe-statics)
target_compile_options(pfxshift_core PRIVATE ${no_cxx_runtime})
add_executable(pfxshift ${PROJECT_SOURCE_DIR}/driver/main.cpp)
target_compile_options(pfxshift PRIVATE ${no_cxx_runtime})
target_link_libraries(pfxshift PRIVATE pfxshift_core)
target_link_options(pfxshift PRIVATE -Os -sMODULARIZE -sSINGLE_FILE
  -sEXPORT_NAME=PfxshiftProgram -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME
  -sINVOKE_RUN=0 -sENVIRONMENT=web,node -sEXPORTED_RUNTIME_METHODS=callMain,FS)
set(web ${PROJECT_SOURCE_DIR}/web)
set(stage ${CMAKE_CURRENT_BINARY_DIR}/web_zip)
set(PFXSHIFT_PAGE ${stage}/PFXSHIFT.HTM)
set(PFXSHIFT_WEB_ZIP ${CMAKE_CURRENT_BINARY_DIR}/${PFXSHIFT_WEB_ZIP_NAME})
set(text -P ${PROJECT_SOURCE_DIR}/cmake/scripts/dos-text.cmake)
add_custom_command(OUTPUT ${PFXSHIFT_PAGE} ${PFXSHIFT_WEB_ZIP}
  COMMAND ${CMAKE_COMMAND} -DPAGE=${web}/PFXSHIFT.HTM -DTO=${PFXSHIFT_PAGE}
          -DPROGRAM=$<TARGET_FILE:pfxshift>
          -P ${PROJECT_SOURCE_DIR}/cmake/scripts/web-page.cmake
  COMMAND ${CMAKE_COMMAND} -DFROM=${web}/README.TXT -DTO=${stage}/README.TXT
          ${text}
  COMMAND ${CMAKE_COMMAND} -DFROM=${PROJECT_SOURCE_DIR}/examples/PREFIXES.TXT
          -DTO=${stage}/EXAMPLE.TXT ${text}
  COMMAND ${CMAKE_COMMAND} -E chdir ${stage} ${CMAKE_COMMAND} -E tar cf
          ${PFXSHIFT_WEB_ZIP} --format=zip EXAMPLE.TXT PFXSHIFT.HTM README.TXT
  DEPENDS pfxshift ${web}/PFXSHIFT.HTM ${web}/README.TXT
          ${PROJECT_SOURCE_DIR}/examples/PREFIXES.TXT
          ${PROJECT_SOURCE_DIR}/cmake/scripts/web-page.cmake
  VERBATIM)
add_custom_target(web_zip ALL DEPENDS ${PFXSHIFT_WEB_ZIP})
if(PFXSHIFT_TESTS AND PFXSHIFT_HOST_BUILD)
  include(host-build)
  add_subdirectory(${PROJECT_SOURCE_DIR}/tests/web ${CMAKE_BINARY_DIR}/tests/web)
endif()
