#!/bin/bash
# CTest's cross-compiling emulator for the Windows builds, and the launcher
# of the run command:
#
#   wine-run.sh --build DIR --arch i686|x86_64 [--template DIR2] PROGRAM.exe [ARGS...]
#
# Every build folder has a Wine prefix, a HOME and an Xvfb display of its
# own, so builds and test runs never disturb each other or the user's Wine.
# Tests run in slots: CTest hands each Windows test one slot of the build
# folder (the resource "wineslot", cmake/OrvoTesting.cmake) and this runner
# gives every program of that test the slot's own prefix, wine server, HOME
# and Xvfb display (DIR/slots/N), so that window tests run side by side, each
# on a screen and in a Wine of its own. Without a slot (a program run by
# hand) the folder's own are used. ORVO_WINE_SLOT=N picks slot N by hand.
# A prefix is made once per build folder (DIR/wine-template, under a lock)
# and copied wherever a new one is needed: a slot, or with --template the
# prefix of another folder (a test's own, e.g. one per network namespace).
# Each prefix's wine server and services are kept alive between test
# programs, and Mono/Gecko are disabled so that no installer dialog can
# block a test.
#   wine-run.sh --build DIR --stop     ends the wine servers and Xvfb displays
#                                      of that folder and of its slots (with a
#                                      slot chosen: of that slot only)
#   wine-run.sh --build DIR --arch A --slots N
#                                      makes slots 1..N ready side by side
# ORVO_WINE_PLACE=DIR moves what would run in the folder's slot or place
# into a place of the test's own (tools/own-network.sh).
# ORVO_WINE_LAYERS=DIR lays each slot's prefix over the template instead of
# copying it (a mount: root only; see layer_template); ORVO_WINE_TIMES=FILE
# records how long each step of making a place ready took.
#   wine-run.sh --build DIR --arch A --show display|prefix|dir
#                                      prints the (slot's) display, prefix or
#                                      folder (its logs), made ready
#
# With ORVO_WATCHDOG_SECONDS set (tests set it below CTest's time-out), the
# program runs under a watchdog of the runner's own: when it runs longer, the
# runner says so, shows the prefix's processes, ends the program and every
# process it started (Wine programs included), and fails with status 124.
# Processes the program leaves behind when it ends are ended too, and named.
set -u
build= arch= stop=0 template= show= slots=
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --arch) arch=$2; shift 2 ;;
    --stop) stop=1; shift ;;
    --template) template=$2; shift 2 ;;
    --show) show=$2; shift 2 ;;
    --slots) slots=$2; shift 2 ;;
    *) break ;;
  esac
done
[ -n "$build" ] || { echo "wine-run: --build DIR missing" >&2; exit 2; }
# The runner starts with every program of every test and with every poll of
# a test script, and on a loaded machine each process it starts costs a
# tenth of a second or more (a fork alone some hundredths): what it only
# reads it reads with the shell's own builtins, and where it can it starts
# nothing.
#   full_dir VAR: the folder in VAR as an absolute path without "." or ".."
#   (a subshell only where VAR is relative or not plain)
full_dir() {
  local -n _dir=$1
  case "$_dir" in
    /*/) ;;
    /*) [[ "$_dir" == *//* || "$_dir" == */./* || "$_dir" == */../* || "$_dir" == */. || "$_dir" == */.. ]] \
          || { [ -d "$_dir" ] && return 0; } ;;
  esac
  _dir=$(cd "$_dir" && pwd)
}
# A folder that is not there would leave the path empty, and the place would
# be made at the file system's root.
given=$build
full_dir build || { echo "wine-run: no folder $given (--build)" >&2; exit 2; }
# ORVO_WINE_PLACE=DIR (tools/own-network.sh sets it for a test that runs in
# a network of its own): what would run in the build folder's slot, or in
# its own place, runs in DIR instead, a place of the test's own made from
# the folder's template, so that its wine server (which makes the sockets
# of the programs it serves) is in the test's network. Places of other
# folders (--template: a test's own, the run command's users) stay where
# they are.
if [ -n "${ORVO_WINE_PLACE:-}" ] && [ -z "$template" ] && [ -f "$build/CMakeCache.txt" ]; then
  template=$build build=$ORVO_WINE_PLACE
  mkdir -p "$build" || { echo "wine-run: cannot make the place $build" >&2; exit 2; }
  full_dir build
