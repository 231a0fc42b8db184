# Writes the page PAGE with the program's script PROGRAM in place of its
# marker, so that the page needs no other file:
#   cmake -DPAGE=web/PFXSHIFT.HTM -DPROGRAM=pfxshift.js -DTO=PFXSHIFT.HTM
#         -P web-page.cmake
file(READ ${PAGE} page)
file(READ ${PROGRAM} program)
# Either would end the script element early, or change how it is read.
string(TOLOWER "${program}" lower)
foreach(breaking "</script" "<!--")
  string(FIND "${lower}" "${breaking}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${PROGRAM} holds ${breaking}")
  endif()
endforeach()
set(marker "/* the program */")
string(FIND "${page}" "${marker}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${PAGE} has no ${marker}")
endif()
string(REPLACE "${marker}" "${program}" page "${page}")
file(WRITE ${TO} "${page}")
