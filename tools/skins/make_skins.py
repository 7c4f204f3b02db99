#!/usr/bin/env python3
"""Draws the Office 2007 skin bitmaps of the GUI library.

Each skin is drawn at its exact size, depth and cell layout (vertical strips
of equal cells, cell N = state N) in one silver-blue style built from the R1
look's own colours; pixels of RGB(255, 0, 255) are the key colour that the
program makes transparent in the keyed skins; the dock markers (30343-30399)
are keyed with pure green, RGB(0, 255, 0), instead. The output is the resource
section the program loads: one BMP per id and skins.rc naming them.

    tools/skins/make_skins.py [OUTPUT_DIR]   (default: resources/skins)

Standard library only: BMP is written by hand (bottom-up rows, 24-bit rows
padded to 4 bytes, 32-bit BGRA with a BITMAPINFOHEADER).
"""
import os
import struct
import sys

KEY = (255, 0, 255)
GREEN_KEY = (0, 255, 0)

# Colours of the R1 look (its GetColor values and fixed colours).
WHITE = (255, 255, 255)
FACE = (239, 239, 239)          # 3015-3017
LIGHT = (242, 242, 242)         # 3018, 3020
MID = (186, 186, 186)           # 3019
BLUE_LIGHT = (211, 228, 250)    # 1001
BLUE = (156, 193, 234)          # the look's shadow base
BLUE_DARK = (40, 131, 232)      # 2003
SLATE = (83, 96, 125)           # 3005, 2004, 2007
SLATE_LIGHT = (139, 161, 202)   # 3004, 3034
GREY_FRAME = (130, 135, 146)    # 3003, 3011
SEPARATOR = (177, 187, 198)     # 2010, 2011
HOT_LIGHT = (255, 247, 206)     # 3021
HOT = (255, 219, 115)           # 3022
PRESSED = (255, 150, 57)        # 3023
PRESSED_LIGHT = (255, 186, 90)  # 3024
CAPTION_TEXT = (0x45, 0x45, 0x45)
DISABLED = (0xA3, 0xA3, 0xA3)