fi
case "$0" in */*) here=${0%/*} ;; *) here=. ;; esac
full_dir here
. "$here/env.sh"
. "$here/procs.sh"
. "$here/speed.sh"
# The stamp of this Wine is read where a place is made ready (read_wine_stamp,
# tools/wine-template.sh), not for a place found ready: its reading starts a
# process.
wine_stamp=
. "$here/wine-template.sh"

#   read_line VAR FILE: the first line of FILE (empty when there is none)
read_line() {
  local -n _line=$1
  _line=
  [ -r "$2" ] && IFS= read -r _line <"$2" 2>/dev/null
  return 0
}

# With ORVO_WINE_TIMES=FILE, making a place ready appends one line per step
# to FILE: the place, the step, and the seconds since the runner started
# (where a slow machine's slot making goes). One append each, no process.
#   usecs VAR: microseconds of the clock ($EPOCHREALTIME has six decimals)
usecs() { local -n _us=$1; _us=${EPOCHREALTIME//[.,]/}; }
usecs runner_start
#   since_start VAR: the seconds since the runner started, two decimals
since_start() {
  local -n _since=$1
  local now
  usecs now
  now=$(( (now - runner_start) / 10000 ))
  printf -v _since '%d.%02d' $((now / 100)) $((now % 100))
}
step_done() {
  [ -n "${ORVO_WINE_TIMES:-}" ] || return 0
  local took
  since_start took
  printf '%s %s %s\n' "${slot:-folder}" "$1" "$took" >>"$ORVO_WINE_TIMES"
}

# The slot: chosen by hand, or handed to the test by CTest
# (CTEST_RESOURCE_GROUP_0_WINESLOT="id:N,slots:1"). Only build folders have
# slots; a folder of a test's own (--template) is one place.
slot=${ORVO_WINE_SLOT:-}
if [ -z "$slot" ] && [ -n "${CTEST_RESOURCE_GROUP_0_WINESLOT:-}" ]; then
  [[ "$CTEST_RESOURCE_GROUP_0_WINESLOT" =~ ^id:([0-9]+), ]] && slot=${BASH_REMATCH[1]}
fi
[ -f "$build/CMakeCache.txt" ] || slot=
state=$build
[ -n "$slot" ] && state=$build/slots/$slot
# The prefix that new prefixes of this folder are copied from.
tdir=${template:-$build}
full_dir tdir || { echo "wine-run: no folder ${template:-$build} (--template)" >&2; exit 2; }
tdir=$tdir/wine-template

export WINEPREFIX=$state/wineprefix
export WINEARCH=win64
export WINEDEBUG=${ORVO_WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="
export HOME=$state/winehome
# Wine keeps its server's socket under TMPDIR: every program of a prefix
# must find the same server, whatever TMPDIR its caller has.
unset TMPDIR
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY ftp_proxy all_proxy ALL_PROXY no_proxy NO_PROXY

if [ -x /usr/lib/wine/wineserver64 ]; then server=/usr/lib/wine/wineserver64; else server=/usr/lib/wine/wineserver32; fi
xpid=$state/xvfb.pid xdisp=$state/xvfb.display
# True when this folder's Xvfb runs (its pid file names an Xvfb).
xvfb_up() {
  local pid name=
  [ -f "$xpid" ] && [ -s "$xdisp" ] || return 1
  read_line pid "$xpid"
  [[ "$pid" =~ ^[0-9]+$ ]] || return 1
  IFS= read -r -d '' name <"/proc/$pid/cmdline" 2>/dev/null
  [ "$name" = Xvfb ]
}

if [ $stop -eq 1 ]; then
  # Waits until the server has ended, so that a run started next finds none;
  # one that has not ended after 30 s is named (a caller that must not leave
  # it behind ends what is left of the prefix).
  stop_state() {  # stop_state DIR: the server and display of one place
    local WINEPREFIX=$1/wineprefix xpid=$1/xvfb.pid xdisp=$1/xvfb.display
    export WINEPREFIX
    rm -f "$1/residents"
    if [ -d "$WINEPREFIX" ]; then
      "$server" -k 2>/dev/null
      timeout 30 "$server" -w 2>/dev/null || echo "wine-run: the wine server of $WINEPREFIX did not end within 30 s" >&2
    fi
    local pid
    read_line pid "$xpid"
    xvfb_up && kill "$pid" 2>/dev/null
    rm -f "$xpid" "$xdisp"
  }
  if [ -n "$slot" ]; then
    stop_state "$state"
  else
    # The folder's own and every slot's, side by side.
    for s in "$build" "$build"/slots/*/; do
      [ -d "$s" ] && stop_state "${s%/}" &
    done
    wait
  fi
  exit 0
fi

