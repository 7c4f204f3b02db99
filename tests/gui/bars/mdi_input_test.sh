#!/bin/bash
# Real input on the menu bar of LAB's MDI variant (lab.exe --mdi) through
# Wine's virtual desktop (xdotool), checked with LAB's "mdi" request:
#  - with "Document 2" maximised, a click on the close glyph at the end of
#    the menu bar closes it;
#  - with "Document 1" maximised, a double click on its icon at the start
#    of the menu bar closes it.
#   mdi_input_test.sh <wine-run.sh> <build dir> <arch> <lab.exe>
set -u
runner=$1 build=$2 arch=$3 lab=$4
. "$(dirname "$runner")/../tests/support/guard.sh"
guard_init mdiinput 300
. "$(dirname "$0")/../docking/lab_script.sh"
lab_start "$runner" "$build" "$arch" "$lab" --mdi

mdi() { ask mdi >mdi.json && grep -q '"children"' mdi.json; }
q() { python3 -c "import json; d=json.load(open('mdi.json')); print($1)"; }
titles() { q "' '.join(c['title'].replace(' ', '_') for c in d['children'])"; }
# The row starts with the icon of the maximised window $1 and the glyphs
# have a close glyph.
maximised_row() {
  mdi && [ "$(q "d['buttons'][0]['class'] if d['buttons'] else ''")" = CExtBarMdiDocButton ] &&
    [ "$(q "[c['title'] for c in d['children'] if c['maximised'] and c['active']]")" = "['$1']" ] &&
    [ "$(q "d['glyphs'].get('close', [0,0,0,0])[2] > d['glyphs'].get('close', [0,0,0,0])[0]")" = True ]
}
gone() { mdi && ! titles | grep -qw "${1// /_}"; }
centre_of() { q "' '.join(str(v) for v in [($1[0]+$1[2])//2, ($1[1]+$1[3])//2])"; }

# The close glyph of the maximised "Document 2".
[ "$(ask maximise 1)" = ok ] || guard_fail "mdi_input_test: LAB did not maximise Document 2"
wait_for "Document 2's buttons did not come: \$(cat mdi.json 2>/dev/null)" maximised_row "Document 2"
read -r cx cy <<<"$(centre_of "d['glyphs']['close']")"
click_until "$cx" "$cy" 'a click on the close glyph left Document 2 open: $(titles)' gone "Document 2"

# A double click on the icon of the maximised "Document 1".
[ "$(ask maximise 0)" = ok ] || guard_fail "mdi_input_test: LAB did not maximise Document 1"
wait_for "Document 1's buttons did not come: \$(cat mdi.json 2>/dev/null)" maximised_row "Document 1"
read -r ix iy <<<"$(centre_of "d['buttons'][0]['screen']")"
xdotool mousemove --sync "$ix" "$iy"
until=$((SECONDS + $(guard_scaled 30)))
until gone "Document 1"; do
  [ "$SECONDS" -lt "$until" ] || guard_fail "mdi_input_test: a double click on the icon left Document 1 open: $(titles)"
  # A menu the first click opened and a lost click give way to the next try.
  ask menu | grep -q '^tracked ' && xdotool key Escape
  xdotool click --repeat 2 --delay 120 1
  # The double click's answer is awaited (up to 3 s, scaled) before the next try.
  next=$((SECONDS + $(guard_scaled 3)))
  until gone "Document 1" || [ "$SECONDS" -ge "$next" ]; do sleep 0.3; done
done

lab_stop
exit 0
