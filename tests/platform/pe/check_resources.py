#!/usr/bin/python3
"""Reads a PE file with pefile and checks it against expectations given on the command line.

    check_resources.py FILE [--same-code-as ORIGINAL] [TYPE/NAME/LANG=EXPECTED_FILE ...]

Prints every resource as TYPE/NAME/LANG SIZE. Fails (exit 1) on any pefile warning, a wrong
checksum, a resource that is missing or differs from its expected file, or, with
--same-code-as, a section or relocation of the original that did not survive unchanged.
"""
import sys

import pefile


def key_text(entry):
    return str(entry.name) if entry.name is not None else "#%d" % entry.id


def resources(pe):
    found = {}
    if not hasattr(pe, "DIRECTORY_ENTRY_RESOURCE"):
        return found
    for t in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        for n in t.directory.entries:
            for lang in n.directory.entries:
                d = lang.data.struct
                found["%s/%s/%d" % (key_text(t), key_text(n), lang.id)] = pe.get_data(d.OffsetToData, d.Size)
    return found


def relocations(pe):
    out = []
    for block in getattr(pe, "DIRECTORY_ENTRY_BASERELOC", []):
        out += [(e.rva, e.type) for e in block.entries]
    return out


def main(argv):
    path, args = argv[1], argv[2:]
    original = None
    if args[:1] == ["--same-code-as"]:
        original, args = args[1], args[2:]
    pe = pefile.PE(path)
    problems = ["warning: " + w for w in pe.get_warnings()]
    if not pe.verify_checksum():
        problems.append("checksum %#x, computed %#x" % (pe.OPTIONAL_HEADER.CheckSum, pe.generate_checksum()))
    found = resources(pe)
    for key, data in sorted(found.items()):
        print(key, len(data))
    for arg in args:
        key, expected_file = arg.split("=", 1)
        with open(expected_file, "rb") as f:
            expected = f.read()
        if key not in found:
            problems.append("missing " + key)
        elif found[key] != expected:
            problems.append("%s differs (%d bytes, expected %d)" % (key, len(found[key]), len(expected)))
    if original:
        old = pefile.PE(original)
        new_sections = {s.Name: s for s in pe.sections}
        for s in old.sections:
            if s.Name.rstrip(b"\0") in (b".rsrc", b".reloc"):
                continue
            n = new_sections.get(s.Name)
            # Discardable sections (debug information) may move behind the resources; their
            # contents must stay, everything else must stay where it was.
            movable = s.Characteristics & 0x02000000
            if n is None or n.get_data() != s.get_data() or (not movable and n.VirtualAddress != s.VirtualAddress):
                problems.append("section %r changed" % s.Name)
        old_symbols, new_symbols = old.FILE_HEADER.PointerToSymbolTable, pe.FILE_HEADER.PointerToSymbolTable
        if old_symbols and old.__data__[old_symbols:] != pe.__data__[new_symbols:]:
            problems.append("the symbol and string tables did not move intact")
        if relocations(old) != relocations(pe):
            problems.append("relocations changed")
        if not relocations(pe) and relocations(old):
            problems.append("relocations lost")
    for p in problems:
        print("PROBLEM:", p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
