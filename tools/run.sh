#!/bin/bash
# Starts Orvo5 as a user starts it: set-up and build if needed, then
# Orvo5.exe itself (its main window, tray icon and service) under Wine,
# logged in to a local stand-in of the maker's servers. The product build
# (i686) runs where this machine runs 32-bit code, else its x86_64 twin.
#
#   tools/run.sh [--user brisk|tovik] [--bind ADDR] [--port N] [--headless]
#                [--dir DIR] [--build DIR] [--fresh]
#
#   --user NAME   the development account (brisk, the default, or tovik);
#                 a second run with the other account beside a first one
#                 joins the first one's stand-in, so the two can call each
#                 other and send each other files
#   --bind ADDR   where the browser page is served (ORVO_RUN_BIND; default
#                 127.0.0.1, this machine only)
#   --port N      its port (ORVO_RUN_PORT; default 6080 for brisk, 6081 for
#                 tovik, or a free one when that is taken; 0: a free one)
#   --headless    the browser page even when DISPLAY is set (ORVO_RUN_HEADLESS=1)
#   --dir DIR     the run folder (ORVO_RUN_DIR; default build/run): per user a
#                 copy of the program with its settings file, demo folders and
#                 a Wine prefix of its own, kept from one run to the next
#   --build DIR   the build folder (default build/i686 or build/x86_64)
#   --fresh       the user's settings, folders and prefix made anew
#   --start PEER:PATH
#                 while the user's run goes on, starts Orvo5 with PEER:PATH
#                 beside its program, as the browser add-ons do: a voice call
#                 (PEER:/_AUDIO_/text), a video call (PEER:/_VIDEO_/M/text),
#                 files sent into the peer's incoming folder (PEER:/_SF_/)
#                 or a download of the peer's file (PEER:/_PUB_/NAME); ends
#                 with that window, with its exit status
#
# With DISPLAY set the windows appear on that display. Without one the
# program runs on a virtual display (Xvfb) inside Wine's desktop with a task
# bar (its tray icon is there), which x11vnc serves and websockify with
# noVNC shows in a browser. Ctrl+C or SIGTERM ends the program and every
# process this command started (Wine's server and programs, Xvfb, x11vnc,
# websockify, and the stand-in when this run started it).
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
. "$here/env.sh"
. "$here/procs.sh"
. "$here/speed.sh"

say() { echo "run: $*"; }
die() { echo "run: $*" >&2; exit 1; }

user=brisk bind=${ORVO_RUN_BIND:-127.0.0.1} port=${ORVO_RUN_PORT:-} headless=${ORVO_RUN_HEADLESS:-0}
run=${ORVO_RUN_DIR:-$root/build/run} build= fresh=0 start=
while [ $# -gt 0 ]; do
  case "$1" in
    --user) user=${2:-}; shift 2 ;;
    --bind) bind=${2:-}; shift 2 ;;
    --port) port=${2:-}; shift 2 ;;
    --headless) headless=1; shift ;;
    --dir) run=${2:-}; shift 2 ;;
    --build) build=${2:-}; shift 2 ;;
    --fresh) fresh=1; shift ;;
    --start) start=${2:-}; shift 2 ;;
    -h|--help) sed -n '2,/^set -u/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) die "unknown option $1 (see $0 --help)" ;;
  esac
done
# The development accounts of the stand-in (tools/standin/dev-accounts.txt).
case "$user" in
  brisk) password=brisk default_port=6080 ;;
  tovik) password=lumo default_port=6081 ;;
  *) die "--user: brisk or tovik (the stand-in's development accounts)" ;;
esac
[ -z "$port" ] || [[ "$port" =~ ^[0-9]+$ && "$port" -le 65535 ]] || die "--port: a port number"
[[ "$bind" =~ ^[A-Za-z0-9.:_-]+$ ]] || die "--bind: an address"
started=$SECONDS
winpath() { echo "Z:$(echo "$1" | tr / '\\')"; }

