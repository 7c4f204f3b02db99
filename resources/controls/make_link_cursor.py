#!/usr/bin/env python3
"""Writes link_hand.cur, the hyperlink button's cursor (resource 30264): a
32 x 32 monochrome pointing hand, its hot spot on the finger's tip.

'#' is black, 'o' white, anything else transparent. Run from this folder:
python3 make_link_cursor.py
"""
import struct

ART = [
    "     ##",
    "    #oo#",
    "    #oo#",
    "    #oo#",
    "    #oo#",
    "    #oo###",
    "    #oo#oo###",
    "    #oo#oo#oo##",
    "    #oo#oo#oo#o#",
    " ## #oo#oo#oo#oo#",
    "#oo##oooooooo#oo#",
    "#ooo#ooooooooooo#",
    " #oo#ooooooooooo#",
    "  #ooooooooooooo#",
    "  #ooooooooooooo#",
    "   #oooooooooooo#",
    "   #ooooooooooo#",
    "    #oooooooooo#",
    "    #oooooooooo#",
    "     #oooooooo#",
    "     #oooooooo#",
    "     ##########",
]
SIZE = 32
HOT_SPOT = (5, 0)


def rows():
    for y in range(SIZE):
        line = ART[y] if y < len(ART) else ""
        yield [line[x] if x < len(line) else " " for x in range(SIZE)]


def bits(picked):
    """Rows of 1-bit pixels, bottom row first, 4 bytes a row."""
    out = bytearray()
    for row in reversed(list(rows())):
        value = 0
        for x, c in enumerate(row):
            if picked(c):
                value |= 1 << (SIZE - 1 - x)
        out += value.to_bytes(4, "big")
    return bytes(out)


def main():
    xor = bits(lambda c: c == "o")
    mask = bits(lambda c: c not in "#o")
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 1, 0, len(xor) + len(mask), 0, 0, 2, 0)
    palette = bytes([0, 0, 0, 0, 255, 255, 255, 0])
    image = header + palette + xor + mask
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 2, 0, HOT_SPOT[0], HOT_SPOT[1], len(image), 6 + 16)
    with open("link_hand.cur", "wb") as f:
        f.write(directory + entry + image)


if __name__ == "__main__":
    main()
