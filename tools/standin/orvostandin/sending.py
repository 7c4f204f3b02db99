"""Replies written in pieces.

A handler's socket time-out bounds each send call as a whole (Python 3.5
and later: "the maximum total duration to send all data"), so a body of
many megabytes written in one call to a reader that takes it slowly (a test
program in the emulated machine, a download over a loaded machine) is cut
once the time-out has passed, however steadily the reader takes it. Written
in pieces, the time-out bounds how long the reader may take no data at all,
which is what it is there for: a client that went away."""

PIECE_BYTES = 64 * 1024


def write_in_pieces(wfile, data, piece=PIECE_BYTES):
    view = memoryview(data)
    for start in range(0, len(view), piece):
        wfile.write(view[start:start + piece])
