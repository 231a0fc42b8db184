#!/bin/sh
# Checks a manual written as plain text for DOS or Windows: DOS text (CR
# LF, no lone CR or LF), printable ASCII only (no backspaces, so no
# overstriking), at most 79 columns, no line broken at a hyphen, every
# list header and keyword there whole, and no word of Unix.
#   check_text_manual.sh FILE
set -u
file=$1
if [ "$(tail -c 2 "$file" | od -An -tx1 | tr -d ' \n')" != 0d0a ]; then
  echo "$file: the last line has no CR LF"
  exit 1
fi
LC_ALL=C awk '
  BEGIN { bad = 0 }
  {
    if (substr($0, length($0)) != "\r") {
      print FILENAME ":" NR ": no CR before the line feed"; bad = 1
    }
    line = $0
    sub(/\r$/, "", line)
    if (line ~ /[^ -~]/) {
      print FILENAME ":" NR ": not printable ASCII: " line; bad = 1
    }
    if (length(line) > 79) {
      print FILENAME ":" NR ": " length(line) " columns"; bad = 1
    }
    if (line ~ /[A-Za-z0-9.:]-$/) {
      print FILENAME ":" NR ": broken at a hyphen: " line; bad = 1
    }
    word = tolower(line)
    if (word ~ /(^|[^a-z])(unix|linux|posix|kill|signals?|symbolic|hard link|permissions?|owner|root|smb|pipes?|shell|fsync|chmod|sudo)([^a-z]|$)/ ||
        line ~ /\$ |\/dev\/|~\//) {
      print FILENAME ":" NR ": a word of Unix: " line; bad = 1
    }
    text = text " " line
  }
  END {
    n = split("SystemAreaCode: NeverAreaCodes: GoodAreaCodes: NeverPrefixes: LocalPrefixes: TollPrefixes: NeverNumbers: THISCOD BADCOD APPCOD BADPFX PREFIX BADNUM PFXTYP PREFIXES.TXT CALLSCRN.CFG", names, " ")
    for (i = 1; i <= n; i++) {
      if (index(text, names[i]) == 0) {
        print FILENAME ": " names[i] " is not there whole"; bad = 1
      }
    }
    exit bad
  }' "$file" || exit 1
echo "$file: a plain DOS text manual"