# --slots N: slots 1..N made ready side by side (each copies the template
# and starts its display, server and desktop). Where the template is still
# to be made, slot 1 makes it first, alone.
if [ -n "$slots" ]; then
  [[ "$slots" =~ ^[1-9][0-9]*$ ]] || { echo "wine-run: --slots N: a number" >&2; exit 2; }
  [ -n "$arch" ] || { echo "wine-run: --arch i686|x86_64 missing" >&2; exit 2; }
  read_wine_stamp
  first=1
  if ! template_current "$tdir/wineprefix"; then
    ORVO_WINE_SLOT=1 "$0" --build "$build" --arch "$arch" || exit 2
    first=2
  fi
  pids=()
  for i in $(seq "$first" "$slots"); do
    ORVO_WINE_SLOT=$i "$0" --build "$build" --arch "$arch" &
    pids+=($!)
  done
  status=0
  for p in "${pids[@]}"; do wait "$p" || status=2; done
  exit $status
fi

# The prefix is a 64-bit one: its own programs (wineboot, reg, cmd, the
# desktop, the services) are 64-bit and start under the 64-bit loader
# whatever the build. Started by the 32-bit loader they would run behind a
# 32-bit launcher process; where 32-bit code runs under an emulator, the
# wine server killed that launcher in the middle of making the prefix.
system=/usr/lib/wine/wine64
case "$arch" in
  i686) loader=/usr/bin/wine ;;              # 32-bit loader: PE32 through WoW64
  x86_64) loader=$system ;;                  # 64-bit loader, present everywhere
  *) echo "wine-run: --arch i686|x86_64 missing" >&2; exit 2 ;;
esac
for l in "$loader" "$system"; do
  [ -x "$l" ] || { echo "wine-run: $l not installed (run tools/setup.sh)" >&2; exit 2; }
done
export WINELOADER=$loader WINESERVER=$server

# DirectSound needs an ALSA device: the null device accepts playback and
# capture without a sound card. Every HOME that Wine runs with here has it,
# the template's too, which learns the sound devices (prepare_prefix).
#   sound_config DIR: DIR/.asoundrc unless there is one
sound_config() {
  [ -f "$1/.asoundrc" ] || printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$1/.asoundrc"
}
[ -d "$HOME" ] || mkdir -p "$state" "$HOME"
sound_config "$HOME"

