#!/usr/bin/env python3
"""Write a minimal static i386 ELF program that exits with status 42.

Used to ask the kernel whether it executes 32-bit x86 code: the program
needs no compiler, no libc and no multilib, so the answer depends on the
kernel alone.
"""
import struct
import sys

CODE = bytes.fromhex('b801000000'    # mov eax, 1 (exit)
                     'bb2a000000'    # mov ebx, 42
                     'cd80')         # int 0x80
BASE = 0x08048000
EH, PH = 52, 32


def image():
    entry = BASE + EH + PH
    hdr = b'\x7fELF' + bytes([1, 1, 1, 0]) + bytes(8)
    hdr += struct.pack('<HHIIIIIHHHHHH', 2, 3, 1, entry, EH, 0, 0, EH, PH, 1, 0, 0, 0)
    size = EH + PH + len(CODE)
    ph = struct.pack('<IIIIIIII', 1, 0, BASE, BASE, size, size, 5, 0x1000)
    return hdr + ph + CODE


if __name__ == '__main__':
    with open(sys.argv[1], 'wb') as f:
        f.write(image())
