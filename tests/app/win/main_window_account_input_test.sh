#!/bin/bash
# The main window's Account menu and tray icon with real input (xdotool) in
# Wine's desktop "shell", whose task bar has a notification area: a copy of
# Orvo5.exe logged in as brisk to a fresh stand-in of the service. Clicks on
# the menu bar's Account title and on each command: Manage My Account,
# Forgot My Password and Visit My Website open their addresses in the
# system's web browser (Wine's winebrowser, here handing them to a recorder
# script), and the stand-in answers each with its own page; Login As Another
# User asks with its prompt and, with tovik's account typed in, the service
# starts again as tovik; Sign Up A New Account makes wren's account and the
# service starts as wren. Close Window hides the window, a click on the tray
# icon shows it again; Exit and Yes end the program and the icon leaves the
# task bar. Pictures of the menu and the account dialogs go to the test's
# output folder.
#   main_window_account_input_test.sh <source dir> <build dir> <arch> <Orvo5.exe> <orvo-wintree.exe>
set -u
src=$1 build=$2 arch=$3 prog=$4 wintree=$5
runner=$src/tools/wine-run.sh
. "$src/tests/support/guard.sh"
. "$src/tests/support/menu_clicks.sh"
guard_init accountinput 800
out=$PWD
rm -f "$out"/*.png
DISPLAY=$("$runner" --build "$build" --arch "$arch" --show display) || exit 2
export DISPLAY
cd "$guard_dir" || exit 2
fail() { guard_fail "main_window_account_input_test: $*"; }

# --- the stand-in of the service, on ports the system picks
guard_bg "$guard_dir/standin.log" python3 "$src/tools/standin/standin.py" --web-port 0 --push-port 0 \
  --rendezvous-port 0 --control-port 0 --user brisk:brisk --user tovik:lumo --ready-file "$guard_dir/ready.json"
guard_until 60 test -s "$guard_dir/ready.json" || fail "the stand-in did not start"
read -r web push rendezvous control < <(python3 -c '
import json, sys
p = json.load(open(sys.argv[1]))
print(p["web_port"], p["push_port"], p["rendezvous_port"], p["control_port"])' "$guard_dir/ready.json")
service=http://127.0.0.1:$web
# state: the stand-in's word on the account the settings name ("in known
# brisk"). No answer fails the test: an empty state is unlike every state,
# and a check that the service no longer runs as someone would pass on it.
state() {
  python3 "$src/tools/standin/login_state.py" "$control" "$guard_dir/hostcfg.txt" ||
    fail "the stand-in (control port $control) gave no login state"
}

# --- the slot's registry for this test: the deployment values that point
# the program at the stand-in, and a web browser that records what it is
# asked to open (winebrowser hands each address to the first program of
# its list). Removed on every way out. The list names the recorder bare,
# found on PATH: winebrowser cuts a program's path at its first space, and
# the test's folder lies in the clone's, whose path may hold one.
recorder=orvo5-open-recorder
cat >"$recorder" <<EOF
#!/bin/sh
printf '%s\n' "\$@" >>"$guard_dir/opened.txt"
EOF
chmod +x "$recorder"
export PATH=$guard_dir:$PATH
winpath() { echo "Z:$(echo "$1" | tr / '\\')"; }
values='"WebServiceHost"="127.0.0.1"
"WebServicePort"="'$web'"
"ConferenceHost"="127.0.0.1"
"ConferencePort"="'$push'"
"RendezvousHost"="127.0.0.1"
"RendezvousPort"="'$rendezvous'"'
printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Orvo5]\n%s\n\n[HKEY_CURRENT_USER\\Software\\Wine\\WineBrowser]\n"Browsers"="%s"\n' \
  "$values" "$recorder" >set.reg
printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Orvo5]\n%s\n\n[HKEY_CURRENT_USER\\Software\\Wine\\WineBrowser]\n"Browsers"=-\n' \
  "$(sed 's/=.*/=-/' <<<"$values")" >unset.reg
regedit() { "$runner" --build "$build" --arch "$arch" regedit /S "$(winpath "$guard_dir/$1")" >/dev/null 2>&1; }
trap 'st=$?; regedit unset.reg; (exit $st); _guard_exit' EXIT
regedit set.reg || fail "cannot write the test's values into the slot's registry"

cp "$prog" Orvo5.exe || fail "cannot copy the program"
printf 'username=brisk\r\npassword=brisk\r\n' >hostcfg.txt