start_xvfb() {
  xvfb_up && return 0
  # The server's desktop and services of a display that is gone can show no
  # window: they start afresh with the new display.
  [ -d "$WINEPREFIX" ] && { "$server" -k; "$server" -w; } 9>&- 2>/dev/null
  local fifo=$state/xvfb.fd
  rm -f "$fifo"
  # -displayfd lets Xvfb pick a free display number itself. No program here
  # draws with OpenGL: without GLX (its software renderer's start) Xvfb
  # starts in half the time (0.42 s against 0.84 s on an idle host).
  # In a network of a test's own (tools/own-network.sh, which names the
  # machine's network in ORVO_MACHINE_NET) the display still starts in the
  # machine's: Xvfb takes the first display number whose socket it can
  # bind in its network's own name space, where the machine's displays are
  # not seen (every such test's first display was :0, over the machine's :0
  # and the other tests'); the test's programs reach it through its socket
  # file.
  local enter=()
  [ -n "${ORVO_MACHINE_NET:-}" ] && ! [ /proc/self/ns/net -ef "$ORVO_MACHINE_NET" ] \
    && enter=(nsenter "--net=$ORVO_MACHINE_NET" --)
  setsid "${enter[@]}" Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -ac -extension GLX \
    3>"$fifo" 9>&- </dev/null >"$state/xvfb.log" 2>&1 &
  local xvfb=$! start=$SECONDS bound stat=
  echo "$xvfb" >"$xpid"
  # The display is up once Xvfb writes its number, which on an idle host
  # takes half a second; a starved machine takes far longer (an emulated
  # machine beside a loaded host's builds: over five minutes). The wait goes
  # on while Xvfb runs, and ends at once when the number comes or when Xvfb
  # has ended without it (its process gone, or a zombie: its state, the
  # field after the name in its stat line, Z). Its bound is only for an
  # Xvfb that hangs: two minutes, times the machine's speed factor.
  bound=$(orvo_scaled 120)
  until [ -s "$fifo" ]; do
    stat=
    { read -r stat <"/proc/$xvfb/stat"; } 2>/dev/null
    stat=${stat##*) }
    if [ -z "$stat" ] || [ "${stat%% *}" = Z ]; then
      [ -s "$fifo" ] && break
      xvfb_failed "ended after $((SECONDS - start)) s without giving a display"
      return 1
    fi
    if [ $((SECONDS - start)) -ge "$bound" ]; then
      kill "$xvfb" 2>/dev/null
      xvfb_failed "gave no display within $bound s: ended"
      return 1
    fi
    sleep 0.1
  done
  echo ":$(head -1 "$fifo" | tr -d '[:space:]')" >"$xdisp"
}
#   xvfb_failed WHAT: says that the display did not start, and the end of
#   Xvfb's log (a caller may not see the folder: the emulated machine's
#   slots lie in its own memory)
xvfb_failed() {
  echo "wine-run: Xvfb of $state $1; the end of its log ($state/xvfb.log):" >&2
  tail -n 20 "$state/xvfb.log" 2>/dev/null | sed 's/^/  /' >&2
}

install_bridges() {
  # XviD is reached through a Wine builtin bridge (tools/xvid-bridge); a
  # program's static import finds it only in the prefix's system folder
  # (syswow64 for 32-bit programs in this 64-bit prefix).
  local pair src dst
  for pair in /usr/lib/x86_64-linux-gnu/wine/x86_64-windows:system32 \
              /usr/lib/i386-linux-gnu/wine/i386-windows:syswow64; do
    src=${pair%%:*}/xvidcore.dll
    dst=$WINEPREFIX/drive_c/windows/${pair##*:}/xvidcore.dll
    [ -f "$src" ] && [ -d "${dst%/*}" ] && ! cmp -s "$src" "$dst" && cp --remove-destination "$src" "$dst"
  done
  return 0
}

install_fonts() {
  # Wine's own faces (Tahoma, Marlett, MS Sans Serif...) live in its data
  # folder, which wine64 started directly does not search: without a copy in
  # the prefix every face falls back to DejaVu Sans. Prefixes made before
  # this step get the copy too.
  local src dst=$WINEPREFIX/drive_c/windows/Fonts
  [ -d "$dst" ] || return 0
  for src in /usr/share/wine/fonts/*.ttf; do
    [ -f "$src" ] && ! cmp -s "$src" "$dst/${src##*/}" && cp --remove-destination "$src" "$dst/"
  done
  return 0
}

# Which of the prefix's own programs run: sets run_services (Wine's system
# services), run_keeper (the desktop's keeper below), run_desktop (the
# desktop's explorer) and run_explorer (any explorer, the desktop's while it
# starts) to the pid of one such program, or empty. It reads the command
# lines, and the environment of those that match, with the shell's own
# builtins: no process, however many prefixes the machine runs (pgrep and
# grep took a tenth of a second or more at each look, and the desktop's
# start is looked at every 0.2 s).
keeper='ping -n 4000000 127.0.0.1'
prefix_scan() {
  run_services= run_keeper= run_desktop= run_explorer=
  local f pid cmd args vars var ours
  for f in /proc/[0-9]*/cmdline; do
    # (A process that ends meanwhile: its file is gone, said to nobody.)
    { mapfile -t -d '' args <"$f"; } 2>/dev/null || continue
    # Wine pads the command lines of its programs with empty arguments.
    cmd="${args[*]}"
    cmd=${cmd%"${cmd##*[! ]}"}
    case "$cmd" in *services.exe* | *"$keeper"* | *explorer.exe*) ;; *) continue ;; esac
    pid=${f#/proc/}
    pid=${pid%/cmdline}
    { mapfile -t -d '' vars <"/proc/$pid/environ"; } 2>/dev/null || continue
    ours=
    for var in "${vars[@]}"; do
      [ "$var" = "WINEPREFIX=$WINEPREFIX" ] && { ours=1; break; }
    done
    [ -n "$ours" ] || continue
    case "$cmd" in *services.exe*) run_services=$pid ;; esac
    case "$cmd" in *"$keeper"*) run_keeper=$pid ;; esac
    case "$cmd" in *explorer.exe*) run_explorer=$pid ;; esac
    case "$cmd" in *'explorer.exe /desktop') run_desktop=$pid ;; esac
  done
  return 0
}

# The place's resident programs (its display, Wine's services, the desktop's
# keeper and the desktop) as the runner last found them all running, one
# "PID START" a line. While each of them still runs, the place is as the
# runner left it ready: a program starts without the lock, the scans and
# the checks of the prefix, which cost a few tenths of a second of processor
# at every start (a test script's polls start hundreds). A Wine or font
# update is therefore seen when the place's server starts anew (--stop, or
# any of them ended).
residents=$state/residents
#   residents_up: each program of the record still runs (one that has ended
#   and waits to be collected does not)
residents_up() {
  local pid start now n=0
  [ -f "$residents" ] || return 1
  while read -r pid start; do
    [[ "$pid" =~ ^[0-9]+$ ]] || return 1
    orvo_running_start_of now "$pid"
    [ -n "$now" ] && [ "$now" = "$start" ] || return 1
    n=$((n + 1))
  done <"$residents" 2>/dev/null
  [ "$n" -eq 4 ]
}
#   record_residents: the record made anew from prefix_scan's pids (none
#   when one of them is missing)
record_residents() {
  local pid shown lines= now
  read_line shown "$xpid"
  for pid in "$shown" "$run_services" "$run_keeper" "$run_desktop"; do
    orvo_running_start_of now "$pid"
    [ -n "$now" ] || { rm -f "$residents"; return 0; }
    lines+="$pid $now"$'\n'
  done
  printf '%s' "$lines" >"$residents.new" && mv -f "$residents.new" "$residents"
}