# A running user's place: its Wine prefix and display, as the run noted them.
if [ -n "$start" ]; then
  [[ "$start" == ?*:* ]] || die "--start PEER:PATH, e.g. brisk:/_AUDIO_/Hello"
  [ -d "$run" ] && run=$(cd "$run" && pwd)
  home=$run/$user
  other=
  [ -f "$home/running.pid" ] && read -r other <"$home/running.pid"
  [[ "$other" =~ ^[0-9]+$ ]] && kill -0 "$other" 2>/dev/null && [ -f "$home/session" ] ||
    die "Orvo5 of $user does not run from $run: start it first (tools/run.sh --user $user)"
  arch= build= shown_on=
  while IFS='=' read -r key value; do
    case "$key" in arch) arch=$value ;; build) build=$value ;; display) shown_on=$value ;; esac
  done <"$home/session"
  if [ -n "$shown_on" ]; then
    export XAUTHORITY=${XAUTHORITY:-$HOME/.Xauthority} ORVO_DISPLAY=$shown_on
  else
    unset ORVO_DISPLAY
  fi
  # The add-ons hand "peer:path" over as the command line's plain text, with
  # its spaces; Wine would quote an argument that has spaces, and the quote
  # would become part of the peer's name. So each word is an argument of its
  # own, which Wine joins with spaces. The prefix's own desktop takes the
  # window (see the deployment values).
  # Its working folder is the user's Downloads of the run, where Save As
  # opens: never the caller's folder among the user's own files.
  set -f
  read -ra words <<<"$start"
  mkdir -p "$home/Downloads" && cd "$home/Downloads" || die "cannot use $home/Downloads"
  exec "$here/wine-run.sh" --build "$home/wine" --template "$build" --arch "$arch" \
    "$(winpath "$home/program/Orvo5.exe")" "${words[@]}"
fi

# Set-up and the build say what they do: on a fresh clone they take
# minutes before the program starts. Their whole output goes to logs.
mkdir -p "$root/build" || die "cannot make $root/build"
setup_log=$root/build/setup.log
say "set-up: what Orvo5 needs, from Debian's packages (a fresh machine installs them and cross-builds two libraries: several minutes; log: $setup_log)"
"$here/setup.sh" >"$setup_log" 2>&1 || { tail -20 "$setup_log" >&2; die "set-up failed (see $setup_log)"; }
arch=$("$here/arch-probe.sh") || die "cannot tell whether this machine runs 32-bit code"
[ -n "$build" ] || build=$root/build/$arch
if [ ! -f "$build/build.ninja" ]; then
  say "configuring the $arch build in $build"
  "$here/configure.sh" "$arch" "$build" >"$root/build/configure-run.log" 2>&1 ||
    { tail -20 "$root/build/configure-run.log" >&2; die "configuring $build failed (see $root/build/configure-run.log)"; }
fi
build_log=$root/build/build-run.log
steps=$(ninja -C "$build" -n Orvo5 2>/dev/null | grep -c '^\[')
if [ "${steps:-0}" -gt 0 ]; then
  say "building Orvo5 ($steps steps; a fresh clone takes a few minutes; log: $build_log)"
  # ninja's "[done/all]" lines, told at each further tenth.
  ninja -C "$build" Orvo5 2>&1 | tee "$build_log" | awk '
    match($0, /^\[[0-9]+\/[0-9]+\]/) {
      split(substr($0, 2, RLENGTH - 2), n, "/")
      p = int(n[1] * 10 / n[2]) * 10
      if (p > told) { told = p; printf "run: building Orvo5: %d%% (%d of %d)\n", p, n[1], n[2]; fflush() }
    }'
  [ "${PIPESTATUS[0]}" -eq 0 ] || { tail -30 "$build_log" >&2; die "building Orvo5 failed (see $build_log)"; }
else
  ninja -C "$build" Orvo5 >"$build_log" 2>&1 || { tail -30 "$build_log" >&2; die "building Orvo5 failed (see $build_log)"; }
fi
build=$(cd "$build" && pwd)

mkdir -p "$run" || die "cannot make the run folder $run"
run=$(cd "$run" && pwd)
home=$run/$user
wine=$home/wine
runner() { "$here/wine-run.sh" --build "$wine" --template "$build" --arch "$arch" "$@"; }

# One run per user and run folder: the second would share the first one's
# prefix and find its program running.
if [ -f "$home/running.pid" ]; then
  read -r other <"$home/running.pid"
  if [[ "$other" =~ ^[0-9]+$ ]] && kill -0 "$other" 2>/dev/null &&
     tr '\0' ' ' <"/proc/$other/cmdline" 2>/dev/null | grep -q 'run\.sh'; then
    die "Orvo5 of $user already runs from $run (process $other); end it first, or use --user or --dir"
  fi
