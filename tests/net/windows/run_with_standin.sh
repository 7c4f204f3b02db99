#!/bin/bash
# Runs a Windows test program under Wine against a fresh stand-in of the
# service on ports the system picks:
#   run_with_standin.sh SOURCE_DIR BUILD_DIR ARCH PROGRAM.exe [ARGS...]
# The stand-in gives the program its ports in ORVO_STANDIN_* variables, keeps
# proxies away from loopback, and stops when the program ends.
set -u
src=$1 build=$2 arch=$3
shift 3
exec python3 "$src/tools/standin/standin.py" --web-port 0 --push-port 0 --rendezvous-port 0 --control-port 0 \
  --user brisk:brisk --user tovik:lumo -- \
  "$src/tools/wine-run.sh" --build "$build" --arch "$arch" "$@"
