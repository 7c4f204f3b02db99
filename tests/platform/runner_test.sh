#!/bin/bash
# The test runner's own promises:
# - a Windows program that crashes ends at once, with Wine's message and the
#   exception's code as its status (0xC0000005 & 0xff = 5), and leaves no
#   debugger behind;
# - ending a test's process groups never ends another's: a group whose
#   leader has ended and whose number now leads someone else's group (the
#   kernel reuses pids) is left alone;
# - a prefix made for a test (a copy of the build folder's template) knows
#   its sound devices before any of its programs runs. Wine names a device
#   the first time a program lists them; two programs that do so at once in
#   a fresh prefix (a caller and its peer as a call begins) name it twice,
#   and the one whose name was overwritten can open no sound for the rest
#   of its life;
# - has SDL off for Wine's device bus;
# - and holds its user's folders (Desktop, Documents, Downloads...) itself;
# - a place found ready (its programs start without its checks) is made
#   ready again when one of the programs it was left with has ended.
#   runner_test.sh SOURCE_DIR BUILD_DIR ARCH CRASH.exe
set -u
src=$1 build=$2 arch=$3 crash=$4
. "$src/tests/support/guard.sh"
guard_init runner 240
work=$guard_dir
# The prefix of the test's own ends with the test, on every path.
own=$work/own
end_own() {
  [ -d "$own/wineprefix" ] && "$src/tools/wine-run.sh" --build "$own" --stop >/dev/null 2>&1
  [ -d "$own" ] && orvo_end_prefixes "$own/wineprefix"
}
trap 'st=$?; end_own; (exit $st); _guard_exit' EXIT

began=$SECONDS
guard_bg "$work/crash.log" "$src/tools/wine-run.sh" --build "$build" --arch "$arch" "$crash"
guard_wait "$guard_pid"
code=$?
took=$((SECONDS - began))
[ $code -eq 5 ] || guard_fail "the crashing program ended with status $code, not 5 (after $took s)"
grep -q "before the fault" "$work/crash.log" || guard_fail "the program's own output is missing"
grep -q "Unhandled page fault" "$work/crash.log" || guard_fail "Wine's message about the crash is missing"
left=$(orvo_run_pids "$ORVO_RUN_ID")
[ -z "$left" ] || guard_fail "the crash left processes: $(orvo_describe_pids $left)"
echo "a crash ended its program with status 5 after $took s"

# Another test's group, and a record of ours that names the same number
# with another start time (ours ended; the number was handed on).
setsid sleep 300 </dev/null >/dev/null 2>&1 &
other=$!
# The group exists once setsid has run in the child, which on a busy
# machine may come well after the fork.
leads_group() { [ "$(ps -o pgid= -p "$1" 2>/dev/null | tr -d ' ')" = "$1" ]; }
guard_until 30 leads_group "$other" || guard_fail "pid $other never led a group of its own"
start=$(orvo_start_time "$other")
[ -n "$start" ] || guard_fail "no start time for pid $other"
orvo_end_group "$other" $((start + 1))
kill -0 "$other" 2>/dev/null || guard_fail "a stale record ended another group"
orvo_end_group "$other" "$start"
# Ended (a zombie until it is waited for), or the test says so at once.
ended() { local st; st=$(ps -o stat= -p "$1" 2>/dev/null); [ -z "$st" ] || [ "${st#Z}" != "$st" ]; }
guard_until 30 ended "$other" || guard_fail "the group's own record did not end it"
wait "$other" 2>/dev/null
echo "stale group records end nothing; current ones end their group"
mkdir -p "$own"
for flow in Render Capture; do
  # The 64-bit view of the machine's registry, whatever the build.
  "$src/tools/wine-run.sh" --build "$own" --template "$build" --arch "$arch" \
    reg query "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\MMDevices\\Audio\\$flow" /reg:64 \
    >"$work/$flow.txt" 2>&1
  devices=$(grep -ciE "Audio.$flow.[{][0-9a-f-]+[}]" "$work/$flow.txt")
  [ "$devices" -ge 1 ] \
    || guard_fail "a fresh prefix knows no $flow device; the registry shows: $(tr -d '\r' <"$work/$flow.txt")"
  echo "a fresh prefix knows $devices $flow device(s) before its first program"
done
# Wine's device bus reads no game controllers through SDL, whose event loop
# would keep a processor busy for as long as the prefix's services run.
"$src/tools/wine-run.sh" --build "$own" --template "$build" --arch "$arch" \
  reg query 'HKLM\System\CurrentControlSet\Services\winebus' /v 'Enable SDL' /reg:64 >"$work/sdl.txt" 2>&1
grep -qiE "Enable SDL[[:space:]]+REG_DWORD[[:space:]]+0x0\b" "$work/sdl.txt" \
  || guard_fail "SDL is not off for the device bus of a fresh prefix; the registry shows: $(tr -d '\r' <"$work/sdl.txt")"
echo "a fresh prefix has SDL off for its device bus"
# wineboot links the user's folders to the HOME it ran with, the template's;
# a template unpacked in another folder (the emulated machine's cache) links
# to one that is not there, and its prefixes' shell has no Desktop: file
# dialogs open without a folder and save nothing.
users=$own/wineprefix/drive_c/users
links=$(find "$users" -mindepth 2 -maxdepth 2 -type l -printf '%P -> %l\n')
[ -z "$links" ] || guard_fail "a fresh prefix's user folders lead out of it:
$links"
desktops=$(find "$users" -mindepth 2 -maxdepth 2 -type d -name Desktop -not -path "*/Public/*" | wc -l)
[ "$desktops" -ge 1 ] || guard_fail "a fresh prefix has no Desktop folder of its user: $(ls -l "$users"/*)"
echo "a fresh prefix holds its user's folders"