fi
if [ "$fresh" -eq 1 ] && [ -d "$home" ]; then
  [ -d "$wine/wineprefix" ] && "$here/wine-run.sh" --build "$wine" --stop >/dev/null 2>&1
  rm -rf "$home"
fi
mkdir -p "$home" "$wine" || die "cannot make $home"
echo $$ >"$home/running.pid"

# Everything this run starts carries its id, so that the clean-up finds
# what Wine detached too.
export ORVO_RUN_ID=${ORVO_RUN_ID:+$ORVO_RUN_ID/}run$$
export ORVO_PROCS_LABEL=run
program= program_start= vnc= vnc_start= web= web_start= standin= standin_start=
# start_of PID: the start time that, with the pid, names a process started
# with setsid (and so its group).
start_of() { orvo_start_time "$1"; }
cleaning=0
cleanup() {
  [ "$cleaning" -eq 1 ] && return
  cleaning=1
  # The run's output may have no reader any more: piped into tee or a
  # pager, the same Ctrl+C ended that reader, and a write to the pipe would
  # end this shell half way through. Its words are lost then, never the
  # clean-up.
  trap '' INT TERM HUP PIPE
  say() { echo "run: $*" 2>/dev/null; }
  say "ending Orvo5 and what this run started..."
  [ -n "$program" ] && orvo_end_group "$program" "$program_start"
  if [ -d "$wine/wineprefix" ]; then
    # The display's server is told to end and not waited for: this run
    # waits, so that it has ended when the run has.
    local xvfb= xvfb_start=
    [ -f "$wine/xvfb.pid" ] && read -r xvfb <"$wine/xvfb.pid"
    [[ "$xvfb" =~ ^[0-9]+$ ]] && xvfb_start=$(start_of "$xvfb")
    "$here/wine-run.sh" --build "$wine" --stop >/dev/null 2>&1
    orvo_end_prefixes "$wine/wineprefix"
    if [ -n "$xvfb_start" ]; then
      for _ in $(seq 100); do [ "$(start_of "$xvfb")" = "$xvfb_start" ] || break; sleep 0.1; done
      [ "$(start_of "$xvfb")" = "$xvfb_start" ] && kill -KILL "$xvfb" 2>/dev/null
    fi
  fi
  [ -n "$web" ] && orvo_end_group "$web" "$web_start"
  [ -n "$vnc" ] && orvo_end_group "$vnc" "$vnc_start"
  if [ -n "$standin" ]; then
    orvo_end_group "$standin" "$standin_start"
    rm -f "$run/standin/pid" "$run/standin/ready.json"
  fi
  orvo_end_run "$ORVO_RUN_ID" >/dev/null
  rm -f "$home/running.pid" "$home/session"
  say "stopped; nothing of this run is left running"
}
trap 'cleanup; exit 130' INT
trap 'cleanup; exit 143' TERM HUP
# The reader of the output went away (its pipe closed): nobody follows the
# run any more, and it ends as it would on Ctrl+C.
trap 'cleanup; exit 141' PIPE
trap cleanup EXIT


# The stand-in: joined when another run of this folder keeps one, else
# started here (on ports the system picks, loopback only) and ended with
# this run.
mkdir -p "$run/standin"
exec 9>"$run/standin/lock"
flock 9
joined=0
if [ -f "$run/standin/pid" ] && [ -s "$run/standin/ready.json" ]; then
  read -r spid sstart <"$run/standin/pid"
  if [[ "$spid" =~ ^[0-9]+$ ]] && [ "$(start_of "$spid")" = "$sstart" ]; then joined=1; fi
