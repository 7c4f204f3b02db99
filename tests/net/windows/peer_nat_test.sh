#!/bin/bash
# Hole punching through real address translation, in four cases: neither
# peer translated, only the callee (the main console host), only the caller
# (a short host), and both. Each translated peer sits in a network namespace
# behind a router namespace that masquerades (nftables); the stand-in sits
# in a "public" namespace. In every case the caller fetches a file from the
# main host and then sends one into its incoming folder, both through the
# hole the rendezvous punched, and the stand-in must have seen each peer at
# its translated address. A fifth case ("lost") has both translated and
# loses every other probe of the callee on its way out, the first included:
# the callee's repeated probes open its translator, and the caller's
# repeated request gets through.
#
# The routers drop datagrams from outside that are addressed to the router
# itself and belong to no connection, as home routers do. A router that
# takes them in (NAT_ROUTER_INPUT=accept, not part of the test) records
# the callee's probe as a connection of its own; the caller's request must
# then leave from another public port, which the callee's translator does
# not let in.
#
# Addresses stay inside these namespaces. Each host's namespace has its own
# Wine prefix, with its wine server started inside that namespace (Wine opens
# sockets in the server), and its own hosts file for the local-address lookup.
# Every process started inside a case's namespaces is ended before they are
# deleted, on every path; a watchdog below CTest's time-out reports what it
# saw (logs and the routers' connection tables) and cleans up.
#   peer_nat_test.sh SOURCE_DIR BUILD_DIR ARCH HOST.exe
#   NAT_CASES="neither callee caller both lost" (default: all five)
#   NAT_CALLER_HOST=OTHER.exe: the caller from another build (peers of two versions)
# Exit 77 (skipped) without root, network namespaces or nft.
set -u
src=$1 build=$2 arch=$3 host=$4
caller_host=${NAT_CALLER_HOST:-$host}
cases=${NAT_CASES:-neither callee caller both lost}
router_input=${NAT_ROUTER_INPUT:-drop}
limit=${NAT_TEST_LIMIT_S:-${ORVO_WATCHDOG_SECONDS:-1080}}  # below CTest's time-out of 1200 s
tag=o34$(( $$ % 10000 ))
# The test's own waits count seconds times the machine's speed factor
# (guard.sh brings speed.sh and the waits that scale by it).
. "$src/tests/support/guard.sh"
speed=$(orvo_speed_factor)
# Skipped where namespaces or translation cannot be made (not root, no
# nft, a container without the right to make namespaces).
if [ "$(id -u)" != 0 ] || ! command -v nft >/dev/null || ! ip netns add ${tag}t 2>/dev/null; then
  echo "skipped: needs root, network namespaces and nft"
  exit 77
fi
if ! ip netns exec ${tag}t nft add table ip probe 2>/dev/null; then
  ip netns del ${tag}t
  echo "skipped: no address translation in network namespaces"
  exit 77
fi
ip netns del ${tag}t

work=$(mktemp -d "${TMPDIR:-/tmp}/orvo5nat.XXXXXX")
spaces=()   # the current case's namespaces
routers=()  # the current case's routers
started=()  # background jobs of the current case
current=none

