#!/bin/bash
# Starts Orvo5: set-up if needed, then the program's service against the local
# stand-in of the maker's servers, under Wine. Until the main window exists
# this is the console host: it logs in (development account brisk/brisk),
# keeps the push channel, opens UDP, starts the built-in web server and prints
# where it listens; Ctrl+C stops it cleanly (it logs out), then the stand-in.
# The product build (i686) runs where this machine runs 32-bit code, else its
# x86_64 twin.
#   tools/run.sh [host switches, e.g. --user tovik --password lumo]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/setup.sh" >/dev/null
exec "$here/consolehost/run-host.sh" "$@"
