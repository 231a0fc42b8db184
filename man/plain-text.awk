# Turns groff's plain-text rendering of a manual into a manual file as DOS
# text: without the header and footer lines that frame a manual page,
# without trailing blanks, every line ending in CR LF.
{
  sub(/ +$/, "")
  line[NR] = $0
}
END {
  first = 2
  while (first <= NR && line[first] == "") {
    first++
  }
  last = NR
  while (last > 0 && line[last] == "") {
    last--
  }
  last--
  while (last > 0 && line[last] == "") {
    last--
  }
  for (i = first; i <= last; i++) {
    printf "%s\r\n", line[i]
  }
}