# end_server: the prefix's server ended, and waited for (30 s at most)
end_server() {
  "$server" -k 9>&- 8>&- 2>/dev/null
  timeout 30 "$server" -w 9>&- 8>&- 2>/dev/null
}

# boot_prefix LOG: wineboot makes $WINEPREFIX (not yet made: no program of
# it runs but wineboot's own). A failed boot says why where the caller's
# output shows it, the end of wineboot's log and the space left on the
# prefix's disk (a test run's output may be all that is kept of it), and
# the prefix is made once more from nothing; the first log is kept beside
# the second (LOG.failed).
boot_prefix() {
  local log=$1 try status
  for try in 1 2; do
    "$system" wineboot -i 9>&- 8>&- </dev/null >"$log" 2>&1
    status=$?
    # wineboot's server is not persistent: let it end, so that the persistent
    # one started later starts the services afresh, detached.
    if [ $status -eq 0 ]; then
      "$server" -w 9>&- 8>&-
      return 0
    fi
    echo "wine-run: wineboot failed (status $status) making $WINEPREFIX; the end of $log:" >&2
    tail -n 15 "$log" | sed 's/^/  | /' >&2
    df -h "${WINEPREFIX%/*}" 2>&1 | sed 's/^/  | /' >&2
    end_server
    [ $try -eq 1 ] || return 1
    mv -f "$log" "$log.failed"
    rm -rf "$WINEPREFIX"
    echo "wine-run: making the prefix again" >&2
  done
}

