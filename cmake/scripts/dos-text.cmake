# Writes a copy of a text file as DOS text, every line ending in CR LF:
#   cmake -DFROM=file -DTO=FILE.TXT -P dos-text.cmake
file(READ ${FROM} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${TO} "${text}")