fi
if [ "$joined" -eq 0 ]; then
  rm -f "$run/standin/ready.json"
  # It keeps the accounts signed up in the program in the run folder, so
  # that a later run's stand-in knows the account the kept settings name.
  setsid python3 "$root/tools/standin/standin.py" --web-port 0 --rendezvous-port 0 --control-port 0 \
    --accounts "$root/tools/standin/dev-accounts.txt" --keep-accounts "$run/standin/accounts.txt" \
    --ready-file "$run/standin/ready.json" \
    9>&- </dev/null >"$run/standin/standin.log" 2>&1 &
  standin=$!
  standin_start=$(start_of "$standin")
  echo "$standin $standin_start" >"$run/standin/pid"
  # Counted from the stand-in's own start: the set-up and build before it
  # take their own time.
  until=$((SECONDS + $(orvo_scaled 120)))
  until [ -s "$run/standin/ready.json" ]; do
    kill -0 "$standin" 2>/dev/null || { cat "$run/standin/standin.log" >&2; flock -u 9; die "the stand-in did not start"; }
    [ "$SECONDS" -lt "$until" ] || { flock -u 9; die "the stand-in did not start within $(orvo_scaled 120) s"; }
    sleep 0.1
  done
fi
flock -u 9
exec 9>&-
read -r sweb spush srendezvous scontrol < <(python3 -c '
import json, sys
p = json.load(open(sys.argv[1]))
print(p["web_port"], p["push_port"], p["rendezvous_port"], p["control_port"])' "$run/standin/ready.json")
[ -n "$scontrol" ] || die "cannot read the stand-in's ports from $run/standin/ready.json"

# The user's program folder: a copy of Orvo5.exe whose settings file beside
# it names the development account and the demo folders (kept when they
# exist, so that what the user changes in the program stays).
mkdir -p "$home/program" "$home/Shared" "$home/Incoming" "$home/Hosted" "$home/Downloads"
cp -f "$build/app/Orvo5.exe" "$home/program/Orvo5.exe" || die "cannot copy Orvo5.exe"
if [ ! -f "$home/program/hostcfg.txt" ]; then
  printf 'username=%s\r\npassword=%s\r\nhfPath=%s\r\npsfPath=%s\r\nifPath=%s\r\nenableSharedFolders=1\r\nenableIncomingFolder=1\r\nenableAudioCall=1\r\nenableVideoCall=1\r\n' \
    "$user" "$password" "$(winpath "$home/Hosted")" "$(winpath "$home/Shared")" "$(winpath "$home/Incoming")" \
    >"$home/program/hostcfg.txt"
  chmod 600 "$home/program/hostcfg.txt"
fi
if [ -z "$(ls -A "$home/Shared")" ]; then
  printf 'Hello from %s.\r\nThese files are shared by Orvo5 from %s.\r\n' "$user" "$home/Shared" >"$home/Shared/readme.txt"
  # ImageMagick's built-in pictures: no file from outside.
  convert rose: "$home/Shared/rose.jpg" 2>/dev/null
  convert wizard: -resize 50% "$home/Shared/wizard.png" 2>/dev/null
  convert -size 320x200 gradient:navy-gold "$home/Shared/sunset.jpg" 2>/dev/null
fi

# The deployment values: where the program finds the service (the
# stand-in), in the prefix's registry as an installation names them.
cat >"$home/deployment.reg" <<REG
REGEDIT4

[HKEY_CURRENT_USER\\Software\\Orvo5]
"WebServiceHost"="127.0.0.1"
"WebServicePort"="$sweb"
"ConferenceHost"="127.0.0.1"
"ConferencePort"="$spush"
"RendezvousHost"="127.0.0.1"
"RendezvousPort"="$srendezvous"
REG
# With a display of the user's, Wine's desktop (and with it the tray) lives
# there too: it starts with the prefix's first program.
shown=0
if [ -n "${DISPLAY:-}" ] && [ "$headless" != 1 ]; then
  shown=1
  # Wine runs with a HOME of its own: X's authority file is named for it.
  export XAUTHORITY=${XAUTHORITY:-$HOME/.Xauthority}
  export ORVO_DISPLAY=$DISPLAY
else
  unset ORVO_DISPLAY
fi
# Without a display of the user's, every program of the prefix runs in
# Wine's desktop "shell" (a virtual desktop with a task bar, whose tray shows
# the program's icon), and so do those started later beside it (--start,
# tools that read window trees); with one, each window is the display's own.
if [ "$shown" -eq 1 ]; then
  printf '\n[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]\n"Desktop"=-\n' >>"$home/deployment.reg"
else
  printf '\n[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]\n"Desktop"="shell"\n\n[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]\n"shell"="1280x1024"\n' \
    >>"$home/deployment.reg"
fi
status=0
runner regedit /S "$(winpath "$home/deployment.reg")" 9>&- </dev/null >"$home/wine.log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  # A test's output may be all that is kept of the run: the log's end too.
  tail -n 20 "$home/wine.log" | tr -d '\r' | sed 's/^/run:   | /' >&2
  die "the Wine prefix or its registry could not be made ready (status $status; see $home/wine.log)"
fi

# port_free PORT: nothing listens there yet.
port_free() { ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
# wait_listening PORT PID WHAT: until PORT answers, while PID runs.
wait_listening() {
  local until=$((SECONDS + $(orvo_scaled 120)))
  while port_free "$1"; do
    kill -0 "$2" 2>/dev/null || die "$3 ended at its start (see $home/$3.log)"
    [ "$SECONDS" -lt "$until" ] || die "$3 did not listen on port $1 within $(orvo_scaled 120) s (see $home/$3.log)"
    sleep 0.1
  done
}

printf 'arch=%s\nbuild=%s\ndisplay=%s\n' "$arch" "$build" "${ORVO_DISPLAY:-}" >"$home/session"
exe=$(winpath "$home/program/Orvo5.exe")
page=
if [ "$shown" -eq 1 ]; then
  setsid "$here/wine-run.sh" --build "$wine" --template "$build" --arch "$arch" "$exe" \
    9>&- </dev/null >"$home/orvo5.log" 2>&1 &
  program=$!
  program_start=$(start_of "$program")
  say "Orvo5's windows appear on display $DISPLAY"
else
  display=$(runner --show display 2>>"$home/wine.log") || die "no virtual display (see $home/wine.log)"
  # The browser page: x11vnc serves the display on the loopback only,
  # websockify carries it to noVNC's page on the bind address.
  if [ -z "$port" ]; then
    port=$default_port
    port_free "$port" || port=0
  fi
  [ "$port" = 0 ] && port=$(free_port)
  vport=$(free_port)
  setsid x11vnc -display "$display" -rfbport "$vport" -localhost -forever -shared -nopw -quiet \
    -noxdamage 9>&- </dev/null >"$home/x11vnc.log" 2>&1 &
  vnc=$!
  vnc_start=$(start_of "$vnc")
  wait_listening "$vport" "$vnc" x11vnc
  setsid websockify --web /usr/share/novnc "$bind:$port" "127.0.0.1:$vport" \
    9>&- </dev/null >"$home/websockify.log" 2>&1 &
  web=$!
  web_start=$(start_of "$web")
  wait_listening "$port" "$web" websockify
  # Wine's desktop "shell" with its task bar fills the screen (see the
  # deployment values); the program's tray icon shows there.
  setsid "$here/wine-run.sh" --build "$wine" --template "$build" --arch "$arch" "$exe" \
    9>&- </dev/null >"$home/orvo5.log" 2>&1 &
  program=$!
  program_start=$(start_of "$program")
  host=$bind
  case "$bind" in 0.0.0.0|::) host=$(hostname) ;; esac
  case "$host" in *:*) host="[$host]" ;; esac
  page="http://$host:$port/vnc.html?autoconnect=1&resize=scale"
