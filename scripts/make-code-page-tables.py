#!/usr/bin/env python3
"""Writes convert/CyrillicCodePageTables.h from the C library's published character maps
(/usr/share/i18n/charmaps), so the tables are the code pages' definitions, not a transcription.
A byte a code page leaves undefined keeps the C1 control of its own value, as the 1251 table
does, so that every byte survives a trip through Unicode."""
import gzip
import sys

# Where the character map lags the code page's current published table: since the euro, Mac
# Cyrillic has Ґ at 0xA2 (its small letter was already at 0xB6) and the euro sign at 0xFF.
CORRECTIONS = {"MAC-CYRILLIC": {0xA2: 0x0490, 0xFF: 0x20AC}}

PAGES = [("Koi8R", "KOI8-R"), ("Koi8U", "KOI8-U"), ("Iso8859_5", "ISO-8859-5"),
         ("MacCyrillic", "MAC-CYRILLIC"), ("Cp1252", "CP1252")]


def read_charmap(name):
    table = [None] * 256
    inside = False
    with gzip.open(f"/usr/share/i18n/charmaps/{name}.gz", "rt", encoding="latin-1") as lines:
        for line in lines:
            if line.startswith("CHARMAP"):
                inside = True
            elif line.startswith("END CHARMAP"):
                break
            elif inside and line.startswith("<U"):
                fields = line.split()
                code = int(fields[0][2:-1], 16)
                byte = int(fields[1][2:], 16)
                if table[byte] is None:
                    table[byte] = code
    for byte, code in CORRECTIONS.get(name, {}).items():
        table[byte] = code
    for byte in range(256):
        assert byte >= 128 or table[byte] == byte, (name, byte)
        if table[byte] is None:
            table[byte] = byte
    return table


def main():
    out = ["#pragma once", "", "#include \"convert/CodePageTables.h\"", "",
           "// Written by scripts/make-code-page-tables.py from the C library's character maps.",
           "namespace codepage_tables {", "", "// clang-format off", ""]
    for symbol, name in PAGES:
        table = read_charmap(name)
        out.append(f"// {name}")
        out.append(f"inline constexpr CharTable {symbol} = WithAsciiLowerHalf({{")
        for row in range(128, 256, 8):
            cells = ", ".join(f"u'\\u{table[b]:04X}'" for b in range(row, row + 8))
            out.append(f"    {cells},")
        out.append("});")
        out.append("")
    out += ["// clang-format on", "", "} // namespace codepage_tables", ""]
    sys.stdout.write("\n".join(out))


main()
