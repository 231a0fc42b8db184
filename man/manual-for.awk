# Writes the manual of one system from the one source that all share:
#   awk -v target=unix|dos|windows -v memory_kb=N -f manual-for.awk pfxshift.roff
# A line '.\" for: dos windows' starts text for those systems alone, and
# '.\" for: all' ends it; the markers, like every other troff comment,
# are left out. @MEMORY_KB@ is the DOS build's memory need, which the
# build states once.
BEGIN { keep = 1 }
/^\.\\" for: / {
  keep = 0
  for (i = 3; i <= NF; i++) {
    if ($i == "all" || $i == target) {
      keep = 1
    }
  }
  next
}
# The source's comments speak of the source, not of the manual.
/^\.\\"/ {
  next
}
keep {
  gsub(/@MEMORY_KB@/, memory_kb)
  print
}
