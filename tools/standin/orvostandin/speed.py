"""How many times slower this machine runs than the ones the stand-in's
waits were chosen on: ORVO_SPEED_FACTOR, a whole number from 1 to 30 that
the emulated machine's stage measures and sets (1 when it is unset or
anything else). The tests scale the waits they ask of the control interface
by it; the stand-in scales its own bounds the same way, or it would cut
short a wait a test asked for on a slow machine."""

import os
import re

MAX_FACTOR = 30


def speed_factor():
    text = os.environ.get("ORVO_SPEED_FACTOR", "")
    if re.fullmatch(r"[1-9][0-9]?", text) and int(text) <= MAX_FACTOR:
        return int(text)
    return 1


def scaled(seconds):
    """This machine's budget for `seconds` chosen on a fast one."""
    return seconds * speed_factor()
