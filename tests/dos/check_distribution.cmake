# Checks the DOS ZIP: an 8.3 name of its own; the four files, each with an
# 8.3 name, and no PREFIXES.TXT among them; PFXSHIFT.EXE an MZ executable;
# every text DOS text (CR LF, no lone CR or LF, plain ASCII); the manual a
# DOS manual (check_text_manual.sh); FILE_ID.DIZ at most 10 lines of at
# most 45 characters; and the memory figure of FILE_ID.DIZ, the manual and
# the README the one that the EXE's header gives.
#   cmake -DZIP=PFXSH100.ZIP -DWORK=dir -DMEMORY_KB=n -DREADME=README.md
#         -P check_distribution.cmake
get_filename_component(zip_name ${ZIP} NAME)
string(LENGTH "${zip_name}" zip_length)
if(NOT zip_name MATCHES "^[A-Z0-9_]+[.]ZIP$" OR zip_length GREATER 12)
  message(FATAL_ERROR "${zip_name}: not an 8.3 name")
endif()
set(expected EXAMPLE.TXT FILE_ID.DIZ PFXSHIFT.DOC PFXSHIFT.EXE)
include(${CMAKE_CURRENT_LIST_DIR}/../unpack_zip.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/eight_three.cmake)
foreach(name ${names})
  check_8_3(${name} "[A-Z0-9_~!#$%&'(){}^-]" "the DOS ZIP")
endforeach()

file(READ ${WORK}/PFXSHIFT.EXE head LIMIT 2 HEX)
if(NOT head STREQUAL "4d5a")
  message(FATAL_ERROR "PFXSHIFT.EXE is not an MZ executable")
endif()

foreach(name EXAMPLE.TXT FILE_ID.DIZ PFXSHIFT.DOC)
  file(READ ${WORK}/${name} hex HEX)
  # Every CR is followed by LF and every LF follows a CR; no byte is above
  # 0x7E but these and the other controls a text may hold.
  string(REGEX REPLACE "(..)" "\\1 " bytes "${hex}")
  if(bytes MATCHES "0d [^0]|0d 0[^a]|[^d] 0a |^0a " OR
     NOT bytes MATCHES "0d 0a $")
    message(FATAL_ERROR "${name}: not DOS text with CR LF line ends")
  endif()
  if(bytes MATCHES "(^| )([89a-f][0-9a-f]|7f) ")
    message(FATAL_ERROR "${name}: holds bytes that are not plain ASCII")
  endif()
endforeach()

file(STRINGS ${WORK}/FILE_ID.DIZ lines)
list(LENGTH lines count)
if(count GREATER 10)
  message(FATAL_ERROR "FILE_ID.DIZ has ${count} lines; BBSes show 10")
endif()
foreach(line ${lines})
  string(REPLACE "\r" "" line "${line}")
  string(LENGTH "${line}" length)
  if(length GREATER 45)
    message(FATAL_ERROR "FILE_ID.DIZ line of ${length} characters: ${line}")
  endif()
endforeach()
file(READ ${WORK}/PFXSHIFT.DOC manual)
if(NOT manual MATCHES "turn a CBV prefix file" OR
   NOT manual MATCHES "REQUIREMENTS" OR NOT manual MATCHES "EXAMPLE.TXT")
  message(FATAL_ERROR "PFXSHIFT.DOC does not hold the DOS manual")
endif()
execute_process(COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/../check_text_manual.sh
                        ${WORK}/PFXSHIFT.DOC RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "PFXSHIFT.DOC is not a plain DOS manual")
endif()

# The memory the EXE needs, as MS-DOS's EXEC counts it: every 512-byte
# page of the file past the header, the last one whole; the paragraphs its
# header asks for past that; the PSP; and room for the environment that
# DOS copies for the program (its arena and a few paragraphs of text), in
# KB rounded up. What the header asks for holds the heap that the run grows
# into (cmake/dos-heap-in-header.sh). MS-DOS 4.00 was seen to refuse the
# program one KB below the figure that counts the last page as it is and
# no environment.
file(READ ${WORK}/PFXSHIFT.EXE mz LIMIT 12 HEX)
# The 16-bit little-endian word of the header at hex digit `at`.
function(header_word name at)
  string(SUBSTRING "${mz}" ${at} 2 low)
  math(EXPR high_at "${at} + 2")
  string(SUBSTRING "${mz}" ${high_at} 2 high)
  math(EXPR word "0x${high}${low}")
  set(${name} ${word} PARENT_SCOPE)
endfunction()
header_word(pages 8)
header_word(header 16)
header_word(extra 20)
set(environment 256)
math(EXPR bytes "${pages} * 512 - ${header} * 16 + ${extra} * 16 + 256 + ${environment}")
math(EXPR need_kb "(${bytes} + 1023) / 1024")
if(NOT need_kb EQUAL MEMORY_KB)
  message(FATAL_ERROR "PFXSHIFT.EXE needs ${bytes} bytes (${need_kb} KB) of "
                      "memory, but ${MEMORY_KB} KB is stated")
endif()
file(READ ${WORK}/FILE_ID.DIZ diz)
file(READ ${README} readme)
string(REGEX REPLACE "[ 
]+" " " manual_words "${manual}")
string(REGEX REPLACE "[ 
]+" " " readme_words "${readme}")
if(NOT diz MATCHES " ${MEMORY_KB} KB of memory" OR
   NOT manual_words MATCHES "about ${MEMORY_KB} KB of free conventional memory" OR
   NOT readme_words MATCHES "about ${MEMORY_KB} KB of free conventional memory")
  message(FATAL_ERROR "FILE_ID.DIZ, PFXSHIFT.DOC and the README do not all "
                      "state the ${MEMORY_KB} KB that PFXSHIFT.EXE needs")
endif()
message(STATUS "the DOS ZIP holds four 8.3 files and DOS texts; "
               "PFXSHIFT.EXE needs ${bytes} bytes, stated as ${MEMORY_KB} KB")
