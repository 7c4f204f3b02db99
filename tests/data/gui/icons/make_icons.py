#!/usr/bin/env python3
"""Makes the command-icon fixtures: a 16 x 16 picture with alpha and one with
only full and no coverage, written as PNG and turned into .ico files by
ImageMagick (one with an alpha channel, one with an AND mask only), and the
reference of what the icon paints over white in its normal and disabled
states, computed here from the same pixels.

Run from this folder: python3 make_icons.py
"""
import struct
import subprocess
import zlib

N = 16


def pixels(mask_only):
    out = []
    for y in range(N):
        for x in range(N):
            r, g, b = min(255, x * 17), min(255, y * 17), 128
            if mask_only:
                # Few colours, so that the palette file keeps them exactly.
                r, g = (x // 2) * 34, (y // 2) * 34
                a = 0 if (x + y) % 5 == 0 else 255
            else:
                a = (255, 200, 128, 0)[((x // 4) + (y // 4)) % 4]
                if a == 0:
                    r = g = b = 0  # clear pixels carry no colour, as icon files store them
            out.append((r, g, b, a))
    return out


def write_png(path, px):
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in px[y * N:(y + 1) * N]) for y in range(N))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", N, N, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw)))
        f.write(chunk(b"IEND", b""))


def over_white(r, g, b, a):
    # What a premultiplied alpha blend over white gives, per channel.
    return tuple((c * a + 255 * (255 - a)) // 255 for c in (r, g, b))


def disabled(r, g, b, a):
    # Monochrome (the library's weights; a grey tint keeps the grey level)
    # with the alpha halved.
    grey = min(255, int(0.3 * b + 0.5 * g + 0.2 * r))
    return grey, grey, grey, int(a * 0.5)


def write_reference(path, px):
    with open(path, "wb") as f:
        for p in px:
            f.write(bytes(over_white(*p)))
        for p in px:
            f.write(bytes(over_white(*disabled(*p))))


for name, mask_only in (("alpha", False), ("mask", True)):
    px = pixels(mask_only)
    write_png(name + ".png", px)
    args = ["convert", name + ".png"]
    if mask_only:
        # No alpha channel in the file: 8-bit palette colour and the AND mask.
        args += ["-define", "icon:format=bmp", "-type", "PaletteAlpha"]
    args.append(name + ".ico")
    subprocess.run(args, check=True)
    write_reference(name + ".ref", px)


def write_cursor(path, size=16):
    """A plain red cursor (hot spot 0, 0): what ImageMagick cannot write."""
    import struct
    bih = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    xor = bytes((0, 0, 255, 255)) * (size * size)
    and_mask = bytes(4 * size)  # rows of 16 bits padded to 32
    image = bih + xor + and_mask
    header = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, 0, 0, len(image), 6 + 16)
    with open(path, "wb") as f:
        f.write(header + entry + image)


write_cursor("red.cur")
