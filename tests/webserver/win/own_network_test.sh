#!/bin/bash
# Tests in networks of their own (tools/own-network.sh, the command of the
# tests of the program's fixed web port): two of them serve port 90 at the
# same time, each from a Windows program (the web server under Wine, whose
# sockets its wine server makes), and each reaches its own server there;
# each has a local address besides the loopback; their Wine programs ran in
# places of their own, which are gone with all their processes when the
# tests end.
#   own_network_test.sh SOURCE_DIR BUILD_DIR ARCH HTTPD.exe
# Needs root (network namespaces): elsewhere it is skipped (77).
set -u
src=$1 build=$2 arch=$3 httpd=$4
. "$src/tests/support/guard.sh"
guard_init own_network 240
work=$guard_dir
if [ "$(id -u)" != 0 ] || ! unshare --net true 2>/dev/null; then
  echo "own_network: skipped: this machine makes no network namespaces for the test"
  exit 77
fi
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY

# One test: serves its name on port 90, says it is ready and what it saw,
# and ends its server once told to (both serve at once until then).
cat >"$work/serve.sh" <<'EOF'
#!/bin/bash
set -u
src=$1 build=$2 arch=$3 httpd=$4 dir=$5 name=$6
mkdir -p "$dir/pub" "$dir/prot"
printf '%s' "$name" >"$dir/pub/who.txt"
ip -o -4 addr show | awk '{print $4}' | paste -sd ' ' >"$dir/addresses"
echo "${ORVO_WINE_PLACE:-}" >"$dir/place"
"$src/tools/wine-run.sh" --build "$build" --arch "$arch" "$httpd" --public "Z:$dir/pub" \
  --protected "Z:$dir/prot" --port 90 --port-file "Z:$dir/port" --stop-file "Z:$dir/stop" >"$dir/server.log" 2>&1 &
server=$!
until [ -s "$dir/port" ] || ! kill -0 "$server" 2>/dev/null; do sleep 0.2; done
curl -s --noproxy '*' -m 30 http://127.0.0.1:90/who.txt >"$dir/answer" 2>&1
: >"$dir/ready"
until [ -e "$dir/release" ]; do sleep 0.2; done
: >"$dir/stop"
wait "$server"
EOF
for name in first second; do
  mkdir -p "$work/$name"
  guard_bg "$work/$name.log" "$src/tools/own-network.sh" bash "$work/serve.sh" "$src" "$build" "$arch" "$httpd" \
    "$work/$name" "$name"
  eval "pid_$name=\$guard_pid"
done
both_ready() { [ -e "$work/first/ready" ] && [ -e "$work/second/ready" ]; }
guard_until 150 both_ready || guard_fail "the two did not both serve (first: $(cat "$work/first/server.log" 2>/dev/null); second: $(cat "$work/second/server.log" 2>/dev/null))"
for name in first second; do
  [ "$(cat "$work/$name/port" 2>/dev/null | tr -d '\r\n')" = 90 ] \
    || guard_fail "$name's server did not take port 90: port file '$(cat "$work/$name/port" 2>/dev/null)'; $(cat "$work/$name/server.log")"
  got=$(cat "$work/$name/answer")
  [ "$got" = "$name" ] || guard_fail "$name's request to port 90 was answered '$got'"
  grep -q "127.0.0.1/8" "$work/$name/addresses" && grep -q "10.77.0.2/24" "$work/$name/addresses" \
    || guard_fail "$name's network: $(cat "$work/$name/addresses")"
done
echo "two tests served port 90 at the same time, each reaching its own (addresses: $(cat "$work/first/addresses"))"
: >"$work/first/release"
: >"$work/second/release"
for name in first second; do
  eval "guard_wait \$pid_$name"
  code=$?
  [ $code -eq 0 ] || guard_fail "$name ended with status $code: $(cat "$work/$name.log")"
  place=$(cat "$work/$name/place")
  case "$place" in */orvo5net.*) ;; *) guard_fail "$name's programs ran in no place of its own: '$place'" ;; esac
  [ -e "$place" ] && guard_fail "$name's place $place was left"
  left=$(orvo_prefix_pids "$place")
  [ -z "$left" ] || guard_fail "$name's place left processes: $(orvo_describe_pids $left)"
done
echo "each ran its programs in a place of its own, gone with the test"
echo "own_network: passed"
