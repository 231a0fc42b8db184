#!/usr/bin/env python3
"""Every message of the README's table of messages, in each manual that it
belongs to, rendered as the Sysop reads it: an entry of its own in the
manual's DIAGNOSTICS, with words of cause and remedy, and no advice that
belongs to another message.

    manual_messages.py README.md unix.txt dos.txt windows.txt

A message whose meaning in the README starts with "Linux only" is looked
for in the manual page alone, "DOS only" in the DOS manual alone, and
"Linux and DOS only" in those two."""
import re
import sys

# Advice that belongs to one message alone: found in another's entry, it
# is a remedy that the Sysop would follow for the wrong fault.
ADVICE = {
    "conventional memory": "Out of memory.",
    "Close other programs": "Out of memory.",
    "may be back": "Sync failed on file:",
    "Rename the one you want": "Write failed on file: CALLSCRN.CFG; the old file is",
}


def words(text):
    return " ".join(text.split())


def readme_messages(path):
    """(message, systems) for each message of the README's tables."""
    text = open(path, encoding="utf-8").read()
    section = text.split("\n## Messages\n", 1)[1].split("\n## ", 1)[0]
    found = []
    for line in section.splitlines():
        cells = line.split(" | ")
        if not line.startswith("| `") or len(cells) < 2:
            continue
        meaning = cells[1]
        systems = {"unix", "dos", "windows"}
        if meaning.startswith("Linux and DOS only"):
            systems = {"unix", "dos"}
        elif meaning.startswith("Linux only"):
            systems = {"unix"}
        elif meaning.startswith("DOS only"):
            systems = {"dos"}
        for message in re.findall(r"`([^`]+)`", cells[0]):
            found.append((message, systems))
    return found


def entries(path):
    """(heading, body) for each entry of the manual's DIAGNOSTICS, each
    with its words alone: a heading indented by 7 spaces, its body by 14."""
    lines = open(path, encoding="ascii").read().replace("\r", "").split("\n")
    start = lines.index("DIAGNOSTICS")
    end = next(i for i in range(start + 1, len(lines))
               if re.match(r"^[A-Z]", lines[i]))
    found = []
    heading, body = [], []
    for line in lines[start + 1:end] + [""]:
        if re.match(r"^ {14}\S", line):
            body.append(line)
        elif re.match(r"^ {7}\S", line):
            if body:
                found.append((words(" ".join(heading)), words(" ".join(body))))
                heading, body = [], []
            heading.append(line)
        else:
            if body:
                found.append((words(" ".join(heading)), words(" ".join(body))))
            heading, body = [], []
    return found


def main():
    readme, manuals = sys.argv[1], dict(zip(("unix", "dos", "windows"),
                                            sys.argv[2:5]))
    problems = []
    messages = readme_messages(readme)
    if len(messages) < 15:
        problems.append(f"the README's tables hold only {len(messages)} messages")
    for system, path in manuals.items():
        manual = entries(path)
        for message, systems in messages:
            if system not in systems:
                continue
            owning = [body for heading, body in manual if words(message) in heading]
            if not owning:
                problems.append(f"{system}: no entry for \"{message}\"")
            elif not any(len(body.split()) >= 4 for body in owning):
                problems.append(f"{system}: \"{message}\" has no cause or remedy")
        for heading, body in manual:
            for phrase, owner in ADVICE.items():
                if phrase in body and not heading.startswith(owner):
                    problems.append(f"{system}: \"{heading}\" gives the advice "
                                    f"\"{phrase}\", which is for \"{owner}\"")
    for problem in problems:
        print(problem)
    print(f"{len(messages)} messages looked for in {len(manuals)} manuals, "
          f"{len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
