#!/bin/bash
# A deliverable DLL has the executable format of its build and exports the
# names browsers and regsvr32 look up, undecorated:
#   check_dll.sh OBJDUMP "PE32|PE32+" DLL EXPORT...
set -euo pipefail
objdump=$1 want=$2 dll=$3
shift 3
format=$(file -b "$dll")
echo "$dll: $format"
case "$want" in
  PE32) grep -Eq '^PE32 executable \(DLL\)' <<<"$format" ;;
  PE32+) grep -Eq '^PE32\+ executable \(DLL\)' <<<"$format" ;;
esac
table=$("$objdump" -p "$dll")
exports=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$table" | tail -n +2 | sed -n 's/.*\] //p')
echo "exports: $(tr '\n' ' ' <<<"$exports")"
missing=0
for name in "$@"; do
  grep -qx "$name" <<<"$exports" || { echo "missing export: $name"; missing=1; }
done
exit $missing
