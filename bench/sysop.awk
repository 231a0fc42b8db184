# The same translation as a Sysop might script it in awk: the peer that
# bench/compare-tools times pfxshift against. Writes CALLSCRN.CFG lists,
# without the comment text, to standard output.
BEGIN {
  RS = "\n"
  n = split("THISCOD BADCOD APPCOD BADPFX PREFIX PREFIX BADNUM PFXTYP", kw, " ")
  split("SystemAreaCode: NeverAreaCodes: GoodAreaCodes: NeverPrefixes: TollPrefixes: LocalPrefixes: NeverNumbers: PrefixType:", hd, " ")
}
{
  line = $0
  gsub(/\r/, "", line)
  sub(/[;#].*/, "", line)
  for (i = 1; i <= n; i++) {
    p = index(line, kw[i])
    if (p == 0) continue
    v = substr(line, p + length(kw[i]) + 1)
    if (v !~ /[ -~]/) { printf "No data encountered after keyword in line %d!\n", NR > "/dev/stderr"; continue }
    if (gsub(/-/, "", v)) printf "Illegal dash character found and removed in line %d!\n", NR > "/dev/stderr"
    if (length(v) > 7) { printf "Data truncated in line %d!\n", NR > "/dev/stderr"; v = substr(v, 1, 7) }
    list[i, ++count[i]] = v
  }
}
END {
  skip = (count[8] && list[8, 1] + 0 > 0) ? 6 : 5
  for (i = 1; i < n; i++) {
    if (i == skip) continue
    printf "%s\r\n", hd[i]
    for (j = 1; j <= count[i]; j++) printf "%s\r\n", list[i, j]
    if (!count[i]) printf "\r\n"
    printf "\r\n"
  }
}
