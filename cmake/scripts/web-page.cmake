# Writes the page PAGE with the program's script PROGRAM in place of its
# marker, so that the page needs no other file:
#   cmake -DPAGE=PFXSHIFT.HTM -DPROGRAM=pfxshift.js -DTO=out -P web-page.cmake
file(READ ${PAGE} page)
file(READ ${PROGRAM} program)
string(FIND "${page}" "/* the program */" marker)
# "</script" would end the program's script element early.
string(TOLOWER "${program}" lower)
string(FIND "${lower}" "</script" ending)
if(marker EQUAL -1 OR NOT ending EQUAL -1)
  message(FATAL_ERROR "${PROGRAM} cannot go inside ${PAGE}")
endif()
string(REPLACE "/* the program */" "${program}" page "${page}")
file(WRITE ${TO} "${page}")