# tree: the desktop's window tree; status 1 when the dumper could not be
# started (the tree then shows nothing, which proves nothing).
tree() {
  local out
  out=$("$runner" --build "$build" --arch "$arch" explorer /desktop=shell,1024x768 "$wintree" 2>/dev/null) || return 1
  printf '%s\n' "$out" | tr -d '\r' | tr -c '\n\t -~' '?'
}
# wait_tree REGEX: until a line of the tree matches; the tree in $last.
wait_tree() {
  local until=$((SECONDS + $(guard_scaled 120)))
  while :; do
    last=$(tree)
    grep -qE "$1" <<<"$last" && return 0
    [ "$SECONDS" -lt "$until" ] || return 1
    sleep 0.5
  done
}
wait_gone() {
  local until=$((SECONDS + $(guard_scaled 120)))
  while :; do
    if last=$(tree); then
      grep -qE "$1" <<<"$last" || return 0
    fi
    [ "$SECONDS" -lt "$until" ] || return 1
    sleep 0.5
  done
}
box_of() {  # box_of REGEX: "left top right bottom" of the first line of $last that matches
  grep -E "$1" <<<"$last" | head -1 | sed -E 's/.*\((-?[0-9]+),(-?[0-9]+)\)-\((-?[0-9]+),(-?[0-9]+)\).*/\1 \2 \3 \4/'
}
click() {  # click REGEX: a click on the middle of the first line of $last that matches
  local l t r b
  read -r l t r b <<<"$(box_of "$1")"
  [ -n "$l" ] || fail "nothing to click for '$1'; windows:
$last"
  click_point $(((l + r) / 2)) $(((t + b) / 2))
}
shot() {  # shot FILE [REGEX]: the screen, or the window of the first line of $last that matches
  local crop=() l t r b
  if [ -n "${2:-}" ]; then
    read -r l t r b <<<"$(box_of "$2")"
    [ -n "$l" ] && crop=(-crop "$((r - l))x$((b - t))+$l+$t" +repage)
  fi
  import -window root "${crop[@]}" "$out/$1" 2>/dev/null
}
guard_log "$guard_dir/opened.txt" "$guard_dir/standin.log"
guard_desktop "$guard_dir/desktop.log" "$runner" --build "$build" --arch "$arch" explorer /desktop=shell,1024x768 Orvo5.exe
# The program's explorer makes the desktop and keeps it while the program
# runs. A window tree asked for before that would make the desktop itself
# (tree() runs in it too), and its explorer, holding the tree's output,
# would keep the desktop, and the test, until the program ended: the tree
# waits for the desktop's own window on the display instead.
guard_until 120 eval 'xdotool search --name "^shell - Wine desktop\$" >/dev/null 2>&1' ||
  fail "the program's desktop did not appear"
main='^0x[0-9A-F]+ "#32770" "Orvo5 Communicator V2.0" .* visible$'
wait_tree "$main" || fail "no main window; windows:
$last"
wait_tree 'Your friends can access your Orvo5 service now' || fail "no box of the first login; windows:
$last"
click '"Button" "OK" .* visible$'
guard_until 60 sh -c "[ \"\$(python3 '$src/tools/standin/login_state.py' $control '$guard_dir/hostcfg.txt')\" = 'in known brisk' ]" ||
  fail "the program did not log in as brisk: $(state)"

# --- the Account menu: the menu bar's second title; its commands the lines
# of text down the popup.
popup='^0x[0-9A-F]+ "Afx:[^"]*:800:[^"]*" "" .* visible$'
account_item() {  # account_item INDEX: opens the Account menu and clicks its INDEX-th command
  local l t r b x items
  wait_tree ' id=1035 visible$' || fail "no menu bar; windows:
$last"
  read -r l t r b <<<"$(box_of ' id=1035 visible$')"
  x=$(menu_bar_titles "$l" "$t" "$r" "$b" | sed -n 2p)
  [ -n "$x" ] || fail "the menu bar shows fewer than two titles"
  click_point $((l + x)) $(((t + b) / 2))
  wait_tree "$popup" || fail "a click on Account opens no menu; windows:
$last"
  shot account-menu.png
  read -r l t r b <<<"$(box_of "$popup")"
  mapfile -t items < <(popup_menu_items "$l" "$t" "$r" "$b")
  [ "${#items[@]}" -eq 5 ] || fail "the Account menu at ($l,$t)-($r,$b) shows ${#items[@]} lines of text, not 5 (rows ${items[*]})"
  click_point $(((l + r) / 2)) $((t + items[$1]))
  wait_gone "$popup" || fail "the menu stays open after a click on its item $1"
}

