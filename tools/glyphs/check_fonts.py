#!/usr/bin/python3
# Fails the build when a font lacks a character of the game's texts: a text with it would
# draw a box where the character should be.
#   check_fonts.py CHARACTERS FONT...    (CHARACTERS: one "U+XXXX" a line)
import sys

from fontTools.ttLib import TTFont


def main(argv):
    if len(argv) < 3:
        print("usage: check_fonts.py CHARACTERS FONT...", file=sys.stderr)
        return 2
    with open(argv[1], encoding="ascii") as f:
        wanted = [int(line.strip()[2:], 16) for line in f if line.strip()]
    failed = False
    for font in argv[2:]:
        cmap = TTFont(font).getBestCmap()
        missing = [c for c in wanted if c not in cmap]
        if missing:
            failed = True
            shown = " ".join("U+%04X (%s)" % (c, chr(c)) for c in missing)
            print("%s lacks characters the game's texts use: %s" % (font, shown), file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