# prepare_prefix LOG: makes $WINEPREFIX (wineboot) unless it is made, and
# brings it to what the tests expect; each step once (stamps in the prefix),
# so that prefixes made before a step get it too.
# Its steps' marks: prefix_marks (tools/wine-template.sh).
prepare_prefix() {
  local log=$1
  if [ ! -f "$WINEPREFIX/.orvo-ready" ]; then
    boot_prefix "$log" || return 1
    touch "$WINEPREFIX/.orvo-ready"
  fi
  # A program that crashes ends at once with Wine's message in its output
  # and the exception's code as its status, instead of waiting for winedbg
  # (which can take minutes on a loaded machine and then shows nothing).
  # Wine starts winedbg also when no debugger is set, so the one set is a
  # program that does not exist: its start fails, and the crash ends the
  # program.
  if [ ! -f "$WINEPREFIX/.orvo-crash-ends" ]; then
    local key ok=1
    for key in 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' \
               'HKLM\Software\Wow6432Node\Microsoft\Windows NT\CurrentVersion\AeDebug'; do
      setsid "$system" reg add "$key" /v Debugger /t REG_SZ /d 'orvo5-no-crash-debugger.exe %ld %ld' /f \
        9>&- 8>&- </dev/null >>"$log" 2>&1 || ok=0
    done
    [ $ok -eq 1 ] && touch "$WINEPREFIX/.orvo-crash-ends"
  fi
  # Wine's visual style is on in a fresh prefix; the GUI tests rely on it
  # (and turn it off through the library's own seam), so the prefix pins it
  # rather than leaving it to Wine's default.
  if [ ! -f "$WINEPREFIX/.orvo-theme-pinned" ]; then
    setsid "$system" reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\ThemeManager' \
      /v ThemeActive /t REG_SZ /d 1 /f 9>&- 8>&- </dev/null >>"$log" 2>&1 \
      && touch "$WINEPREFIX/.orvo-theme-pinned"
  fi
  # Wine names each sound device by a GUID that it makes the first time a
  # program of the prefix lists the devices, and keeps it in the registry.
  # Two programs that list them at once in a fresh prefix (a caller and its
  # peer as a call begins) each make one, and the last to write wins: the
  # other's device is unknown to the driver for the rest of its life, and
  # every DirectSound object it makes fails (Activate: 0x88890004). So the
  # prefix lists them once, before any program of a test: dxdiag's report
  # asks for the render and capture devices. The copies of a template
  # inherit the names.
  if [ ! -f "$WINEPREFIX/.orvo-sound-devices" ]; then
    setsid "$system" dxdiag /t 'C:\windows\temp\orvo-dxdiag.txt' 9>&- 8>&- </dev/null >>"$log" 2>&1 \
      && touch "$WINEPREFIX/.orvo-sound-devices"
    rm -f "$WINEPREFIX/drive_c/windows/temp/orvo-dxdiag.txt"
  fi
  # Wine's bus of human-interface devices (winebus) reads game controllers
  # through SDL where the library is installed, and SDL's event loop wakes
  # about every millisecond: it kept 5 to 7 per cent of a processor busy for
  # each prefix while its services ran (a quarter or more in the emulated
  # machine), beside every test. No program here reads game controllers:
  # the prefix turns SDL off; the bus keeps its other sources (hidraw and
  # input devices). A template has it before its copies start a service.
  if [ ! -f "$WINEPREFIX/.orvo-sdl-off" ]; then
    setsid "$system" reg add 'HKLM\System\CurrentControlSet\Services\winebus' /v 'Enable SDL' \
      /t REG_DWORD /d 0 /f 9>&- 8>&- </dev/null >>"$log" 2>&1 \
      && touch "$WINEPREFIX/.orvo-sdl-off"
  fi
  # wineboot makes the user's folders (Desktop, Documents, Downloads...)
  # links to the HOME it ran with: the template's. Every copy of the
  # template would share that one folder, and a template unpacked in
  # another folder (the emulated machine's cache) links to a HOME that is
  # not there: the shell then has no Desktop, its namespace fails, and a
  # file dialog opens with no folder and saves nothing. The prefix holds
  # them as folders of its own.
  if [ ! -f "$WINEPREFIX/.orvo-own-folders" ]; then
    local link ok=1
    for link in "$WINEPREFIX"/drive_c/users/*/*; do
      [ -L "$link" ] || continue
      { rm -f "$link" && mkdir "$link"; } || ok=0
    done
    [ $ok -eq 1 ] && touch "$WINEPREFIX/.orvo-own-folders"
  fi
  # The fonts and the bridge again only when one of them has changed (a
  # package update): their sizes and times, one process, against the
  # prefix's record of the last copy.
  local sources=() f files=
  for f in /usr/share/wine/fonts/*.ttf /usr/lib/x86_64-linux-gnu/wine/x86_64-windows/xvidcore.dll \
           /usr/lib/i386-linux-gnu/wine/i386-windows/xvidcore.dll; do
    [ -f "$f" ] && sources+=("$f")
  done
  [ ${#sources[@]} -gt 0 ] && files=$(stat --printf '%n:%s:%Y:%Z ' "${sources[@]}" 2>/dev/null)
  local copied
  read_line copied "$WINEPREFIX/.orvo-files"
  if [ "$copied" != "$files" ]; then
    install_bridges
    install_fonts
    echo "$files" >"$WINEPREFIX/.orvo-files"
  fi
}

# make_template: the folder's template prefix, made once (under its own
# lock: the slots of a run make theirs side by side) and left with no server,
# so that what it holds (the registry above all) is on disk when copied.
make_template() {
  (
    flock 8
    export WINEPREFIX=$tdir/wineprefix HOME=$tdir/winehome
    template_current "$WINEPREFIX" && exit 0
    # A template made before a step of prepare_prefix gets it here, once,
    # rather than in each of its copies; one of another Wine is made anew.
    template_made "$WINEPREFIX" || { rm -rf "$tdir"; mkdir -p "$HOME"; }
    sound_config "$HOME"
    prepare_prefix "$tdir/wineboot.log" || exit 1
    "$server" -w 9>&- 8>&-
    echo "$wine_stamp" >"$WINEPREFIX/.orvo-template"
  ) 8>"$tdir.lock"
}

# copy_template DIR: a prefix made of the template. Wine's system folders
# (600 MB of DLLs that no program writes to) are hard links to the
# template's files; everything else (the registry, win.ini, the fonts...)
# is a copy of its own, which the prefix's programs may change.
copy_template() {
  local new=$1 src=$tdir/wineprefix d
  mkdir -p "$new" || return 1
  tar -C "$src" --exclude=./drive_c/windows/system32 --exclude=./drive_c/windows/syswow64 \
    --exclude=./.orvo-template -cf - . | tar -C "$new" -xf - || return 1
  step_done "copied the files"
  for d in system32 syswow64; do
    [ -d "$src/drive_c/windows/$d" ] && { cp -al "$src/drive_c/windows/$d" "$new/drive_c/windows/" || return 1; }
  done
  step_done "linked the system files"
  return 0
}

# With ORVO_WINE_LAYERS=DIR (a folder on a memory file system; the emulated
# machine's init sets it, and runs as root), a slot's prefix is the template
# itself seen through an overlay mount, whose changes go to a layer of the
# slot's own in DIR. There the template lies on the host's files, shared
# read-only under the machine's own overlay, where each hard link of
# copy_template first copies its file whole: 1.2 GB through the machine's
# file sharing for the first slot, a minute or more of its time. The layer
# takes only the files that the slot's programs change. Slots only: a
# test's own prefix lies in a folder that the test removes, which a mount
# would outlive.
layered() { [ -n "$slot" ] && [ -n "${ORVO_WINE_LAYERS:-}" ]; }
#   layer_template DIR: DIR shows the template's prefix, changes in a layer
layer_template() {
  local new=$1 layer=$ORVO_WINE_LAYERS/${state//\//_}
  rm -rf "$layer" && mkdir -p "$layer/upper" "$layer/work" "$new" || return 1
  echo "$wine_stamp" >"$layer/upper/.orvo-copy" || return 1
  mount -t overlay overlay -o "lowerdir=$tdir/wineprefix,upperdir=$layer/upper,workdir=$layer/work" "$new" \
    || return 1
  # A copy does not carry the template's mark; neither does a layer.
  rm -f "$new/.orvo-template"
  step_done "laid the prefix over the template"
}

#   remove_prefix DIR: a copy of the template, or a layer over it, removed
remove_prefix() {
  layered && umount "$1" 2>/dev/null
  rm -rf "$1"
}

setup_prefix() {
  local made
  read_line made "$WINEPREFIX/.orvo-copy"
  if [ -f "$WINEPREFIX/.orvo-copy" ] && [ "$made" != "$wine_stamp" ]; then
    end_server
    remove_prefix "$WINEPREFIX"
  fi
  if [ ! -f "$WINEPREFIX/.orvo-ready" ]; then
    # A copy of the template: a second, where wineboot takes tens of them.
    make_template || { echo "wine-run: no template prefix in $tdir" >&2; return 1; }
    step_done "template ready"
    remove_prefix "$WINEPREFIX"
    rm -rf "$WINEPREFIX.new"
    if layered; then
      layer_template "$WINEPREFIX" \
        || { echo "wine-run: cannot lay $WINEPREFIX over the template prefix $tdir/wineprefix (layer in $ORVO_WINE_LAYERS)" >&2; return 1; }
    else
      # The template is read under its lock, shared: a copy never takes it
      # while make_template gives it a step it lacks (a step that failed on
      # a loaded machine is made again there, and its server then rewrites
      # the registry files that the copy would take half written).
      ( flock -s 8 && copy_template "$WINEPREFIX.new" ) 8>"$tdir.lock" \
        && echo "$wine_stamp" >"$WINEPREFIX.new/.orvo-copy" \
        && mv "$WINEPREFIX.new" "$WINEPREFIX" \
        || { echo "wine-run: cannot copy the template prefix $tdir/wineprefix" >&2; return 1; }
    fi
  fi
  prepare_prefix "$state/wineboot.log" || return 1
  step_done "prefix ready"
}

if residents_up; then
  step_done "found ready"
else (
  # The server, Xvfb and the system programs serve every test of the build
  # folder: none of them belongs to the run that happened to start it.
  unset ORVO_RUN_ID
  export WINELOADER=$system
  flock 9
  step_done "lock taken"
  read_wine_stamp
  start_xvfb || exit 1
  step_done "display up"
  # Wine's desktop process starts with the first program and serves every
  # later one: it must see the display, or no window can ever be created.
  read_line DISPLAY "$xdisp"
  export DISPLAY=${ORVO_DISPLAY:-$DISPLAY}
  setup_prefix || exit 1
  # Nothing started here may inherit the lock's descriptor, or it would hold
  # the lock; each starts in a session of its own (setsid), so that no test's
  # process group, ended at its close, takes it along.
  prefix_scan
  if [ -z "$run_services" ]; then
    # Keep the server alive between test programs; --stop ends it. What the
    # server says goes to a log of the folder: a program it ends for a fault
    # in their exchange (a protocol error) shows nothing of it itself.
    echo "wine-run: server started $(date -u '+%F %T')" >>"$state/wineserver.log"
    "$server" -p600 9>&- </dev/null >>"$state/wineserver.log" 2>&1
    step_done "server up"
    # Wine's system services (services.exe, winedevice, rpcss...) start with
    # the first program and outlive it; started by a test they would inherit
    # its output pipe and keep CTest waiting. Start them here, detached.
    setsid "$system" cmd.exe /c exit 9>&- </dev/null >>"$state/wineboot.log" 2>&1
    step_done "services up"
    prefix_scan
  fi
  # Wine's desktop process starts with the first program that needs it and
  # ends about a second after the last one has ended. Left to the tests,
  # programs starting side by side would race with a desktop that is
  # starting or ending (a window then fails, or its program waits in vain),
  # and the desktop would belong to whichever test started it. So a program
  # of the desktop that only waits (a ping of 46 days) is started here,
  # detached, and keeps the desktop until --stop ends the server. Should the
  # desktop not come up in time, the programs start it themselves.
  if [ -z "$run_keeper" ] || [ -z "$run_desktop" ]; then
    if [ -z "$run_keeper" ]; then
      setsid "$system" cmd.exe /c "$keeper >nul" 9>&- </dev/null >>"$state/wineboot.log" 2>&1 &
    fi
    # The keeper does not always bring the desktop up itself, and a start of
    # the desktop has been seen to come to nothing (no desktop, no error): it
    # is started whenever none is running or starting, at most every 5 s.
    # The bound counts seconds, not rounds: on a loaded machine one round of
    # process scans takes most of a second; on a slow one (ORVO_SPEED_FACTOR)
    # the desktop takes that many times longer.
    local_start=$SECONDS launched= desktop_wait=$(orvo_scaled 60)
    until prefix_scan; [ -n "$run_keeper" ] && [ -n "$run_desktop" ]; do
      if [ $((SECONDS - local_start)) -ge "$desktop_wait" ]; then
        echo "wine-run: Wine's desktop did not start within $desktop_wait s (see $state/wineboot.log)" >&2
        break
      fi
      if [ -z "$run_explorer" ] && { [ -z "$launched" ] || [ $((SECONDS - launched)) -ge 5 ]; }; then
        setsid "$system" explorer.exe /desktop 9>&- </dev/null >>"$state/wineboot.log" 2>&1 &
        launched=$SECONDS
      fi
      sleep 0.2
    done
    step_done "desktop up"
  fi
  [ -n "$run_services" ] && [ -n "$run_keeper" ] && [ -n "$run_desktop" ] && xvfb_up && record_residents
  exit 0
) 9>"$state/wine-run.lock" || exit 2
fi

# The run command shows windows on the user's own display when there is one.
read_line DISPLAY "$xdisp"
export DISPLAY=${ORVO_DISPLAY:-$DISPLAY}
# What a test script needs of its place: the display for xdotool, the prefix
# for what programs leave in it, the folder for the server's log.
case "$show" in
  '') ;;
  display) echo "$DISPLAY"; exit 0 ;;
  prefix) echo "$WINEPREFIX"; exit 0 ;;
  dir) echo "$state"; exit 0 ;;
  *) echo "wine-run: --show display|prefix|dir" >&2; exit 2 ;;
esac
[ $# -gt 0 ] || exit 0
budget=${ORVO_WATCHDOG_SECONDS:-0}
[[ "$budget" =~ ^[1-9][0-9]*$ ]] || exec "$loader" "$@"

# The prefix's processes, for a program that did not end in time.
show_prefix() {
  local p shown=0
  echo "wine-run: processes of $WINEPREFIX:"
  for p in $(env -u ORVO_RUN_ID grep -lzsxF "WINEPREFIX=$WINEPREFIX" /proc/[0-9]*/environ); do
    p=${p#/proc/}; p=${p%/environ}
    [ "$p" = "$$" ] || [ "$p" = "$BASHPID" ] && continue
    orvo_describe_pids "$p"; shown=1
  done
  [ $shown -eq 1 ] || echo "  (none)"
}

