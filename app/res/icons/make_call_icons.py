#!/usr/bin/env python3
"""Draws the call windows' icons: voice.ico (a handset on green) and
video.ico (a camera on blue), 16x16 and 32x32, 32-bit with alpha.
Run from this folder: python3 make_call_icons.py"""
import math
import struct


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def in_circle(x, y):  # unit square coordinates, 0..1
    return math.hypot(x - 0.5, y - 0.5) <= 0.48


def handset(x, y):
    # A handset on its side: the handle bows towards the bottom left, the
    # ear and mouth pieces at its ends turn in towards its centre.
    cx, cy, r = 0.68, 0.32, 0.40
    d = math.hypot(x - cx, y - cy)
    angle = math.degrees(math.atan2(y - cy, x - cx))
    if 95 <= angle <= 175 and abs(d - r) < 0.055:
        return True
    for a in (176, 94):
        ux, uy = math.cos(math.radians(a)), math.sin(math.radians(a))
        if seg_dist(x, y, cx + ux * (r + 0.02), cy + uy * (r + 0.02), cx + ux * 0.25, cy + uy * 0.25) < 0.075:
            return True
    return False


def camera(x, y):
    if 0.20 <= x <= 0.60 and 0.33 <= y <= 0.67:  # the body
        return True
    # The lens hood: a triangle opening to the right.
    return 0.58 <= x <= 0.82 and abs(y - 0.5) <= 0.08 + (x - 0.58) * 0.55


def render(size, face, figure):
    n = 4  # samples per pixel side
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            bg = fg = 0
            for sy in range(n):
                for sx in range(n):
                    x = (px + (sx + 0.5) / n) / size
                    y = (py + (sy + 0.5) / n) / size
                    if in_circle(x, y):
                        if figure(x, y):
                            fg += 1
                        else:
                            bg += 1
            total = n * n
            a = (bg + fg) / total
            if a == 0:
                row.append((0, 0, 0, 0))
                continue
            w = fg / (bg + fg)
            r, g, b = (round(face[i] * (1 - w) + 255 * w) for i in range(3))
            row.append((r, g, b, round(a * 255)))
        rows.append(row)
    return rows


def dib(rows):
    size = len(rows)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b''.join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    mask_row = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_row)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + pixels + bytes(mask)


def write_ico(path, face, figure):
    images = [dib(render(s, face, figure)) for s in (16, 32)]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for s, data in zip((16, 32), images):
        out += struct.pack('<BBBBHHII', s, s, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(path, 'wb') as f:
        f.write(out + b''.join(images))


if __name__ == '__main__':
    write_ico('voice.ico', (46, 158, 68), handset)
    write_ico('video.ico', (40, 104, 190), camera)