nsx() { local n=$1; shift; ip netns exec "$n" "$@"; }
tables() {  # the routers' UDP connection tables
  local r
  for r in "${routers[@]}"; do
    echo "--- connections of router $r"
    nsx "$r" cat /proc/net/nf_conntrack 2>/dev/null | grep ' udp ' | sed 's/ mark=.*//'
  done
}
namespace_pids() {
  local n
  for n in "${spaces[@]}"; do ip netns pids "$n" 2>/dev/null; done
}
end_namespace_processes() {
  local p
  for p in $(namespace_pids); do kill -"$1" "$p" 2>/dev/null; done
}
end_case() {  # ends every process inside the case's namespaces, then deletes them
  local n side
  for side in a b; do
    [ -d "$work/w$side/wineprefix" ] && "$src/tools/wine-run.sh" --build "$work/w$side" --stop 2>/dev/null
  done
  # What runs inside the namespaces (the stand-in, Wine's servers) is not a
  # child of this script: end it there, by id, before the namespaces go.
  end_namespace_processes TERM
  for _ in $(seq 50); do
    [ -z "$(namespace_pids)" ] && break
    sleep 0.1
  done
  end_namespace_processes KILL
  for p in "${started[@]}"; do wait "$p" 2>/dev/null; done
  for n in "${spaces[@]}"; do ip netns del "$n" 2>/dev/null; rm -rf "/etc/netns/$n"; done
  spaces=() routers=() started=()
}
cleanup() {
  [ -n "${watchdog:-}" ] && kill "$watchdog" 2>/dev/null
  end_case
  rm -rf "$work"
}
fail() {
  echo "FAILED ($current): $*"
  tables
  for f in "$work"/*.log; do [ -f "$f" ] && { echo "--- $f"; tail -n 30 "$f"; }; done
  cleanup
  exit 1
}
trap 'fail "interrupted"' INT TERM
trap 'fail "no result after $limit s"' USR1
( trap 'kill $s 2>/dev/null; exit 0' TERM; sleep "$limit" & s=$!; wait $s; kill -USR1 $$ ) &
watchdog=$!

# wire NS1 IF1 ADDR1 NS2 IF2 ADDR2: a veth pair between two namespaces
wire() {
  ip link add "$2" type veth peer name "$5" || fail "veth $2"
  ip link set "$2" netns "$1"; ip link set "$5" netns "$4"
  nsx "$1" ip addr add "$3" dev "$2"; nsx "$1" ip link set "$2" up
  nsx "$4" ip addr add "$6" dev "$5"; nsx "$4" ip link set "$5" up
}
# attach SIDE TRANSLATED PUBLIC-NET PRIVATE-NET: the host of a side, behind
# its router when translated; either way the public net sees PUBLIC-NET.1.
attach() {
  local side=$1 translated=$2 public=$3 private=$4 host=${tag}$1 router=${tag}r$1 own
  if [ "$translated" = 1 ]; then
    wire "$host" ${tag}${side}0 $private.2/24 "$router" ${tag}${side}1 $private.1/24
    wire "$router" ${tag}${side}2 $public.1/24 $pub ${tag}${side}3 $public.254/24
    nsx "$host" ip route add default via $private.1
    nsx "$router" ip route add default via $public.254
    nsx "$router" sysctl -qw net.ipv4.ip_forward=1
    local input="iifname \"${tag}${side}2\" ct state new drop"
    [ "$router_input" = accept ] && input=""
    nsx "$router" nft -f - <<NFT || fail "nft in $router"
table ip nat {
  chain post { type nat hook postrouting priority srcnat; oifname "${tag}${side}2" masquerade; }
}
table ip filter {
  chain input { type filter hook input priority filter; $input
  }
}
NFT
    # Every other probe (a one-byte datagram) from the host is lost on its
    # way through: the first of each rendezvous, and then every other repeat.
    [ "$lose_probes" = 1 ] && { nsx "$router" nft -f - <<NFT || fail "nft loss in $router"
table ip loss {
  chain probes { type filter hook forward priority filter; iifname "${tag}${side}1" udp length 9 numgen inc mod 2 0 drop; }
}
NFT
    }
    routers+=("$router")
    own=$private.2
  else
    wire "$host" ${tag}${side}0 $public.1/24 $pub ${tag}${side}3 $public.254/24
    nsx "$host" ip route add default via $public.254
    own=$public.1
  fi
  mkdir -p "/etc/netns/$host"
  printf '127.0.0.1 localhost\n%s %s\n' "$own" "$(hostname)" >"/etc/netns/$host/hosts"
}
winpath() { echo "Z:$(echo "$1" | tr / '\\')"; }
mkdir -p "$work/pub" "$work/wa" "$work/wb"
head -c 120000 /dev/urandom >"$work/pub/file.bin"
head -c 80000 /dev/urandom >"$work/sent.bin"

# setup_prefix SIDE NAMESPACE WHAT: the side's Wine prefix (a copy of the
# build folder's template), its server started inside the namespace
setup_prefix() {
  local p
  nsx "$2" "$src/tools/wine-run.sh" --build "$work/w$1" --template "$build" --arch "$arch" >"$work/w$1.log" 2>&1 &
  p=$!
  started+=($p)
  wait $p || fail "no Wine prefix for $3"
}

# run_case NAME CALLER-TRANSLATED CALLEE-TRANSLATED [LOSE-CALLEE-PROBES]
run_case() {
  current=$1
  local begun=$SECONDS ready
  local n lose_probes=0
  pub=${tag}p na=${tag}a nb=${tag}b
  spaces=($pub $na $nb)
  [ "$2" = 1 ] && spaces+=(${tag}ra)
  [ "$3" = 1 ] && spaces+=(${tag}rb)
  for n in "${spaces[@]}"; do ip netns add "$n" || fail "cannot make namespace $n"; nsx "$n" ip link set lo up; done
  nsx $pub sysctl -qw net.ipv4.ip_forward=1
  attach a "$2" 10.61.1 192.168.61
  lose_probes=${4:-0}
  attach b "$3" 10.61.2 192.168.62
  rm -f "$work"/*.log "$work/ready.json" "$work/stop"
  rm -rf "$work/in" "$work/out"; mkdir -p "$work/in" "$work/out"

  nsx $pub python3 "$src/tools/standin/standin.py" --bind 0.0.0.0 --web-port 0 --rendezvous-port 0 --control-port 0 \
    --user brisk:brisk --user tovik:lumo --ready-file "$work/ready.json" </dev/null >"$work/standin.log" 2>&1 &
  started+=($!)
  guard_until_running "$!" 120 test -s "$work/ready.json" || fail "stand-in did not start"
  read -r web push rendezvous control < <(python3 -c "import json,sys;p=json.load(open(sys.argv[1]));print(p['web_port'],p['push_port'],p['rendezvous_port'],p['control_port'])" "$work/ready.json")
  ctl() { nsx $pub curl -s -m 100 -X "$1" "http://127.0.0.1:$control$2"; }
  service() {  # the stand-in as one side reaches it
    echo --web-host "$1" --web-port "$web" --conference-host "$1" --conference-port "$push" \
         --rendezvous-host "$1" --rendezvous-port "$rendezvous"
  }
  # The prefixes are made once; each case starts their wine servers anew
  # inside its own namespaces, one after the other (two set-ups side by side
  # have been seen to hang).
  setup_prefix a $na "the caller's namespace"
  setup_prefix b $nb "the main host's namespace"
  ready=$((SECONDS - begun))
  nsx $nb "$src/tools/wine-run.sh" --build "$work/wb" --arch "$arch" "$host" --user tovik --password lumo \
    $(service 10.61.2.254) --local-web-port 0 --web-server 0 --public-folder "$(winpath "$work/pub")/" \
    --incoming-folder "$(winpath "$work/in")/" --incoming-user friend --incoming-password letmein \
    --stop-file "$(winpath "$work/stop")" --exit-after-ms $((240000 * speed)) >"$work/main.log" 2>&1 &
  local mainpid=$!
  started+=($mainpid)
  # The stand-in answers a wait within 120 s at the most: a slow machine asks again.
  local until=$((SECONDS + 90 * speed))
  until ctl GET "/control/wait?kind=push-open&user=tovik&timeout=90" | grep -q '"push-open"'; do
    [ "$SECONDS" -lt "$until" ] || fail "the main host holds no push channel"
    sleep 1  # the stand-in may refuse at once rather than wait
  done
  short() {  # short LOG ARGS...: a short host as brisk in the caller's namespace
    local log=$1 p
    shift
    nsx $na "$src/tools/wine-run.sh" --build "$work/wa" --arch "$arch" "$caller_host" --user brisk --password brisk \
      $(service 10.61.1.254) --connect-timeout-ms $((30000 * speed)) "$@" >"$work/$log.log" 2>&1 &
    p=$!
    started+=($p)
    wait $p
  }
  short fetch --fetch-from tovik --fetch-path /_PUB_/file.bin --fetch-into "$(winpath "$work/out/file.bin")" ||
    fail "fetch through the punched hole failed"
  cmp -s "$work/pub/file.bin" "$work/out/file.bin" || fail "the fetched file differs"
  short send --send-to tovik --send-file "$(winpath "$work/sent.bin")" --send-name sent.bin \
    --folder-account friend --folder-password letmein || fail "send through the punched hole failed"
  cmp -s "$work/sent.bin" "$work/in/sent.bin" || fail "the sent file differs"
  # The peers met at the addresses the public net sees, translated or not.
  ctl GET "/control/record?kind=rendezvous&what=start-request" | grep -q '10\.61\.1\.1\b' ||
    fail "caller not seen at its public address"
  ctl GET "/control/record?kind=rendezvous&what=start-response" | grep -q '10\.61\.2\.1\b' ||
    fail "callee not seen at its public address"
  touch "$work/stop"
  wait "$mainpid" || fail "the main host ended with status $?"
  [ "$2$3" = 11 ] && tables
  grep -h "^DONE" "$work/fetch.log" "$work/send.log" | sed "s/^/$current: /"
  echo "$current: passed in $((SECONDS - begun)) s (Wine ready after $ready s)"
  end_case
}

for c in $cases; do
  case $c in
    neither) run_case neither 0 0 ;;
    callee) run_case callee 0 1 ;;
    caller) run_case caller 1 0 ;;
    both) run_case both 1 1 ;;
    lost) run_case lost 1 1 1 ;;
    *) fail "unknown case $c" ;;
  esac
done
cleanup
echo "peer transfers through address translators ($cases): passed"
