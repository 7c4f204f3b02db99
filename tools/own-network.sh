#!/bin/bash
# Runs a test in a network of its own (CTest's command for the tests of the
# program's fixed web port, cmake/OrvoTesting.cmake):
#   own-network.sh COMMAND [ARGS...]
#
# The resident program's web server always takes port 90, and so does each
# run of the run command: such tests took the port from each other (CTest
# ran them one at a time, a chain as long as the whole Windows run on 8
# processors) and from another run's tests on the same machine. In a
# network namespace of its own (root only) a test has its own loopback, a
# local address besides it (as every machine the program runs on has), and
# every port. Its Wine programs run in a place of the test's own
# (ORVO_WINE_PLACE, tools/wine-run.sh) rather than in its slot: a Wine
# server makes the sockets of the programs it serves, in its own network,
# so the place's server starts in the test's. The place ends and goes with
# the test, a time-out included (the test's watchdog ends the test first;
# what a kill leaves lies under the run's TMPDIR, where tools/test.sh finds
# it). Where no namespace can be made, COMMAND runs as it is; those tests
# then keep CTest's lock of the port.
set -u
here=$(cd "$(dirname "$0")" && pwd)
if [ "$(id -u)" != 0 ] || ! unshare --net true 2>/dev/null; then
  exec "$@"
fi
. "$here/procs.sh"
place=$(mktemp -d "${TMPDIR:-/tmp}/orvo5net.XXXXXX") || exit 1
child=
end_place() {
  [ -n "$child" ] && kill -TERM "$child" 2>/dev/null && wait "$child"
  [ -d "$place/wineprefix" ] && "$here/wine-run.sh" --build "$place" --stop >/dev/null 2>&1
  orvo_end_prefixes "$place/wineprefix"
  rm -rf "$place"
}
trap end_place EXIT
trap 'exit 143' TERM INT HUP
# In the background, so that a signal is taken at once (a shell waiting for
# a command in the foreground takes it only after the command's end); the
# test keeps the caller's standard input.
# Displays start in the machine's network (tools/wine-run.sh), named by this
# shell's, which stays there until the test's end.
exec 3<&0
ORVO_WINE_PLACE=$place ORVO_MACHINE_NET=/proc/$$/ns/net unshare --net -- bash -c '
  ip link set lo up || { echo "own-network: the loopback did not come up" >&2; exit 2; }
  # The local address: one end of a pair of virtual links (the other end
  # leads nowhere), as a machine without a network card has none else.
  { ip link add orvo0 type veth peer name orvo1 && ip addr add 10.77.0.2/24 dev orvo0 \
      && ip link set orvo0 up && ip link set orvo1 up; } 2>/dev/null \
    || echo "own-network: no local address besides the loopback" >&2
  exec "$@"' own-network "$@" <&3 3<&- &
child=$!
exec 3<&-
wait "$child"
status=$?
child=
exit "$status"
