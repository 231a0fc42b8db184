# Checks the FreeDOS package: a ZIP named for its package name (at most
# eight of a-z, 0-9 and _), holding exactly FreeDOS's layout with 8.3
# names; the LSM record as DOS text, Begin3 to End with every field that
# FreeDOS's package manager reads, its version and memory figure the ones
# that CMakeLists.txt states; BIN/PFXSHIFT.EXE and the manual byte for byte
# the DOS ZIP's; and SOURCES.ZIP the project's sources under one directory.
#   cmake -DZIP=PFXSHIFT.ZIP -DDOS_ZIP=PFXSH100.ZIP -DWORK=dir -DVERSION=1.00
#         -DMEMORY_KB=n -P check_freedos_package.cmake
include(${CMAKE_CURRENT_LIST_DIR}/eight_three.cmake)

get_filename_component(zip_name ${ZIP} NAME)
check_8_3(${zip_name} "[A-Za-z0-9_]" "no FreeDOS package name")
if(NOT zip_name MATCHES "[.][Zz][Ii][Pp]$")
  message(FATAL_ERROR "${zip_name}: no ZIP")
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/package ${WORK}/dos ${WORK}/sources)
function(unpack archive into)
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${archive}
                  WORKING_DIRECTORY ${WORK}/${into} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot unpack ${archive}")
  endif()
endfunction()
unpack(${ZIP} package)
unpack(${DOS_ZIP} dos)
file(GLOB_RECURSE names RELATIVE ${WORK}/package ${WORK}/package/*)
list(SORT names)
set(expected APPINFO/PFXSHIFT.LSM BIN/PFXSHIFT.EXE DOC/PFXSHIFT/EXAMPLE.TXT
             DOC/PFXSHIFT/PFXSHIFT.DOC SOURCE/PFXSHIFT/SOURCES.ZIP)
if(NOT names STREQUAL expected)
  message(FATAL_ERROR "${zip_name} holds ${names}, not ${expected}")
endif()
foreach(name IN LISTS names)
  string(REPLACE "/" ";" parts ${name})
  foreach(part IN LISTS parts)
    check_8_3(${part} "[A-Z0-9_]" ${name})
  endforeach()
endforeach()

function(same_as_in_the_dos_zip ours theirs)
  file(SHA256 ${WORK}/package/${ours} a)
  file(SHA256 ${WORK}/dos/${theirs} b)
  if(NOT a STREQUAL b)
    message(FATAL_ERROR "${ours} is not the DOS ZIP's ${theirs}")
  endif()
endfunction()
same_as_in_the_dos_zip(BIN/PFXSHIFT.EXE PFXSHIFT.EXE)
same_as_in_the_dos_zip(DOC/PFXSHIFT/PFXSHIFT.DOC PFXSHIFT.DOC)
same_as_in_the_dos_zip(DOC/PFXSHIFT/EXAMPLE.TXT EXAMPLE.TXT)

# DOS text: every CR followed by LF and every LF after a CR.
file(READ ${WORK}/package/APPINFO/PFXSHIFT.LSM hex HEX)
string(REGEX REPLACE "(..)" "\\1 " bytes "${hex}")
if(bytes MATCHES "0d [^0]|0d 0[^a]|[^d] 0a |^0a " OR NOT bytes MATCHES "0d 0a $")
  message(FATAL_ERROR "PFXSHIFT.LSM is not DOS text")
endif()
# Read as text, where CMake leaves the carriage returns out.
file(READ ${WORK}/package/APPINFO/PFXSHIFT.LSM lsm)
if(NOT lsm MATCHES "^Begin3\n" OR NOT lsm MATCHES "\nEnd\n$")
  message(FATAL_ERROR "PFXSHIFT.LSM is no record from Begin3 to End")
endif()
foreach(field Title Version Entered-date Description Keywords Author
              Maintained-by Platforms Copying-policy)
  if(NOT lsm MATCHES "\n${field}: +[^ \n]")
    message(FATAL_ERROR "PFXSHIFT.LSM has no ${field}")
  endif()
endforeach()
string(REGEX MATCH "\nVersion: +([^\n]+)\n" found "${lsm}")
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "PFXSHIFT.LSM gives version ${CMAKE_MATCH_1}, not ${VERSION}")
endif()
string(REGEX REPLACE "[ \n]+" " " words "${lsm}")
if(NOT words MATCHES " ${MEMORY_KB} KB of free memory")
  message(FATAL_ERROR "PFXSHIFT.LSM does not state the ${MEMORY_KB} KB")
endif()
if(NOT lsm MATCHES "\nEntered-date: +[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]\n" OR
   NOT lsm MATCHES "\nPlatforms: +DOS\n")
  message(FATAL_ERROR "PFXSHIFT.LSM's date or platform is not FreeDOS's form")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf
                        ${WORK}/package/SOURCE/PFXSHIFT/SOURCES.ZIP
                WORKING_DIRECTORY ${WORK}/sources RESULT_VARIABLE status)
foreach(file CMakeLists.txt CMakePresets.json README.md run-example
             examples/PREFIXES.TXT man/pfxshift.roff platform/platform.h)
  if(NOT status EQUAL 0 OR NOT EXISTS ${WORK}/sources/pfxshift-${VERSION}/${file})
    message(FATAL_ERROR "SOURCES.ZIP lacks pfxshift-${VERSION}/${file}")
  endif()
endforeach()
message(STATUS "${zip_name}: FreeDOS's layout, 8.3 names, the LSM of "
               "${VERSION} stating ${MEMORY_KB} KB, the DOS ZIP's EXE")
