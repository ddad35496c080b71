#!/usr/bin/env python3
"""Pushes real Russian sentences through the twelve common garble chains, repairs them with
tesvar-convert, and counts what comes back exactly; then asks two encoding detectors (enca,
uchardet) about the misread bytes of the single chains. The sentences are the Russian fortunes
(Debian fortunes-ru) the letter model was not built from: the odd files in name order.
Usage: scripts/evaluate-repair.py build/cli/tesvar-convert [sentences per detector run]"""
import codecs
import glob
import re
import subprocess
import sys

codecs.register_error("c1", lambda e: ("".join(chr(b) for b in e.object[e.start:e.end]), e.end))

SINGLE = [("utf-8", "cp1251"), ("utf-8", "koi8_r"), ("utf-8", "cp866"), ("utf-8", "cp1252"),
          ("cp1251", "latin-1"), ("cp1251", "koi8_r"), ("koi8_r", "cp1251"), ("cp866", "cp1251")]
DOUBLE = [(("utf-8", "cp1251"), ("utf-8", "cp1251")), (("utf-8", "cp1251"), ("utf-8", "cp1252")),
          (("cp1251", "latin-1"), ("utf-8", "cp1251")), (("utf-8", "latin-1"), ("utf-8", "latin-1"))]


def garble(text, steps):
    for encoded, read_as in steps:
        text = text.encode(encoded).decode(read_as, errors="c1")
    return text


def sentences():
    files = sorted(f for f in glob.glob("/usr/share/games/fortunes/ru/*")
                   if not f.endswith(".dat") and not f.endswith(".u8"))
    found = []
    for name in files[0::2]:
        text = open(name, encoding="utf-8", errors="replace").read()
        for fortune in text.split("\n%\n"):
            flat = " ".join(fortune.split())
            for sentence in re.split(r"(?<=[.!?…])\s+(?=[А-ЯЁA-Z«\"—-])", flat):
                letters = sum(1 for ch in sentence if "а" <= ch.lower() <= "я" or ch in "ёЁ")
                if letters >= 5 and "\ufffd" not in sentence:
                    found.append((sentence, letters))
    return found


def encodable(sentence, steps):
    try:
        garble(sentence, steps)
        return True
    except UnicodeEncodeError:
        return False


# Each sentence a paragraph of its own, so that none is repaired like the one before it.
def repair(program, lines):
    out = subprocess.run([program, "repair"], input="\n\n".join(lines).encode() + b"\n",
                         capture_output=True, check=True).stdout.decode()
    return out.split("\n")[:-1][0::2]


def detect(command, data):
    with open("/tmp/evaluate-repair.bin", "wb") as f:
        f.write(data)
    return subprocess.run(command + ["/tmp/evaluate-repair.bin"], capture_output=True,
                          text=True).stdout.strip().upper()


DETECTED = {"utf-8": ("UTF-8",), "cp1251": ("CP1251", "WINDOWS-1251"), "koi8_r": ("KOI8-R",),
            "cp866": ("IBM866", "CP866")}


def main():
    program = sys.argv[1]
    sample = int(sys.argv[2]) if len(sys.argv) > 2 else 500
    pool = sentences()
    print(f"{len(pool)} sentences, {sum(1 for _, n in pool if n >= 20)} of 20 letters or more")
    chains = [[s] for s in SINGLE] + [list(d) for d in DOUBLE]
    for steps in chains:
        usable = [(s, n) for s, n in pool if encodable(s, steps)]
        repaired = repair(program, [garble(s, steps) for s, _ in usable])
        long_ok = sum(1 for (s, n), r in zip(usable, repaired) if n >= 20 and r == s)
        long_all = sum(1 for _, n in usable if n >= 20)
        all_ok = sum(1 for (s, _), r in zip(usable, repaired) if r == s)
        name = " then ".join(f"{e}>{r}" for e, r in steps)
        line = (f"{name:32} >=20 letters: {long_ok}/{long_all} = {100 * long_ok / long_all:.2f} %"
                f"   all: {all_ok}/{len(usable)} = {100 * all_ok / len(usable):.2f} %")
        if len(steps) == 1:
            encoded = steps[0][0]
            subset = [s for s, n in usable if n >= 20][:sample]
            for label, command in (("enca", ["enca", "-L", "ru", "-m"]), ("uchardet", ["uchardet"])):
                right = sum(1 for s in subset
                            if detect(command, s.encode(encoded)) in DETECTED[encoded])
                line += f"   {label}: {right}/{len(subset)}"
        print(line, flush=True)
    clean = [s for s, _ in pool]
    print("clean sentences changed:", sum(1 for s, r in zip(clean, repair(program, clean)) if s != r))
    clean_lines(program)


# 10,000 clean lines as whole files: Russian (the fortunes), English (the licence texts), mixed
# (the filter's Russian catalogue and the README) and source code (this repository's).
def clean_lines(program):
    here = __file__.rsplit("/", 2)[0] or "."
    kinds = {
        "Russian": (glob.glob("/usr/share/games/fortunes/ru/2*")[:40], 4000),
        "English": (glob.glob("/usr/share/common-licenses/*"), 2000),
        "mixed": ([f"{here}/cli/po/ru.po", f"{here}/README.md", f"{here}/resources/help.htm"], 1000),
        "source code": (sorted(glob.glob(f"{here}/*/*.cpp") + glob.glob(f"{here}/*/*.h")), 3000),
    }
    for kind, (files, wanted) in kinds.items():
        lines = []
        for name in files:
            if name.endswith(".dat"):
                continue
            for line in open(name, encoding="utf-8", errors="replace").read().split("\n"):
                if line.strip() and "\ufffd" not in line:
                    lines.append(line)
        lines = lines[:wanted]
        out = subprocess.run([program, "repair"], input="\n".join(lines).encode() + b"\n",
                             capture_output=True, check=True).stdout.decode().split("\n")[:-1]
        changed = [(a, b) for a, b in zip(lines, out) if a != b]
        print(f"clean {kind}: {len(changed)} of {len(lines)} lines changed")
        for a, b in changed[:3]:
            print("   ", a[:80], "=>", b[:80])


main()