# The desktop's keeper of the test's own place (the ping and its cmd).
keepers() {
  local p
  for p in $(orvo_prefix_pids "$own/wineprefix"); do
    tr '\0' ' ' 2>/dev/null <"/proc/$p/cmdline" | grep -q 'ping.* -n 4000000 ' && echo "$p"
  done
}
gone() { ! kill -0 "$@" 2>/dev/null; }
before=$(keepers)
[ -n "$before" ] || guard_fail "the test's own place has no keeper of its desktop; its processes: $(orvo_describe_pids $(orvo_prefix_pids "$own/wineprefix"))"
# shellcheck disable=SC2086
kill -KILL $before
# shellcheck disable=SC2086
guard_until 30 gone $before || guard_fail "the keeper ($before) did not end"
"$src/tools/wine-run.sh" --build "$own" --template "$build" --arch "$arch" cmd /c exit >"$work/again.txt" 2>&1 \
  || guard_fail "a program after the keeper's end failed: $(tr -d '\r' <"$work/again.txt")"
after=$(keepers)
# Each program of the runner's record: its pid, state and command line.
described_record() {
  local pid start
  while read -r pid start; do
    echo "$pid (started $start): $(cut -d' ' -f3 "/proc/$pid/stat" 2>/dev/null || echo gone)" \
      "$(tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline" | cut -c1-100)"
  done <"$own/residents"
}
[ -n "$after" ] || guard_fail "the runner took the place for ready with its keeper ended ($before); its record:
$(described_record 2>&1)"
echo "a place whose keeper ended was made ready again (keeper $before, then $after)"

# A display is waited for while its Xvfb runs, however slowly it starts (a
# starved machine), and a start is given up at once when Xvfb ends without
# a display, with the end of Xvfb's log. Stand-ins named Xvfb (the runner
# knows its display's process by that name) on the runner's PATH; the
# place's own display is ended first, so that the next look starts one.
fake=$work/fake-xvfb
mkdir -p "$fake/ends" "$fake/slow"
real_xvfb=$(command -v Xvfb) || guard_fail "no Xvfb"
printf '%s\n' '#!/bin/bash' 'echo "Fatal server error: no screens found (a stand-in)" >&2' 'exit 1' >"$fake/ends/Xvfb"
# 12 s: longer than the runner once waited on a host (10 s).
printf '%s\n' '#!/bin/bash' \
  "exec -a Xvfb bash -c 'sleep 12; exec -a Xvfb \"\$0\" \"\$@\"' $real_xvfb \"\$@\"" >"$fake/slow/Xvfb"
chmod +x "$fake/ends/Xvfb" "$fake/slow/Xvfb"
end_display() {
  local pid
  read -r pid <"$own/xvfb.pid" || guard_fail "the place has no display's pid"
  kill "$pid" 2>/dev/null
  guard_until 30 gone "$pid" || guard_fail "the place's display ($pid) did not end"
}
end_display
began=$SECONDS
PATH=$fake/ends:$PATH "$src/tools/wine-run.sh" --build "$own" --template "$build" --arch "$arch" --show display \
  >"$work/ends.txt" 2>&1 && guard_fail "a display whose Xvfb ended was taken: $(cat "$work/ends.txt")"
took=$((SECONDS - began))
grep -q "no screens found (a stand-in)" "$work/ends.txt" && grep -q "ended after" "$work/ends.txt" \
  || guard_fail "an Xvfb that ended was not named with its log; the runner said: $(cat "$work/ends.txt")"
[ $took -lt 10 ] || guard_fail "an Xvfb that ended was waited for $took s"
echo "an Xvfb that ended without a display failed the start after $took s, with its log"
began=$SECONDS
PATH=$fake/slow:$PATH "$src/tools/wine-run.sh" --build "$own" --template "$build" --arch "$arch" --show display \
  >"$work/slow.txt" 2>&1 || guard_fail "a display that came after 12 s was not waited for: $(cat "$work/slow.txt")"
took=$((SECONDS - began))
grep -qx ':[0-9][0-9]*' "$work/slow.txt" || guard_fail "no display after a slow start: $(cat "$work/slow.txt")"
[ $took -ge 12 ] || guard_fail "the slow stand-in was not the display's Xvfb (the start took $took s)"
echo "a display that came after 12 s was waited for ($took s in all)"
# A place or a template folder that is not there is refused: the empty path
# it left once made the place at the file system's root.
while IFS='|' read -r option place template; do
  extra=()
  [ -z "$template" ] || extra=(--template "$template")
  out=$(cd "$work" && "$src/tools/wine-run.sh" --build "$place" "${extra[@]}" --arch "$arch" --show dir 2>&1)
  status=$?
  [ $status -eq 2 ] && grep -q "no folder .*($option)" <<<"$out" \
    || guard_fail "a missing folder for $option: status $status (expected 2), said: $out"
done <<CASES
--build|$work/not-there|
--template|$work|$work/not-there
CASES
[ ! -e "$work/not-there" ] || guard_fail "the missing folder was made"
echo "a missing folder for --build or --template is refused"
echo "runner: passed"