fi

say "Orvo5 ($arch build) as $user, files in $home"
if [ "$joined" -eq 1 ]; then
  say "stand-in of the maker's servers: the one of the run already going (http://127.0.0.1:$sweb)"
else
  say "stand-in of the maker's servers: http://127.0.0.1:$sweb (control http://127.0.0.1:$scontrol/control/)"
fi
if [ -n "$page" ]; then
  echo
  echo "Open in a browser: $page"
  case "$bind" in
    127.*|localhost|::1) echo "  (served on $bind: this machine only; --bind ADDR or ORVO_RUN_BIND=ADDR serves another address)" ;;
    *) echo "  (served on $bind without a password: whoever reaches it uses the program)" ;;
  esac
fi
echo
# The program logs in with the account its settings name: the user's, or
# one that Sign Up or Login As Another User chose in an earlier run (the
# folder keeps both). A login the service refuses leaves the program's
# login prompt up: the run says so and waits for the answer.
settings=$home/program/hostcfg.txt again=
[ "$user" = brisk ] || again=" --user $user"
login_state() { python3 "$root/tools/standin/login_state.py" "$scontrol" "$settings"; }
say "waiting for Orvo5 to log in..."
login_until=$((SECONDS + $(orvo_scaled 600))) told= state=
until state=$(login_state) && [ "${state%% *}" = in ]; do
  if ! kill -0 "$program" 2>/dev/null; then
    wait "$program"
    die "Orvo5 ended before it logged in, with exit status $? (see $home/orvo5.log)"
  fi
  if [ -n "$state" ] && [ "${state%% *}" != waiting ] && [ "$state" != "$told" ]; then
    told=$state login_until=
    case "$state" in
      none\ *) say "the kept settings ($settings) name no account: Orvo5 asks for a new one" ;;
      "refused known "*) say "the service refused the login as ${state#* * } that the kept settings ($settings) name: another password than the account's" ;;
      *) say "the service refused the login as ${state#* * } that the kept settings ($settings) name: the stand-in knows no such account" ;;
    esac
    say "answer Orvo5's window (the development accounts: brisk / brisk, tovik / lumo), or start afresh: tools/run.sh --fresh$again"
  fi
  [ -z "$login_until" ] || [ "$SECONDS" -lt "$login_until" ] ||
    die "Orvo5 did not log in within $(orvo_scaled 600) s (see $home/orvo5.log)"
  sleep 0.5
