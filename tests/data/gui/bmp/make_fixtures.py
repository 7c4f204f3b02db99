#!/usr/bin/env python3
"""Makes the BMP fixtures of the image tests and what ImageMagick reads from
them. Run from anywhere; writes beside this script.

- im_*.bmp: written by ImageMagick (`convert`, BMP3: prefix for 40-byte info
  headers; BMP: for its long-header form) from one deterministic picture.
- hand_*.bmp: streams ImageMagick does not write (RLE4, 16-bit 5-5-5 and
  5-6-5 bit fields, top-down rows), built here byte by byte.
- <name>.rgba: what ImageMagick's own reader makes of each file (rows top to
  bottom, red, green, blue, alpha), the oracle the tests compare with.
"""
import os
import struct
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))


def path(name):
    return os.path.join(HERE, name)


def source_picture(w, h, alpha=False):
    """A picture with flat areas (so RLE has runs) and gradients."""
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            if x < w // 3:
                r, g, b = 200, 40, 40
            elif y < h // 2:
                r, g, b = (x * 37) % 256, (y * 53) % 256, ((x + y) * 29) % 256
            else:
                r, g, b = 30, 90, 220
            a = 255 if not alpha else (0 if x == w - 1 else (x * 255) // (w - 1))
            row.append((r, g, b, a))
        rows.append(row)
    return rows


def write_pam(name, rows, alpha):
    h, w = len(rows), len(rows[0])
    depth = 4 if alpha else 3
    tupl = "RGB_ALPHA" if alpha else "RGB"
    with open(path(name), "wb") as f:
        f.write(f"P7\nWIDTH {w}\nHEIGHT {h}\nDEPTH {depth}\nMAXVAL 255\nTUPLTYPE {tupl}\nENDHDR\n".encode())
        for row in rows:
            for p in row:
                f.write(bytes(p[:depth]))


def convert(*args):
    subprocess.run(["convert", *args], check=True)


def bmp_file(info, extra, pixels):
    off = 14 + len(info) + len(extra)
    return b"BM" + struct.pack("<IHHI", off + len(pixels), 0, 0, off) + info + extra + pixels


def info_header(w, h, bpp, compression, size_image=0, clr_used=0):
    return struct.pack("<IiiHHIIiiII", 40, w, h, 1, bpp, compression, size_image, 2835, 2835, clr_used, 0)


def hand_rle4():
    # 7 x 3, 16-colour palette of distinct greys-and-hues.
    palette = b"".join(struct.pack("<BBBB", (i * 16) % 256, (i * 40) % 256, 255 - i * 15, 0) for i in range(16))
    codes = bytes([
        # bottom row: a run of 3 from 0x12 (1 2 1), a literal of 4 (3 4 5 6)
        3, 0x12, 0, 4, 0x34, 0x56, 0, 0,
        # middle row: one pixel A, then a literal of 5 starting at the odd
        # column 1 (B C D E F, 3 bytes and a pad byte), then a run of 1 (7)
        1, 0xA0, 0, 5, 0xBC, 0xDE, 0xF0, 0, 1, 0x70, 0, 0,
        # top row: a run of 2 from 0x00, a run of 3 from 0x89 (8 9 8), end
        # (ImageMagick refuses the delta code in RLE4, so the gap is a run)
        2, 0x00, 3, 0x89, 0, 0, 0, 1,
    ])
    info = info_header(7, 3, 4, 2, size_image=len(codes), clr_used=16)
    return bmp_file(info, palette, codes)


def hand_16(masks, compression):
    # 3 x 2: words chosen to exercise every channel bit of either layout.
    words = [[0xF800, 0x07E0, 0x001F], [0x7C00, 0x03E0, 0xFFFF]]
    rows = b""
    for row in reversed(words):  # bottom-up
        rows += b"".join(struct.pack("<H", w) for w in row) + b"\0\0"
    extra = struct.pack("<III", *masks) if compression == 3 else b""
    return bmp_file(info_header(3, 2, 16, compression), extra, rows)


def hand_topdown24():
    # 2 x 3 with a negative height: the first row in the file is the top.
    pixels = [[(255, 0, 0), (0, 255, 0)], [(0, 0, 255), (255, 255, 0)], [(10, 20, 30), (40, 50, 60)]]
    rows = b""
    for row in pixels:
        rows += b"".join(bytes((b, g, r)) for r, g, b in row) + b"\0\0"
    return bmp_file(info_header(2, -3, 24, 0), b"", rows)


def main():
    pic = source_picture(13, 7)
    write_pam("src_rgb.pam", pic, False)
    write_pam("src_rgba.pam", source_picture(13, 7, alpha=True), True)
    src, srca = path("src_rgb.pam"), path("src_rgba.pam")
    convert(src, "BMP3:" + path("im_rgb24.bmp"))
    convert(src, "-colors", "60", "-type", "Palette", "-compress", "None", "BMP3:" + path("im_pal8.bmp"))
    convert(src, "-colors", "60", "-type", "Palette", "-compress", "RLE", "BMP3:" + path("im_rle8.bmp"))
    convert(src, "-colors", "12", "-type", "Palette", "-compress", "None", "BMP3:" + path("im_pal4.bmp"))
    convert(src, "-monochrome", "BMP3:" + path("im_mono1.bmp"))
    convert(srca, "-define", "bmp3:alpha=true", "BMP3:" + path("im_rgba32.bmp"))
    convert(srca, "BMP:" + path("im_rgba32_v5.bmp"))
    files = {
        "hand_rle4.bmp": hand_rle4(),
        "hand_565.bmp": hand_16((0xF800, 0x07E0, 0x001F), 3),
        "hand_555.bmp": hand_16((0, 0, 0), 0),
        "hand_555_bitfields.bmp": hand_16((0x7C00, 0x03E0, 0x001F), 3),
        "hand_topdown24.bmp": hand_topdown24(),
    }
    for name, data in files.items():
        with open(path(name), "wb") as f:
            f.write(data)
    for name in sorted(os.listdir(HERE)):
        if name.endswith(".bmp"):
            convert(path(name), "-depth", "8", "rgba:" + path(name[:-4] + ".rgba"))
    for name in ("src_rgb.pam", "src_rgba.pam"):
        os.remove(path(name))


if __name__ == "__main__":
    main()