class Image:
    def __init__(self, width, height, fill=(0, 0, 0), alpha=255):
        self.width, self.height = width, height
        self.px = [[(fill[0], fill[1], fill[2], alpha) for _ in range(width)] for _ in range(height)]

    def set(self, x, y, rgb, alpha=255):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.px[y][x] = (rgb[0], rgb[1], rgb[2], alpha)

    def rect(self, x0, y0, x1, y1, rgb, alpha=255):
        for y in range(max(y0, 0), min(y1, self.height)):
            for x in range(max(x0, 0), min(x1, self.width)):
                self.px[y][x] = (rgb[0], rgb[1], rgb[2], alpha)

    def vgradient(self, x0, y0, x1, y1, top, bottom, alpha=255):
        n = max(y1 - y0 - 1, 1)
        for y in range(y0, y1):
            self.rect(x0, y, x1, y + 1, mix(top, bottom, (y - y0) / n), alpha)

    def hgradient(self, x0, y0, x1, y1, left, right, alpha=255):
        n = max(x1 - x0 - 1, 1)
        for x in range(x0, x1):
            self.rect(x, y0, x + 1, y1, mix(left, right, (x - x0) / n), alpha)

    def frame(self, x0, y0, x1, y1, rgb, alpha=255):
        self.rect(x0, y0, x1, y0 + 1, rgb, alpha)
        self.rect(x0, y1 - 1, x1, y1, rgb, alpha)
        self.rect(x0, y0, x0 + 1, y1, rgb, alpha)
        self.rect(x1 - 1, y0, x1, y1, rgb, alpha)

    def round_corners(self, x0, y0, x1, y1, rgb, alpha=255, radius=2, radius_bottom=None):
        """Paints the corner pixels outside a rounded rectangle (key or clear);
        the bottom corners may have a radius of their own."""
        for (r, top) in ((radius, True), (radius if radius_bottom is None else radius_bottom, False)):
            for i in range(r):
                for j in range(r - i):
                    y = y0 + i if top else y1 - 1 - i
                    for x in (x0 + j, x1 - 1 - j):
                        self.set(x, y, rgb, alpha)

    def blit_mask(self, ox, oy, rows, rgb, alpha=255):
        for y, row in enumerate(rows):
            for x, ch in enumerate(row):
                if ch == '#':
                    self.set(ox + x, oy + y, rgb, alpha)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def write_bmp(path, image, bits):
    w, h = image.width, image.height
    row_bytes = (w * (bits // 8) + 3) & ~3
    data = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray()
        for (r, g, b, a) in image.px[y]:
            row += bytes((b, g, r)) if bits == 24 else bytes((b, g, r, a))
        row += b'\0' * (row_bytes - len(row))
        data += row
    header = struct.pack('<IiiHHIIiiII', 40, w, h, 1, bits, 0, len(data), 2835, 2835, 0, 0)
    file_header = struct.pack('<2sIHHI', b'BM', 14 + 40 + len(data), 0, 0, 14 + 40)
    with open(path, 'wb') as f:
        f.write(file_header + header + data)


# Pictures ---------------------------------------------------------------------

def nc_frame(w, h, active):
    """Window frame: 3-pixel sides, 2-pixel bottom, a 30-pixel caption band
    (4 + 26) with rounded corners keyed out. Each corner stays inside its
    corner part (4 rows at the top, 2 at the bottom): a keyed pixel in a side
    part would be stretched down the whole side."""
    img = Image(w, h, FACE)
    top, bottom = (BLUE_LIGHT, BLUE) if active else (LIGHT, (214, 219, 226))
    img.vgradient(0, 0, w, 30, top, bottom)
    img.rect(0, 30, w, h, top if active else LIGHT)
    img.rect(3, 30, w - 3, h - 2, FACE)
    img.frame(0, 0, w, h, SLATE if active else MID)
    img.frame(1, 1, w - 1, h - 1, WHITE)
    img.round_corners(0, 0, w, h, KEY, radius=3, radius_bottom=2)
    return img


def caption_button_back(w, h, hot):
    img = Image(w, h, KEY)
    a, b = (HOT_LIGHT, HOT) if hot else (PRESSED_LIGHT, PRESSED)
    img.vgradient(1, 1, w - 1, h - 1, a, b)
    img.frame(0, 0, w, h, (194, 169, 102) if hot else (139, 118, 84))
    img.round_corners(0, 0, w, h, KEY, radius=2)
    return img


CAPTION_GLYPHS = {
    'minimize': ['', '', '', '', '', '', '', '', '', '', '', '', '', '    #########', '    #########', ''],
    'maximize': ['', '', '', '', '', '    ##########', '    ##########', '    #        #', '    #        #',
                 '    #        #', '    #        #', '    #        #', '    ##########', ''],
    'restore': ['', '', '', '', '', '       ########', '       ########', '       #      #', '    ########  #',
                '    ########  #', '    #      ####', '    #      #', '    #      #', '    ########', ''],
    'close': ['', '', '', '', '', '    ##     ##', '     ##   ##', '      ## ##', '       ###', '      ## ##',
              '     ##   ##', '    ##     ##', ''],
}


def caption_glyph_strip(name):
    """Four 21 x 21 cells: normal, hover, pressed, disabled; alpha outside
    the symbol is 0."""
    img = Image(21, 84, (0, 0, 0), alpha=0)
    colours = [CAPTION_TEXT, SLATE, (0, 0, 0), DISABLED]
    for cell, rgb in enumerate(colours):
        img.blit_mask(2, cell * 21 + 1, CAPTION_GLYPHS[name], rgb)
    return img


def cells(width, cell_height, count, painter, fill=(0, 0, 0), alpha=0):
    img = Image(width, cell_height * count, fill, alpha)
    for i in range(count):
        painter(img, 0, i * cell_height, width, (i + 1) * cell_height, i)
    return img


STATE_COLOURS = [(WHITE, FACE, MID), (HOT_LIGHT, HOT, (194, 169, 102)), (PRESSED_LIGHT, PRESSED, (139, 118, 84)),
                 (LIGHT, LIGHT, DISABLED)]


def button_cell(img, x0, y0, x1, y1, state):
    a, b, edge = STATE_COLOURS[state % 4]
    img.vgradient(x0 + 1, y0 + 1, x1 - 1, y1 - 1, a, b)
    img.frame(x0, y0, x1, y1, edge)
    img.round_corners(x0, y0, x1, y1, (0, 0, 0), alpha=0, radius=2)


def check_cell(img, x0, y0, x1, y1, state):
    """13 x 13 check boxes: 12 cells (unchecked, checked, indeterminate) x
    (normal, hot, pressed, disabled)."""
    kind, look = divmod(state, 4)
    a, b, edge = STATE_COLOURS[look]
    img.rect(x0, y0, x1, y1, WHITE)
    img.frame(x0, y0, x1, y1, SLATE_LIGHT if look != 3 else DISABLED)
    img.vgradient(x0 + 2, y0 + 2, x1 - 2, y1 - 2, a, b)
    mark = SLATE if look != 3 else DISABLED
    if kind == 1:
        img.blit_mask(x0 + 3, y0 + 3, ['      #', '     ##', '#   ##', '## ##', ' ###', '  #'], mark)
    elif kind == 2:
        img.rect(x0 + 4, y0 + 4, x1 - 4, y1 - 4, mark)


def radio_cell(img, x0, y0, x1, y1, state):
    """13 x 13 radio buttons: 8 cells (off, on) x (normal, hot, pressed, disabled)."""
    kind, look = divmod(state, 4)
    a, b, _ = STATE_COLOURS[look]
    ring = ['    #####', '  ##     ##', ' #         #', ' #         #', '#           #', '#           #',
            '#           #', '#           #', '#           #', ' #         #', ' #         #', '  ##     ##',
            '    #####']
    for y, row in enumerate(ring):
        inside = [i for i, ch in enumerate(row) if ch == '#']
        if len(inside) >= 2:
            img.hgradient(x0 + inside[0] + 1, y0 + y, x0 + inside[-1], y0 + y + 1, a, b, 255)
    img.blit_mask(x0, y0, ring, SLATE_LIGHT if look != 3 else DISABLED)
    if kind == 1:
        img.rect(x0 + 4, y0 + 4, x1 - 4, y1 - 4, SLATE if look != 3 else DISABLED)
        img.round_corners(x0 + 4, y0 + 4, x1 - 4, y1 - 4, a, radius=1)


def arrow(img, x0, y0, w, h, down, rgb):
    for row in range(h):
        half = row if down is False else h - 1 - row
        cx = w // 2
        img.rect(x0 + cx - half, y0 + row, x0 + cx + half + 1, y0 + row + 1, rgb)


def combo_cell(img, x0, y0, x1, y1, state):
    """15 x 19 drop-down buttons: normal, hot, pushed, disabled, each with its arrow."""
    a, b, edge = [(FACE, LIGHT, SEPARATOR), (HOT_LIGHT, HOT, (194, 169, 102)), (PRESSED_LIGHT, PRESSED, (139, 118, 84)),
                  (LIGHT, LIGHT, DISABLED)][state]
    img.vgradient(x0, y0, x1, y1, a, b)
    img.frame(x0, y0, x1, y1, edge)
    arrow(img, x0 + 4, y0 + 8, 7, 4, True, SLATE if state != 3 else DISABLED)


def scroll_strip_cell(img, x0, y0, x1, y1, state):
    """17 x 17: a plain gradient, a light framed square, a blue framed
    square, a sunken framed square."""
    if state == 0:
        img.vgradient(x0, y0, x1, y1, WHITE, FACE)
        return
    a, b, edge = [None, (WHITE, FACE, SEPARATOR), (BLUE_LIGHT, BLUE, SLATE_LIGHT), (BLUE, BLUE_LIGHT, SLATE)][state]
    img.vgradient(x0 + 1, y0 + 1, x1 - 1, y1 - 1, a, b)
    img.frame(x0, y0, x1, y1, edge)
    img.round_corners(x0, y0, x1, y1, (0, 0, 0), alpha=0, radius=2)


def grip(upright):
    w, h = (8, 7) if upright else (7, 8)
    img = Image(w, h, (0, 0, 0), alpha=0)
    for i in range(4):
        p = i * 2
        if upright:
            img.rect(p, 0, p + 1, h - 1, WHITE)
            img.rect(p + 1, 1, p + 2, h, GREY_FRAME)
        else:
            img.rect(0, p, w - 1, p + 1, WHITE)
            img.rect(1, p + 1, w, p + 2, GREY_FRAME)
    return img


def arrow_image(down, dark):
    img = Image(7, 4, (0, 0, 0), alpha=0)
    arrow(img, 0, 0, 7, 4, down, SLATE if dark else MID)
    return img


def track(top, bottom):
    img = Image(16, 32)
    img.hgradient(1, 0, 15, 32, top, bottom)
    img.rect(0, 0, 1, 32, SEPARATOR)
    img.rect(15, 0, 16, 32, SEPARATOR)
    return img


def gradient_box(w, h, top, bottom, edge=None, alpha_corners=False):
    img = Image(w, h)
    img.vgradient(0, 0, w, h, top, bottom)
    if edge is not None:
        img.frame(0, 0, w, h, edge)
    if alpha_corners:
        img.round_corners(0, 0, w, h, (0, 0, 0), alpha=0, radius=2)
    return img


def expand_strip(width):
    """Six 22-pixel frames of the toolbar expand button (normal, hot,
    pressed, and the same three with the chevron); 22 or 9 pixels wide."""
    def paint(img, x0, y0, x1, y1, state):
        button_cell(img, x0, y0, x1, y1, state % 3)
        if width > 9:
            img.blit_mask(x0 + 7, y0 + 13, ['#####', ' ###', '  #'], SLATE)
        if state >= 3:
            img.blit_mask(x0 + (2 if width <= 9 else 7), y0 + 4, ['# #', ' # #', '# #'], SLATE)
    return cells(width, 22, 6, paint)


# Dock markers: drawn pointing up (or as a whole cross), then turned. ------------

def turned(img, direction):
    """The up-pointing picture for 'top', 'bottom', 'left' or 'right'."""
    if direction == 'top':
        return img
    w, h = img.width, img.height
    out = Image(h, w) if direction in ('left', 'right') else Image(w, h)
    for y in range(h):
        for x in range(w):
            if direction == 'bottom':
                out.px[h - 1 - y][x] = img.px[y][x]
            elif direction == 'left':
                out.px[x][y] = img.px[y][x]
            else:
                out.px[x][h - 1 - y] = img.px[y][x]
    return out


def up_triangle(img, cx, top, rows, rgb):
    for i in range(rows):
        img.rect(cx - i, top + i, cx + i + 1, top + i + 1, rgb)


def plain_arrow(direction):
    """43 x 30: a light rounded box with a blue arrow and a stem."""
    img = Image(43, 30, GREEN_KEY)
    img.vgradient(1, 1, 42, 29, WHITE, BLUE_LIGHT)
    img.frame(0, 0, 43, 30, SLATE_LIGHT)
    img.round_corners(0, 0, 43, 30, GREEN_KEY, radius=3)
    up_triangle(img, 21, 6, 9, BLUE_DARK)
    img.rect(18, 15, 25, 24, BLUE_DARK)
    return turned(img, direction)


def framed_arrow(direction):
    """23 x 26: a blue button with a white arrow."""
    img = Image(23, 26, GREEN_KEY)
    img.vgradient(1, 1, 22, 25, BLUE, BLUE_DARK)
    img.frame(0, 0, 23, 26, SLATE)
    img.round_corners(0, 0, 23, 26, GREEN_KEY, radius=2)
    up_triangle(img, 11, 6, 7, WHITE)
    img.rect(9, 13, 14, 20, WHITE)
    return turned(img, direction)


def arrow_frame(direction):
    """29 x 31: the grey frame round an outer arrow of the framed markers."""
    img = Image(29, 31, GREEN_KEY)
    img.vgradient(1, 1, 28, 30, FACE, MID)
    img.frame(0, 0, 29, 31, GREY_FRAME)
    img.round_corners(0, 0, 29, 31, GREEN_KEY, radius=3)
    return turned(img, direction)


def marker_cross(size, arm, depth, framed):
    """The centre marker: a cross of four arms round a square, each arm with
    an arrow, the square showing a tabbed page; green outside the cross."""
    img = Image(size, size, GREEN_KEY)
    a0, a1 = arm, size - arm
    face, edge = (FACE, GREY_FRAME) if framed else (WHITE, SLATE_LIGHT)
    img.rect(a0, 0, a1, size, face)
    img.rect(0, a0, size, a1, face)
    img.rect(depth, depth, size - depth, size - depth, face)
    # The outline of the cross.
    for (x0, y0, x1, y1) in ((a0, 0, a1, 1), (a0, size - 1, a1, size), (0, a0, 1, a1), (size - 1, a0, size, a1),
                             (a0, 0, a0 + 1, depth), (a1 - 1, 0, a1, depth), (a0, size - depth, a0 + 1, size),
                             (a1 - 1, size - depth, a1, size), (0, a0, depth, a0 + 1), (0, a1 - 1, depth, a1),
                             (size - depth, a0, size, a0 + 1), (size - depth, a1 - 1, size, a1),
                             (depth, depth, a0 + 1, depth + 1), (a1 - 1, depth, size - depth, depth + 1),
                             (depth, size - depth - 1, a0 + 1, size - depth), (a1 - 1, size - depth - 1, size - depth,
                                                                                size - depth),
                             (depth, depth, depth + 1, a0 + 1), (depth, a1 - 1, depth + 1, size - depth),
                             (size - depth - 1, depth, size - depth, a0 + 1),
                             (size - depth - 1, a1 - 1, size - depth, size - depth)):
        img.rect(x0, y0, x1, y1, edge)
    mid = size // 2
    arrow_rgb = BLUE_DARK
    for i in range(6):  # up, down, left, right
        img.rect(mid - i, 5 + i, mid + i + 1, 6 + i, arrow_rgb)
        img.rect(mid - i, size - 6 - i, mid + i + 1, size - 5 - i, arrow_rgb)
        img.rect(5 + i, mid - i, 6 + i, mid + i + 1, arrow_rgb)
        img.rect(size - 6 - i, mid - i, size - 5 - i, mid + i + 1, arrow_rgb)
    # The page in the middle: a title band over a white body.
    p0, p1 = depth + 6, size - depth - 6
    img.rect(p0, p0, p1, p1, WHITE)
    img.frame(p0, p0, p1, p1, SLATE)
    img.rect(p0 + 1, p0 + 1, p1 - 1, p0 + 5, BLUE)
    return img


# The table: id, member, role, size, depth, cells, keyed -----------------------------

SKINS = [
    (29002, 'm_bmpNcFrameActive', 'frame of an active window', 461, 40, 24, '1', True,
     lambda: nc_frame(461, 40, True)),
    (29005, 'm_bmpNcFrameInactive', 'frame of an inactive window', 461, 40, 24, '1', True,
     lambda: nc_frame(461, 40, False)),
    (29008, 'm_bmpNcGlyphMinimize', 'minimize glyphs', 21, 84, 32, '4 x 21x21', False,
     lambda: caption_glyph_strip('minimize')),
    (29011, 'm_bmpNcGlyphMaximize', 'maximize glyphs', 21, 84, 32, '4 x 21x21', False,
     lambda: caption_glyph_strip('maximize')),
    (29014, 'm_bmpNcGlyphClose', 'close glyphs', 21, 84, 32, '4 x 21x21', False, lambda: caption_glyph_strip('close')),
    (29017, 'm_bmpNcGlyphRestore', 'restore glyphs', 21, 84, 32, '4 x 21x21', False,
     lambda: caption_glyph_strip('restore')),
    (29020, 'm_bmpNcButtonBkHover', 'hot caption button', 19, 19, 24, '1', True,
     lambda: caption_button_back(19, 19, True)),
    (29023, 'm_bmpNcButtonBkPressed', 'pressed caption button', 19, 19, 24, '1', True,
     lambda: caption_button_back(19, 19, False)),
    (29026, 'skin 29026', 'tool button, pressed', 27, 23, 24, '1', False,
     lambda: gradient_box(27, 23, PRESSED_LIGHT, PRESSED, (139, 118, 84))),
    (29029, 'skin 29029', 'tool button, hot', 27, 23, 24, '1', False,
     lambda: gradient_box(27, 23, HOT_LIGHT, HOT, (194, 169, 102))),
    (29032, 'skin 29032', 'toolbar separator', 2, 23, 24, '1', False, lambda: separator()),
    (29041, 'skin 29041', 'check boxes', 13, 156, 24, '12 x 13x13', False,
     lambda: cells(13, 13, 12, check_cell, WHITE, 255)),
    (29043, 'skin 29043', 'push button, margins (3, 3, 3, 3)', 55, 22, 32, '1', False,
     lambda: cells(55, 22, 1, button_cell)),
    (29045, 'skin 29045', 'small button, normal and hot', 16, 32, 32, '2 x 16x16', False,
     lambda: cells(16, 16, 2, button_cell)),
    (29047, 'skin 29047', 'bar button, normal and hot', 20, 40, 32, '2 x 20x20', False,
     lambda: cells(20, 20, 2, button_cell)),
    (29051, 'skin 29051', 'dialog background', 64, 64, 32, '1', False,
     lambda: gradient_box(64, 64, WHITE, FACE)),
    (29060, 'm_bmpStatusBarBk', 'status bar background, padding (0, 2, 0, 2)', 16, 22, 32, '1', False,
     lambda: status_bar_back()),
    (29061, 'm_bmpStatusBarSeparator', 'status bar separator', 2, 22, 32, '1', False,
     lambda: status_separator()),
    (29052, 'm_bmpComboDropDown', 'combo drop-down button', 15, 76, 24, '4 x 15x19', False,
     lambda: cells(15, 19, 4, combo_cell, FACE, 255)),
    (29074, 'scroll-bar grip, horizontal', 'thumb grip', 8, 7, 32, '1', False, lambda: grip(True)),
    (29075, 'scroll-bar grip, vertical', 'thumb grip', 7, 8, 32, '1', False, lambda: grip(False)),
    (29076, 'scroll-bar strip, horizontal', 'button and thumb cells', 17, 68, 32, '4 x 17x17', False,
     lambda: cells(17, 17, 4, scroll_strip_cell)),
    (29077, 'scroll-bar strip, vertical', 'button and thumb cells', 17, 68, 32, '4 x 17x17', False,
     lambda: cells(17, 17, 4, scroll_strip_cell)),
    (29078, 'scroll-bar arrow', 'grey down arrow', 7, 4, 32, '1', False, lambda: arrow_image(True, False)),
    (29079, 'scroll-bar arrow', 'dark down arrow', 7, 4, 32, '1', False, lambda: arrow_image(True, True)),
    (29080, 'scroll-bar arrow', 'grey up arrow', 7, 4, 32, '1', False, lambda: arrow_image(False, False)),
    (29081, 'scroll-bar arrow', 'dark up arrow', 7, 4, 32, '1', False, lambda: arrow_image(False, True)),
    (29082, 'scroll-bar track', 'light track (variant)', 16, 32, 24, '1', False, lambda: track(WHITE, FACE)),
    (29083, 'scroll-bar track', 'grey pressed track (variant)', 16, 32, 24, '1', False, lambda: track(MID, FACE)),
    (29084, 'scroll-bar track', 'blue-grey track', 16, 32, 24, '1', False, lambda: track(BLUE_LIGHT, BLUE)),
    (29085, 'scroll-bar track', 'dark slate pressed track', 16, 32, 24, '1', False,
     lambda: track(SLATE_LIGHT, SLATE)),
    (29086, 'skin 29086', 'radio buttons', 13, 104, 32, '8 x 13x13', False, lambda: cells(13, 13, 8, radio_cell)),
    (29088, 'expand strip A', 'toolbar expand button', 22, 132, 32, '6 x 22x22', False, lambda: expand_strip(22)),
    (29089, 'expand strip A, narrow', 'toolbar expand button end', 9, 132, 32, '6 x 9x22', False,
     lambda: expand_strip(9)),
    (29090, 'expand strip A, menu', 'menu expand button', 22, 132, 32, '6 x 22x22', False, lambda: expand_strip(22)),
    (29094, 'expand strip B', 'toolbar expand button', 22, 132, 32, '6 x 22x22', False, lambda: expand_strip(22)),
    (29095, 'expand strip B, narrow', 'toolbar expand button end', 9, 132, 32, '6 x 9x22', False,
     lambda: expand_strip(9)),
    (29096, 'expand strip B, menu', 'menu expand button', 22, 132, 32, '6 x 22x22', False, lambda: expand_strip(22)),
    # Dock markers, green key: the plain style's, the framed styles' arrows
    # and centre, and the frames of the framed outer arrows.
    (30343, 'dock marker', 'plain, bottom', 43, 30, 24, '1', True, lambda: plain_arrow('bottom')),
    (30344, 'dock marker', 'plain, left', 30, 43, 24, '1', True, lambda: plain_arrow('left')),
    (30345, 'dock marker', 'plain, right', 30, 43, 24, '1', True, lambda: plain_arrow('right')),
    (30347, 'dock marker', 'plain, top', 43, 30, 24, '1', True, lambda: plain_arrow('top')),
    (30348, 'dock marker', 'plain, centre', 83, 83, 24, '1', True, lambda: marker_cross(83, 27, 22, False)),
    (30390, 'dock marker', 'framed, left', 26, 23, 24, '1', True, lambda: framed_arrow('left')),
    (30391, 'dock marker', 'framed, right', 26, 23, 24, '1', True, lambda: framed_arrow('right')),
    (30392, 'dock marker', 'framed, top', 23, 26, 24, '1', True, lambda: framed_arrow('top')),
    (30393, 'dock marker', 'framed, bottom', 23, 26, 24, '1', True, lambda: framed_arrow('bottom')),
    (30394, 'dock marker', 'framed, centre', 88, 88, 24, '1', True, lambda: marker_cross(88, 29, 23, True)),
    (30396, 'dock marker frame', 'outer left arrow', 31, 29, 24, '1', True, lambda: arrow_frame('left')),
    (30397, 'dock marker frame', 'outer right arrow', 31, 29, 24, '1', True, lambda: arrow_frame('right')),
    (30398, 'dock marker frame', 'outer top arrow', 29, 31, 24, '1', True, lambda: arrow_frame('top')),
    (30399, 'dock marker frame', 'outer bottom arrow', 29, 31, 24, '1', True, lambda: arrow_frame('bottom')),
]


def separator():
    img = Image(2, 23)
    img.rect(0, 0, 1, 23, SEPARATOR)
    img.rect(1, 0, 2, 23, WHITE)
    return img


def status_bar_back():
    img = Image(16, 22)
    img.vgradient(0, 0, 16, 22, WHITE, (214, 214, 214))
    img.rect(0, 0, 16, 1, MID)
    img.rect(0, 1, 16, 2, WHITE)
    return img


def status_separator():
    """A dark and a light column that fade out at both ends."""
    img = Image(2, 22, alpha=0)
    for y in range(22):
        a = min(255, 64 * min(y + 1, 22 - y))
        img.set(0, y, MID, a)
        img.set(1, y, WHITE, a)
    return img


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'resources',
                                                             'skins')
    os.makedirs(out, exist_ok=True)
    rc = ['// The Office 2007 skins of the GUI library; drawn by tools/skins/make_skins.py.']
    table = ['// id, width, height, bits per pixel of each skin; drawn by tools/skins/make_skins.py.']
    for (rid, member, role, w, h, bits, layout, keyed, draw) in SKINS:
        img = draw()
        assert (img.width, img.height) == (w, h), (rid, img.width, img.height)
        write_bmp(os.path.join(out, '%d.bmp' % rid), img, bits)
        rc.append('%d BITMAP "%d.bmp"  // %s: %s, %s%s' % (rid, rid, member, role, layout,
                                                          ', keyed' if keyed else ''))
        table.append('{%d, %d, %d, %d},' % (rid, w, h, bits))
    with open(os.path.join(out, 'skins.rc'), 'w') as f:
        f.write('\n'.join(rc) + '\n')
    with open(os.path.join(out, 'skins_table.inc'), 'w') as f:
        f.write('\n'.join(table) + '\n')


if __name__ == '__main__':
    main()
