#!/usr/bin/env python3
"""Writes one face of the program's font from Debian's Noto Sans CJK SC collection.

Qt writes a printed PDF's text map glyph by glyph, each glyph under the lowest code point the font maps to it.
Noto draws the CJK radicals and a few other code points with the glyphs of common characters, so "方" printed
came back from the PDF as the radical "⽅" (U+2F45). Here every glyph keeps one code point, the one a user types;
the others leave the character map (the system's fonts still draw them). Glyphs, metrics and layout tables are
those of the source face. The face is renamed, as the font's licence asks of a modified version.

    programfont.py SOURCE.ttc OUTPUT.otf
"""

import argparse
import collections
import os
import sys

from fontTools.ttLib import TTCollection

SOURCE_FAMILY = "Noto Sans CJK SC"
FAMILY = "Qingsui Sans"
POSTSCRIPT_FAMILY = "QingsuiSans"


def preference(cp):
    """Of the code points that share a glyph, the lowest rank stays (then the lowest code point)."""
    if 0x4E00 <= cp <= 0x9FFF:
        return 0  # CJK Unified Ideographs: what is typed
    if 0x3400 <= cp <= 0x4DBF:
        return 1  # Extension A
    if 0xF900 <= cp <= 0xFAFF or 0x2F800 <= cp <= 0x2FA1F:
        return 3  # compatibility ideographs: their own unified ideograph is the one typed
    if 0x20000 <= cp <= 0x3FFFF:
        return 2  # Extensions B and on
    if 0x2E80 <= cp <= 0x2FDF or 0x31C0 <= cp <= 0x31EF:
        return 9  # radicals and strokes: never typed for the character they look like
    # Signs: ASCII, Latin-1 and the full-width forms a Chinese input method types (～ ／), the en dash over the
    # figure dash; then CJK punctuation (the ideographic space over the em space) and Hangul jamo over their
    # half-width forms.
    if cp <= 0xFF or 0xFF01 <= cp <= 0xFF60 or cp == 0x2013:
        return 4
    if 0x3000 <= cp <= 0x303F or 0x1100 <= cp <= 0x11FF or 0x3130 <= cp <= 0x318F:
        return 5
    return 6


def shared_code_points(cmap):
    """The code points to remove so that each glyph keeps one: all but the preferred one of each glyph."""
    by_glyph = collections.defaultdict(list)
    for cp, glyph in cmap.items():
        by_glyph[glyph].append(cp)
    removed = set()
    for cps in by_glyph.values():
        if len(cps) > 1:
            cps.sort(key=lambda cp: (preference(cp), cp))
            removed.update(cps[1:])
    return removed


def find_face(collection):
    for font in collection.fonts:
        if font["name"].getDebugName(1) == SOURCE_FAMILY:
            return font
    sys.exit(f"programfont: no {SOURCE_FAMILY} face in the collection")


def rename(font):
    style = font["name"].getDebugName(2)  # Regular, Bold
    version = font["head"].fontRevision
    postscript = f"{POSTSCRIPT_FAMILY}-{style}"
    names = font["name"]
    for record in names.names:
        text = record.toUnicode()
        if record.nameID in (1, 16):
            record.string = FAMILY
        elif record.nameID in (4, 18):
            record.string = f"{FAMILY} {style}" if style != "Regular" else FAMILY
        elif record.nameID == 3:
            record.string = f"{text.split(';')[0]};QST;{postscript}"
        elif record.nameID == 6:
            record.string = postscript
        elif record.nameID == 10:
            record.string = (f"{FAMILY} is a modified version of {SOURCE_FAMILY} {version:.3f}: renamed, and every "
                             f"glyph reached from one code point only. {text}")
    # The CFF's own names, shared by the collection's faces, say JP: the face gets its own.
    cff = font["CFF "].cff
    old = cff.fontNames[0]
    cff.fontNames[0] = postscript
    top = cff.topDictIndex[0]
    top.FullName = f"{FAMILY} {style}"
    top.FamilyName = FAMILY
    for fd in getattr(top, "FDArray", []):
        if hasattr(fd, "FontName"):
            fd.FontName = fd.FontName.replace(old, postscript)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("source", help="Noto Sans CJK collection (.ttc) of one weight")
    parser.add_argument("output", help="the face to write (.otf)")
    args = parser.parse_args()

    # Bounding boxes and time stamp as the source has them: the CFF is not redrawn, and the file is the same on
    # every build.
    collection = TTCollection(args.source, lazy=True, recalcBBoxes=False, recalcTimestamp=False)
    font = find_face(collection)
    removed = shared_code_points(font.getBestCmap())
    for table in font["cmap"].tables:
        if table.format == 14:
            # Variation sequences of a removed base character would still reach its glyph.
            for selector, entries in table.uvsDict.items():
                table.uvsDict[selector] = [e for e in entries if e[0] not in removed]
        elif table.platformID in (0, 3):
            for cp in removed:
                table.cmap.pop(cp, None)
    rename(font)
    # Under its own name only when whole: an interrupted build leaves no face that looks made.
    part = args.output + ".part"
    font.save(part)
    os.replace(part, args.output)


if __name__ == "__main__":
    main()