# The three addresses, each opened in the browser; the service's page there.
check_page() {  # check_page INDEX PATH TITLE
  : >opened.txt
  account_item "$1"
  guard_until 60 test -s opened.txt || fail "item $1 of the Account menu opened nothing (wanted $service$2)"
  [ "$(cat opened.txt)" = "$service$2" ] || fail "item $1 of the Account menu opened '$(cat opened.txt)', not $service$2"
  local page
  page=$(curl -s --noproxy '*' -m "$(guard_scaled 30)" "$service$2")
  grep -q "<title>$3</title>" <<<"$page" || fail "$service$2 is not the page '$3': $(head -c 300 <<<"$page")"
}
check_page 0 /account/ "Manage My Account"
check_page 1 /account/faces/forgot.jsp "Forgot My Password"
check_page 4 /brisk "brisk - Orvo5"
[ "$(state)" = "in known brisk" ] || fail "the pages' commands changed the service: $(state)"

# --- Login As Another User: its prompt with brisk's account; tovik's typed
# over it; the service starts again as tovik.
type_into() {  # type_into ID TEXT: a click into the edit, its text replaced by typed keys
  click "\"Edit\" .* id=$1 visible\$"
  xdotool key --delay 50 End shift+Home BackSpace
  xdotool type --delay 50 "$2"
}
account_item 2
wait_tree '"Please enter username and password:"' || fail "Login As Another User shows no prompt; windows:
$last"
prompt='^0x[0-9A-F]+ "#32770" "Orvo5 Communicator" .* visible$'
grep -qE '"Edit" "brisk" .* id=1007 visible$' <<<"$last" || fail "the prompt does not hold brisk's name; windows:
$last"
[ "$(state)" != "in known brisk" ] || fail "the service still runs as brisk while the prompt asks"
shot login-as-another-user.png "$prompt"
type_into 1007 tovik
type_into 1008 lumo
click '"Button" "Login" .* visible$'
guard_until 120 sh -c "[ \"\$(python3 '$src/tools/standin/login_state.py' $control '$guard_dir/hostcfg.txt')\" = 'in known tovik' ]" ||
  fail "the service did not start again as tovik: $(state); settings: $(tr -d '\r' <hostcfg.txt | grep username)"
wait_tree '"Button" "http://127\.0\.0\.1:[0-9]+/tovik"' || fail "Home does not show tovik's address; windows:
$last"

# --- Sign Up A New Account: wren's account made; the service starts as wren.
account_item 3
wait_tree '^0x[0-9A-F]+ "#32770" "Sign Up" .* visible$' || fail "Sign Up A New Account shows no dialog; windows:
$last"
shot sign-up.png '^0x[0-9A-F]+ "#32770" "Sign Up" .* visible$'
type_into 1007 wren
type_into 1008 pw2
type_into 1020 pw2
type_into 1021 wren@example.test
click '"Button" "Sign Up" .* visible$'
guard_until 120 sh -c "[ \"\$(python3 '$src/tools/standin/login_state.py' $control '$guard_dir/hostcfg.txt')\" = 'in known wren' ]" ||
  fail "the service did not start as the new account wren: $(state)"

# --- the tray icon: at the task bar's right end.
wait_tree '"Shell_TrayWnd" .* visible$' || fail "no task bar in the desktop; windows:
$last"
read -r bl bt br bb <<<"$(box_of '"Shell_TrayWnd" .* visible$')"
# icon_ink: $ink, the runs of ink at the task bar's right end. A screen
# that cannot be read fails the test: no ink read from no picture would
# prove the icon gone.
icon_ink() {
  local levels
  levels=$(screen_levels columns $((br - 24)) $((bt + 2)) $((br - 1)) $((bb - 2))) ||
    fail "the screen could not be captured to look for the tray icon"
  ink=$(ink_runs 30 1 <<<"$levels" | wc -l)
}
icon_ink
[ "$ink" -ge 1 ] || fail "the task bar shows no icon at its right end"
click '"Button" "Close Window" .* visible$'
wait_gone "$main" || fail "Close Window did not hide the window"
click_point $((br - 11)) $(((bt + bb) / 2))
wait_tree "$main" || fail "a click on the tray icon did not show the window; windows:
$last"

# --- Exit, Yes: the program ends and its icon leaves the task bar.
click '"Button" "Exit" .* visible$'
wait_tree 'Are you sure that you want to stop the Orvo5 service\?' || fail "Exit did not ask"
click '"Button" "&?Yes" .* visible$'
wait_gone "$main" || fail "Yes to Exit left the window"
until_gone=$((SECONDS + $(guard_scaled 60)))
while icon_ink; [ "$ink" -ge 1 ]; do
  [ "$SECONDS" -lt "$until_gone" ] || fail "the tray icon stays on the task bar after Exit ($ink runs of ink at its right end)"
  sleep 0.5
done
shot after-exit.png
echo "main_window_account_input_test: ok (addresses on $service, tovik and wren logged in, tray icon clicked)"
