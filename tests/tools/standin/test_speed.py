"""The stand-in's own bounds on a slower machine: a control request's wait
when it names none, and the longest it may name, grow with the speed factor
(ORVO_SPEED_FACTOR) as the waits the tests ask for do; a factor that is no
whole number from 1 to 30 counts as 1."""

import os
import unittest
from unittest import mock

from orvostandin import control


class ControlWaits(unittest.TestCase):
    def test_waits_grow_with_the_speed_factor(self):
        # factor text, asked seconds (None: none named), wait
        cases = [
            (None, None, 5.0), (None, 60, 60.0), (None, 300, 120.0),
            ("4", None, 20.0), ("4", 300, 300.0), ("4", 1000, 480.0),
            ("30", 5000, 3600.0),
            ("31", None, 5.0), ("0", None, 5.0), ("04", None, 5.0), ("x", 300, 120.0),
        ]
        for factor, asked, want in cases:
            env = {k: v for k, v in os.environ.items() if k != "ORVO_SPEED_FACTOR"}
            if factor is not None:
                env["ORVO_SPEED_FACTOR"] = factor
            with mock.patch.dict(os.environ, env, clear=True):
                self.assertEqual(control.wait_seconds(asked), want,
                                 "factor %r, asked %r" % (factor, asked))


if __name__ == "__main__":
    unittest.main()