export ORVO_RUN_ID=${ORVO_RUN_ID:+$ORVO_RUN_ID/}w$$
export ORVO_PROCS_LABEL="wine-run (${1##*/})"
program=
ended() {  # ended STATUS: ends what is left of the program's run, exits
  trap - TERM INT HUP
  [ -n "$program" ] && orvo_end_group "$program"
  orvo_end_run "$ORVO_RUN_ID"
  exit "$1"
}
trap 'echo "wine-run: stopped by a signal"; ended 143' TERM INT HUP
# Its own process group (setsid), so that it and its children end together;
# stdin stays the runner's (a background job would get /dev/null).
exec 3<&0
setsid "$loader" "$@" <&3 3<&- &
program=$!
exec 3<&-
# The first of the program and the timer to end wakes the runner; a signal
# interrupts the wait at once.
# The budget counts from the runner's start (waiting for the lock and a new
# prefix included), as CTest's time-out does.
left=$((budget - SECONDS))
sleep "$((left > 0 ? left : 1))" &
timer=$!
first=
wait -n -p first "$program" "$timer"
status=$?
if [ "$first" != "$program" ]; then
  echo "wine-run: $1 still running after $budget s (watchdog): ending it"
  show_prefix
  ended 124
fi
kill "$timer" 2>/dev/null
program=
# A test program that CTest started through the runner and that failed is
# named with its status and time: one that ends at its start prints nothing
# itself, and CTest shows neither. (Wine ends a program whose start failed
# with the low byte of the NT status: 0x35 a missing DLL, 0x42 a DLL whose
# start failed, 1 an unsuccessful call.)
if [ "$status" -ne 0 ]; then
  read_line parent "/proc/$PPID/comm"
  if [ "$parent" = ctest ]; then
    since_start took
    printf 'wine-run: %s ended with status %d after %s s\n' "${1##*/}" "$status" "$took" >&2
  fi
fi
ended "$status"
