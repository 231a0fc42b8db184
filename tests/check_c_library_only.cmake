# Fails unless the program needs the C library alone, with the dynamic
# loader (no libstdc++, libgcc_s or libm among its NEEDED entries), carries none of the C++
# runtime inside, and is small once stripped:
# cmake -DREADELF=... -DNM=... -DSTRIP=... -DPROGRAM=pfxshift
#       -DSTRIPPED=scratch-file -DLIMIT=bytes -P check_c_library_only.cmake
execute_process(COMMAND ${READELF} -d ${PROGRAM}
                OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${PROGRAM}")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]+\\]" needed "${dynamic}")
if(NOT needed)
  message(FATAL_ERROR "${PROGRAM} names no library at all")
endif()
foreach(entry IN LISTS needed)
  string(REGEX REPLACE ".*\\[([^]]+)\\]" "\\1" library "${entry}")
  if(NOT library STREQUAL "libc.so.6" AND NOT library MATCHES "^ld-linux")
    message(FATAL_ERROR "${PROGRAM} needs ${library}, not only the C library")
  endif()
endforeach()

# What a C++ runtime linked in would bring: streams, locales, strings,
# the file system library, exceptions and their unwinding, RTTI, the
# demangler.
execute_process(COMMAND ${NM} -C ${PROGRAM}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm failed on ${PROGRAM}")
endif()
string(REGEX MATCHALL
       "[^\n]*(std::ios_base|std::locale|std::__cxx11|std::filesystem|std::exception|std::type_info|typeinfo for|__cxa_throw|__gxx_personality|_Unwind_|__cxa_demangle)[^\n]*"
       runtime "${symbols}")
if(runtime)
  list(GET runtime 0 first)
  message(FATAL_ERROR "${PROGRAM} carries the C++ runtime inside: ${first}")
endif()

execute_process(COMMAND ${STRIP} -o ${STRIPPED} ${PROGRAM}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "strip failed on ${PROGRAM}")
endif()
file(SIZE ${STRIPPED} size)
if(size GREATER LIMIT)
  message(FATAL_ERROR "${PROGRAM} is ${size} bytes stripped, over ${LIMIT}")
endif()
message(STATUS "${PROGRAM}: needs libc.so.6 alone, ${size} bytes stripped")
