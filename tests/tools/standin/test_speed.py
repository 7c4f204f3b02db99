"""The stand-in's own bounds on a slower machine: a control request's wait
when it names none, and the longest it may name, grow with the speed factor
(ORVO_SPEED_FACTOR) as the waits the tests ask for do; a factor that is no
whole number from 1 to 30 counts as 1."""

import os
import unittest
from unittest import mock

from orvostandin import accounts, control, recorder, service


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


class BrowseWait(unittest.TestCase):
    """A friend's browser request relayed to a program that never answers:
    the service gives up after BROWSE_WAIT_S times the speed factor, on a
    clock of the test's own, so that no test waits that long."""

    def wait_until_given_up(self, factor):
        web = service.WebService(accounts.AccountTable(), recorder.Recorder())
        clock = [0.0]
        waits = []

        def wait(left):
            waits.append(left)
            clock[0] += left

        env = {k: v for k, v in os.environ.items() if k != "ORVO_SPEED_FACTOR"}
        if factor is not None:
            env["ORVO_SPEED_FACTOR"] = factor
        with mock.patch.dict(os.environ, env, clear=True), \
                mock.patch.object(web, "session_key", return_value="key"), \
                mock.patch.object(web, "relay", return_value="7") as relay, \
                mock.patch.object(web._cond, "wait", side_effect=wait), \
                mock.patch.object(service.time, "monotonic", side_effect=lambda: clock[0]):
            answer = web.browse("brisk", "/_PUB_/readme.txt")
        self.assertIsNone(answer)
        return relay.call_args[0][3], clock[0], waits

    def test_the_wait_grows_with_the_speed_factor(self):
        # factor text, seconds for the push and for the answer
        for factor, want in [(None, 10.0), ("1", 10.0), ("30", 300.0), ("x", 10.0)]:
            push, waited, waits = self.wait_until_given_up(factor)
            self.assertEqual((push, waited), (want, want),
                             "factor %r: waits %r" % (factor, waits))


if __name__ == "__main__":
    unittest.main()