done
account=${state#* * }
[ "$account" = "$user" ] ||
  say "its kept settings name the account $account, chosen in the program; tools/run.sh --fresh$again starts again as $user"
say "Orvo5 logged in as $account after $((SECONDS - started)) s; its first login shows a box with its address (answer OK)"
# The program's own web server listens on its fixed port 90 (as root; a
# second program on this machine finds the port taken).
direct=0
for _ in $(seq 50); do
  code=$(curl -s -o /dev/null -w '%{http_code}' --noproxy '*' -m 5 "http://127.0.0.1:90/_PUB_/" 2>/dev/null)
  [ "${code:-000}" != 000 ] && { direct=1; break; }
  sleep 0.2
done
# Port 90 may answer for another program: the first user's, when this is
# the second run. Only a port that this run's Wine prefix holds is this
# program's web server (Wine's server holds its programs' sockets: the
# holder is a process of the prefix, if not the program itself).
holders=
[ "$direct" -eq 1 ] && holders=$(ss -Hltnp 'sport = :90' 2>/dev/null | grep -o 'pid=[0-9]*' | cut -d= -f2)
ours=0
for p in $holders; do orvo_prefix_pids "$wine" | grep -qx "$p" && ours=1; done
echo
if [ "$ours" -eq 1 ]; then
  echo "Its web server directly (its shared folder $home/Shared):"
  echo "  \$ curl http://127.0.0.1:90/_PUB_/readme.txt"
elif [ -n "$holders" ]; then
  whose=$(orvo_prefixes_of $holders | head -1)
  echo "Its web server does not answer directly: port 90 is another program's"
  echo "  (${whose:+the one in the Wine prefix $whose, }process $(echo $holders | tr ' ' ',')),"
  echo "  found taken when this program started; it answers through the service (below)."
elif [ "$direct" -eq 1 ]; then
  echo "Its web server directly (its shared folder $home/Shared; the port's holder could not be told):"
  echo "  \$ curl http://127.0.0.1:90/_PUB_/readme.txt"
else
  echo "Its web server does not answer on port 90: another program holds the port, or Wine may not bind it without root."
fi
echo "A friend's browser through the service (the stand-in relays to the program):"
echo "  \$ curl http://127.0.0.1:$sweb/$account/_PUB_/readme.txt"
echo "A file the service pushes into the incoming folder ($home/Incoming/from friend/):"
echo "  \$ curl -d '{\"files\":[{\"name\":\"note.txt\",\"data_b64\":\"SGVsbG8gZnJvbSBhIGZyaWVuZA0K\"}]}' 'http://127.0.0.1:$scontrol/control/download?user=$account&subfolder=from%20friend'"
if [ "$user" = brisk ]; then
  echo "A second user's program for a call or a transfer, from another terminal: tools/run.sh --user tovik"
else
  echo "Call or send files to brisk from here, and brisk to tovik."
fi
echo
say "Ctrl+C ends Orvo5 and everything this command started (ready after $((SECONDS - started)) s)"
# Until the program ends (Exit in its window) or a signal comes.
wait "$program"
program=
say "Orvo5 has ended"
