#!/usr/bin/env python3
"""Fails if any EXE given holds an instruction that the 8086 lacks.

   check_8086_code.py PFXSHIFT.EXE PFXSHIFT.MAP [LAUNCH.EXE LAUNCH.MAP ...]

Reads the code segments and every routine, the static ones included, from
wlink's map, and disassembles the code with objdump from each routine and
from the entry point, following every jump and call, jump tables
included, so that data in the code segment is never taken for code. An
instruction whose opcode, past its prefixes, is one of those that came
with the 80186 or later (0F, 60 to 6F, C0, C1, C8, C9) fails the check,
on paths that no test runs too. Exits 77, saying why, without objdump.
"""
import re
import shutil
import struct
import subprocess
import sys
import tempfile

LATER_OPCODES = {0x0F, 0xC0, 0xC1, 0xC8, 0xC9} | set(range(0x60, 0x70))
PREFIXES = {0x26, 0x2E, 0x36, 0x3E, 0xF0, 0xF2, 0xF3}
# Mnemonics after which the next instruction is not reached from this one.
ENDS_A_PATH = re.compile(r"^(jmp|ljmp|ret|retw|lret|lretw|iret|iretw)\b")
BRANCHES = re.compile(r"^(j[a-z]+|call|callw|loop[a-z]*)\s+0x([0-9a-f]+)$")
TABLE_JUMP = re.compile(r"^jmp\s+\*%cs:0x([0-9a-f]+)\(%(bx|si|di)\)$")
# DOS's "end the process": nothing follows it.
TERMINATE = re.compile(r"^mov\s+\$0x4c(\w\w)?,%a[hx]$")


def main():
    if shutil.which("objdump") is None:
        print("SKIPPED: objdump is not installed (package binutils)")
        return 77
    pairs = list(zip(sys.argv[1::2], sys.argv[2::2]))
    return max([check(exe, mapped) for exe, mapped in pairs])


def check(exe_path, map_path):
    print(exe_path)
    exe = open(exe_path, "rb").read()
    image = exe[struct.unpack("<H", exe[8:10])[0] * 16:]
    entry_ip, entry_cs = struct.unpack("<HH", exe[20:24])
    mapped = open(map_path, encoding="latin-1").read()
    segments = [
        (int(seg, 16) * 16 + int(off, 16), int(size, 16))
        for seg, off, size in re.findall(
            r"^\w+\s+CODE\s+\w+\s+([0-9a-f]{4}):([0-9a-f]{4})\s+([0-9a-f]{8})",
            mapped, re.M)
    ]
    if not segments:
        print("FAILED: the map names no code segment")
        return 1
    code_segment = min(start for start, _ in segments) // 16
    end = max(start + size for start, size in segments) - code_segment * 16
    symbols = {}
    for seg, off, name in re.findall(
            r"^([0-9a-f]{4}):([0-9a-f]{4})s?\*?\s+(.*)$", mapped, re.M):
        address = (int(seg, 16) - code_segment) * 16 + int(off, 16)
        if int(seg, 16) == code_segment and address < end:
            symbols[address] = name.strip()
    code = image[code_segment * 16:code_segment * 16 + end]
    with tempfile.NamedTemporaryFile(suffix=".bin") as binary:
        binary.write(code)
        binary.flush()
        return walk(binary.name, code, end, symbols,
                    [(entry_cs - code_segment) * 16 + entry_ip])


def decode(path, start, stop):
    """The instructions from `start` on: (address, bytes, text) each."""
    listing = subprocess.run(
        ["objdump", "-D", "-b", "binary", "-m", "i8086",
         "--start-address=%d" % start, "--stop-address=%d" % stop, path],
        check=True, capture_output=True, text=True).stdout
    instructions = []
    for line in listing.splitlines():
        parts = line.split("\t")
        if len(parts) < 3 or not parts[0].strip().endswith(":"):
            continue
        address = int(parts[0].strip()[:-1], 16)
        instructions.append((address, bytes.fromhex(parts[1].replace(" ", "")),
                             " ".join(parts[2].split())))
    return instructions


def routine_of(address, symbols):
    starts = [start for start in symbols if start <= address]
    return symbols[max(starts)] if starts else "(before every routine)"


def walk(path, code, end, symbols, entries):
    pending = sorted(set(entries) | set(symbols))
    reached = set()
    reached_bytes = 0
    found = []
    while pending:
        address = pending.pop()
        if address in reached or address >= end:
            continue
        previous = ""
        for at, raw, text in decode(path, address, min(end, address + 512)):
            if at in reached:
                break
            ends = ENDS_A_PATH.match(text) or (
                text == "int $0x21" and TERMINATE.match(previous))
            previous = text
            reached.add(at)
            reached_bytes += len(raw)
            opcode = next((b for b in raw if b not in PREFIXES), None)
            if opcode in LATER_OPCODES:
                found.append("%04x %s  %s  in %s" % (
                    at, raw.hex(" "), text, routine_of(at, symbols)))
            branch = BRANCHES.match(text)
            if branch:
                pending.append(int(branch.group(2), 16))
            table = TABLE_JUMP.match(text)
            if table:
                # The cases' addresses, word by word, up to the first that
                # points outside the code before the table.
                base = int(table.group(1), 16)
                while base + 2 <= end:
                    target = struct.unpack("<H", code[base:base + 2])[0]
                    if not at - 0x4000 < target < base:
                        break
                    pending.append(target)
                    base += 2
            if ends:
                break
        else:
            # The listing stopped before the path did: go on from there.
            if at + len(raw) < end and not ends:
                pending.append(at + len(raw))
    print("%d of %d code bytes reached from %d routines and the entry point"
          % (reached_bytes, end, len(symbols)))
    if found:
        print("FAILED: instructions that the 8086 lacks:")
        print("\n".join(found))
        return 1
    print("PASSED: every instruction reached is 8086 code")
    return 0


if __name__ == "__main__":
    sys.exit(main())
