#!/usr/bin/env python3
"""Draws the main window's icons on the call icons' round face: the program
(app.ico, also the tray's tray.ico: a white "O" on teal), the Home page
(home.ico: a house on orange), the Control Panel (control.ico: two sliders
on grey), the Shared Folders page (shared.ico: a folder on purple) and the
Incoming Folder page (incoming.ico: a folder with a down arrow on dark
green); 16x16 and 32x32, 32-bit with alpha.
Run from this folder: python3 make_page_icons.py"""
import math

from make_call_icons import write_ico


def ring(x, y):
    d = math.hypot(x - 0.5, y - 0.5)
    return 0.17 <= d <= 0.30


def house(x, y):
    if 0.30 <= x <= 0.70 and 0.48 <= y <= 0.74 and not (0.45 <= x <= 0.55 and y >= 0.58):
        return True
    # The roof: a triangle over the walls.
    return 0.24 <= y <= 0.50 and abs(x - 0.5) <= (y - 0.24) * 1.0


def sliders(x, y):
    for cx, knob in ((0.38, 0.36), (0.62, 0.62)):
        if abs(x - cx) <= 0.025 and 0.24 <= y <= 0.76:
            return True
        if abs(x - cx) <= 0.08 and abs(y - knob) <= 0.06:
            return True
    return False


def folder(x, y):
    if 0.24 <= x <= 0.76 and 0.38 <= y <= 0.72:
        return True
    return 0.24 <= x <= 0.46 and 0.31 <= y <= 0.38  # the tab


def folder_in(x, y):
    if folder(x, y) and not (abs(x - 0.5) <= 0.16 and 0.42 <= y <= 0.68):
        return True
    # A down arrow inside the folder.
    if abs(x - 0.5) <= 0.035 and 0.42 <= y <= 0.58:
        return True
    return 0.54 <= y <= 0.66 and abs(x - 0.5) <= (0.66 - y) * 1.1


if __name__ == '__main__':
    write_ico('app.ico', (24, 128, 128), ring)
    write_ico('tray.ico', (24, 128, 128), ring)
    write_ico('home.ico', (220, 120, 30), house)
    write_ico('control.ico', (104, 112, 124), sliders)
    write_ico('shared.ico', (120, 70, 170), folder)
    write_ico('incoming.ico', (30, 110, 60), folder_in)
