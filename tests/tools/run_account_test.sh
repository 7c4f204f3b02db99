#!/bin/bash
# The run command with the account that the kept settings name: tools/run.sh
# logs in as brisk (the Home page's information panel says in words why the
# page is not shown, with its address, which the stand-in answers); Sign Up
# A New Account in the program's Account menu (real clicks and keys) makes
# wren's account, and the program runs as wren. Ctrl+C, and the next run
# of the same folder, with a fresh stand-in, logs in as wren at once and
# says that the kept settings name wren. Settings that name an account the
# stand-in does not know: the run says the login was refused and how to
# start afresh, and a login typed into the program's prompt makes it
# ready. Pictures of the Home page, the Account menu and the sign-up in
# run-account/ of the test's output.
#   run_account_test.sh SOURCE_DIR BUILD_DIR ARCH
set -u
src=$1 build=$2 arch=$3
. "$src/tests/support/guard.sh"
guard_init runaccount 1100
. "$src/tests/tools/run_kit.sh"
. "$src/tests/support/menu_clicks.sh"
pictures=$PWD/run-account
rm -rf "$pictures"
mkdir -p "$pictures"
main='^0x[0-9A-F]+ "#32770" "Orvo5 Communicator V2.0" .* visible$'
settings=$dir/brisk/program/hostcfg.txt

# The stand-in's word on the account the settings name ("in known wren").
state_of() {  # state_of LOG
  local control
  control=$(sed -n 's|.*(control http://127.0.0.1:\([0-9]*\)/control/).*|\1|p' "$1" | head -1)
  python3 "$src/tools/standin/login_state.py" "${control:-0}" "$settings"
}
wait_state() {  # wait_state LOG WANT: until the stand-in says WANT of the settings' account
  local until=$((SECONDS + $(guard_scaled 120)))
  until [ "$(state_of "$1")" = "$2" ]; do
    [ "$SECONDS" -lt "$until" ] || return 1
    sleep 0.5
  done
}
end_run() {  # end_run PID: Ctrl+C, and the run has ended
  kill -INT -- "-$1"
  ended_within "$1" 120 || fail "the run did not end on Ctrl+C"
}
type_into() {  # type_into ID TEXT: a click into brisk's edit ID, its text replaced by typed keys
  click brisk "\"Edit\" .* id=$1 visible\$"
  xdo brisk key --delay 50 End shift+Home BackSpace
  xdo brisk type --delay 50 "$2"
}

# --- brisk's first run: the Home page, then Sign Up from the Account menu
start_run "$guard_dir/first.log"
first=$guard_pid
wait_ready "$guard_dir/first.log" "$first" || fail "the first run did not become ready"
web=$(sed -n 's|.*stand-in of the maker.s servers: http://127.0.0.1:\([0-9]*\).*|\1|p' "$guard_dir/first.log" | head -1)
wait_tree brisk 'Your friends can access your Orvo5 service now' || fail "no box of the first login; windows:
$last"
click brisk '"Button" "OK" .* visible$'
wait_gone brisk 'Your friends can access your Orvo5 service now' || fail "OK left the box of the first login"
information="The information page cannot be shown here: this system's web browser control has no HTML engine. It is at http://127.0.0.1:$web/root/client/info.jsp"
wait_tree brisk "\"Static\" \"$information\" .* id=1049 visible\$" || fail "the Home page's information panel does not say why it shows no page; windows:
$last"
shot brisk "$pictures/01-home.png" "$main"
page=$(curl -s --noproxy '*' -m "$(guard_scaled 30)" "http://127.0.0.1:$web/root/client/info.jsp")
grep -q '<title>Orvo5 Information</title>' <<<"$page" || fail "the stand-in does not answer the information page: $(head -c 300 <<<"$page")"

popup='^0x[0-9A-F]+ "Afx:[^"]*:800:[^"]*" "" .* visible$'
export DISPLAY
DISPLAY=$(cat "$dir/brisk/wine/xvfb.display")
read -r l t r b <<<"$(box_of ' id=1035 visible$')"
[ -n "$l" ] || fail "no menu bar; windows:
$last"
x=$(menu_bar_titles "$l" "$t" "$r" "$b" | sed -n 2p)
[ -n "$x" ] || fail "brisk's menu bar shows fewer than two titles"
click_point $((l + x)) $(((t + b) / 2))
wait_tree brisk "$popup" || fail "a click on Account opens no menu; windows:
$last"
shot brisk "$pictures/02-account-menu.png" "$main"
read -r l t r b <<<"$(box_of "$popup")"
mapfile -t items < <(popup_menu_items "$l" "$t" "$r" "$b")
[ "${#items[@]}" -eq 5 ] || fail "the Account menu shows ${#items[@]} lines of text, not 5"
click_point $(((l + r) / 2)) $((t + items[3]))
signup='^0x[0-9A-F]+ "#32770" "Sign Up" .* visible$'
wait_tree brisk "$signup" || fail "Sign Up A New Account shows no dialog; windows:
$last"
type_into 1007 wren
type_into 1008 pw2
type_into 1020 pw2
type_into 1021 wren@example.test
shot brisk "$pictures/03-sign-up.png" "$signup"
click brisk '"Button" "Sign Up" .* visible$'
wait_state "$guard_dir/first.log" "in known wren" ||
  fail "the program did not run as the new account wren: $(state_of "$guard_dir/first.log")"
wait_tree brisk '"Button" "http://127\.0\.0\.1:[0-9]+/wren"' || fail "Home does not show wren's address; windows:
$last"
shot brisk "$pictures/04-home-as-wren.png" "$main"
end_run "$first"

# --- the next run of the folder: a fresh stand-in that knows wren
start_run "$guard_dir/second.log"
second=$guard_pid
wait_line "$guard_dir/second.log" "$second" 'ready after|refused' 300 || fail "the second run did not become ready"
grep -q 'refused' "$guard_dir/second.log" && fail "the second run's login as wren was refused"
grep -q 'Orvo5 logged in as wren' "$guard_dir/second.log" || fail "the second run does not say that Orvo5 logged in as wren"
grep -q 'its kept settings name the account wren' "$guard_dir/second.log" ||
  fail "the second run does not say that the kept settings name wren"
grep -q "curl http://127.0.0.1:[0-9]*/wren/_PUB_/readme.txt" "$guard_dir/second.log" ||
  fail "the second run's relayed curl line does not name wren's folder"
end_run "$second"

# --- kept settings that name an account the stand-in does not know
sed -i 's/^username=.*/username=ghost\r/; s/^password=.*/password=boo\r/' "$settings"
start_run "$guard_dir/third.log"
third=$guard_pid
wait_line "$guard_dir/third.log" "$third" 'refused the login as ghost' 300 ||
  fail "the third run does not say that the login as ghost was refused"
grep -q 'the stand-in knows no such account' "$guard_dir/third.log" || fail "the third run does not say why"
grep -q 'start afresh: tools/run.sh --fresh' "$guard_dir/third.log" || fail "the third run does not say how to start afresh"
prompt='"Please check your account information and try again:"'
wait_tree brisk "$prompt" || fail "no login prompt after the refused login; windows:
$last"
type_into 1007 brisk
type_into 1008 brisk
click brisk '"Button" "Login" .* visible$'
wait_line "$guard_dir/third.log" "$third" 'ready after' 300 || fail "the third run did not become ready after the prompt's login"
grep -q 'Orvo5 logged in as brisk' "$guard_dir/third.log" || fail "the third run does not say that Orvo5 logged in as brisk"
end_run "$third"
ls "$pictures"
echo "run_account_test: 1 passed, 0 failed"
