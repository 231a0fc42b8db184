# The browser build with Debian's Emscripten (package emscripten), whose
# tools find the JavaScript modules they need (acorn) only through
# NODE_PATH, here and on every compile and link:
#   cmake --workflow --preset web
set(ENV{NODE_PATH} /usr/share/nodejs)
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_CXX_COMPILER_LAUNCHER})
