#!/usr/bin/env python3
"""Every message fits an 80-column screen: each line of it at most 79
columns, with the longest names and numbers the program can put in it, so
that DOS never breaks a line inside a word, least of all inside a name the
Sysop must type.

    message_widths.py README.md tests/data/program_texts.sh

The messages are those of the README's tables (as manual_messages.py reads
them), where a line end of a message's own is written \\n in its text or
<br> between two parts, and the program's texts that the tests compare,
as the printf formats of program_texts.sh. A numbered name is numbered
99 (CALLSCRN.T99), NAME is the longest such name, KEYWORD the longest keyword
and a line number the largest the count holds."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from manual_messages import readme_messages  # noqa: E402

WIDTH = 79
LONGEST_NAME = "CALLSCRN.T99"
LONGEST_KEYWORD = "THISCOD"
LARGEST_LINE = str(2**31 - 1)


def widest(text):
    """`text` with the widest values in place of its placeholders."""
    text = re.sub(r"(CALLSCRN\.[A-Z])([0-9][0-9]|nn)", r"\g<1>99", text)
    text = re.sub(r"\bNAME\b", LONGEST_NAME, text)
    text = re.sub(r"\bKEYWORD\b", LONGEST_KEYWORD, text)
    text = re.sub(r"\bline (N|%d)\b", "line " + LARGEST_LINE, text)
    return text.replace("%d", LARGEST_LINE)


def program_texts(path):
    """(name, text) for each name='text' of program_texts.sh, its \\r
    dropped and its \\n a line end."""
    found = []
    for line in open(path, encoding="utf-8"):
        match = re.match(r"^([a-z_]+)='(.*)'$", line.rstrip("\n"))
        if match:
            text = match.group(2).replace("\\r", "").replace("\\n", "\n")
            found.append((match.group(1), text))
    return found


def main():
    readme, texts = sys.argv[1], sys.argv[2]
    messages = [("README: " + message, message.replace("\\n", "\n"))
                for message, _ in readme_messages(readme)]
    messages += [("program_texts.sh: " + name, text)
                 for name, text in program_texts(texts)]
    problems = []
    for where, text in messages:
        text = widest(text.replace("<br>", "\n"))
        for line in text.split("\n"):
            if len(line) > WIDTH:
                problems.append(f"{where}: {len(line)} columns: {line}")
    for problem in problems:
        print(problem)
    print(f"{len(messages)} messages measured, {len(problems)} lines over "
          f"{WIDTH} columns")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
