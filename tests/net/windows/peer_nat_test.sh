#!/bin/bash
# Hole punching through real address translation: the main console host in a
# network namespace behind a router namespace that masquerades (nftables),
# the stand-in in a "public" namespace, and a short host that fetches a file
# from the main host. The file arrives only if the main host's probe (sent
# when the rendezvous server announces the caller) opened its translator for
# the caller's datagrams.
#
# With TRANSLATE_CALLER=1 the short host sits behind a masquerading router
# too. Only the callee punches (the caller sends nothing to the peer before
# its request), so the probe reaches the caller's translator first; Linux
# keeps that as a connection, and the caller's request then leaves from
# another port that the callee's translator does not know: the fetch fails.
# That run reports what happened and is not part of the test.
# Addresses stay inside these namespaces. Each host's namespace has its own
# Wine prefix, with its wine server started inside that namespace (Wine opens
# sockets in the server), and its own hosts file for the local-address lookup.
#   peer_nat_test.sh SOURCE_DIR BUILD_DIR ARCH HOST.exe
# Exit 77 (skipped) without root, network namespaces or nft.
set -u
src=$1 build=$2 arch=$3 host=$4
translate_caller=${TRANSLATE_CALLER:-0}
tag=o6$(( $$ % 100000 ))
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
pub=${tag}p ra=${tag}ra rb=${tag}rb na=${tag}a nb=${tag}b
work=$(mktemp -d "${TMPDIR:-/tmp}/orvo5nat.XXXXXX")
pids=()
namespace_pids() {
  for n in $pub $ra $rb $na $nb; do ip netns pids "$n" 2>/dev/null; done
}
end_namespace_processes() {
  local p
  for p in $(namespace_pids); do kill -"$1" "$p" 2>/dev/null; done
}
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  for side in a b; do
    [ -d "$work/w$side" ] && "$src/tools/wine-run.sh" --build "$work/w$side" --stop 2>/dev/null
  done
  # What runs inside the namespaces (the stand-in, Wine's servers) is not a
  # child of this script: end it there, by id, before the namespaces go.
  end_namespace_processes TERM
  for _ in $(seq 50); do
    [ -z "$(namespace_pids)" ] && break
    sleep 0.1
  done
  end_namespace_processes KILL
  wait 2>/dev/null
  for n in $pub $ra $rb $na $nb; do ip netns del "$n" 2>/dev/null; done
  rm -rf "/etc/netns/$na" "/etc/netns/$nb" "$work"
}
fail() {
  echo "FAILED: $*"
  for f in "$work"/*.log; do echo "--- $f"; tail -n 30 "$f"; done
  cleanup
  exit 1
}
trap cleanup INT TERM
nsx() { local n=$1; shift; ip netns exec "$n" "$@"; }
for n in $pub $ra $rb $na $nb; do ip netns add "$n" || fail "cannot make namespace $n"; nsx "$n" ip link set lo up; done
# wire NS1:IF1/ADDR1 NS2:IF2/ADDR2 (a veth pair between two namespaces)
wire() {
  ip link add "$2" type veth peer name "$5" || fail "veth $2"
  ip link set "$2" netns "$1"; ip link set "$5" netns "$4"
  nsx "$1" ip addr add "$3" dev "$2"; nsx "$1" ip link set "$2" up
  nsx "$4" ip addr add "$6" dev "$5"; nsx "$4" ip link set "$5" up
}
if [ "$translate_caller" = 1 ]; then
  wire $na ${tag}a0 192.168.61.2/24 $ra ${tag}a1 192.168.61.1/24
  wire $ra ${tag}a2 10.61.1.1/24 $pub ${tag}a3 10.61.1.254/24
  callerseen=10.61.1.1 callergw=192.168.61.1
else
  wire $na ${tag}a0 10.61.1.1/24 $pub ${tag}a3 10.61.1.254/24
  callerseen=10.61.1.1 callergw=10.61.1.254
fi
wire $nb ${tag}b0 192.168.62.2/24 $rb ${tag}b1 192.168.62.1/24
wire $rb ${tag}b2 10.61.2.1/24 $pub ${tag}b3 10.61.2.254/24
nsx $na ip route add default via $callergw
nsx $nb ip route add default via 192.168.62.1
[ "$translate_caller" = 1 ] && nsx $ra ip route add default via 10.61.1.254
nsx $rb ip route add default via 10.61.2.254
for n in $ra $rb $pub; do nsx "$n" sysctl -qw net.ipv4.ip_forward=1; done
routers=("$rb ${tag}b2")
[ "$translate_caller" = 1 ] && routers+=("$ra ${tag}a2")
for r in "${routers[@]}"; do
  set -- $r
  nsx "$1" nft -f - <<NFT || fail "nft in $1"
table ip nat {
  chain post { type nat hook postrouting priority srcnat; oifname "$2" masquerade; }
}
NFT
done
for side in a b; do
  n=${tag}$side
  mkdir -p "/etc/netns/$n"
  own=192.168.62.2
  [ $side = a ] && own=$( [ "$translate_caller" = 1 ] && echo 192.168.61.2 || echo 10.61.1.1 )
  printf '127.0.0.1 localhost\n%s %s\n' "$own" "$(hostname)" >"/etc/netns/$n/hosts"
done

nsx $pub python3 "$src/tools/standin/standin.py" --bind 0.0.0.0 --web-port 0 --rendezvous-port 0 --control-port 0 \
  --user brisk:brisk --user tovik:lumo --ready-file "$work/ready.json" </dev/null >"$work/standin.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/ready.json" ] && break; sleep 0.1; done
[ -s "$work/ready.json" ] || fail "stand-in did not start"
read -r web push rendezvous control < <(python3 -c "import json,sys;p=json.load(open(sys.argv[1]));print(p['web_port'],p['push_port'],p['rendezvous_port'],p['control_port'])" "$work/ready.json")
ctl() { nsx $pub curl -s -X "$1" "http://127.0.0.1:$control$2"; }
service() {  # the stand-in as seen from one side's router
  echo --web-host "$1" --web-port "$web" --conference-host "$1" --conference-port "$push" \
       --rendezvous-host "$1" --rendezvous-port "$rendezvous"
}
winpath() { echo "Z:$(echo "$1" | tr / '\\')"; }
mkdir -p "$work/pub" "$work/out" "$work/wa" "$work/wb"
head -c 300000 /dev/urandom >"$work/pub/file.bin"
# Prefixes of their own, each wine server started inside its namespace.
nsx $na "$src/tools/wine-run.sh" --build "$work/wa" --arch "$arch" >"$work/wa.log" 2>&1 &
setupa=$!
nsx $nb "$src/tools/wine-run.sh" --build "$work/wb" --arch "$arch" >"$work/wb.log" 2>&1 &
setupb=$!
wait $setupa || fail "no Wine prefix for the caller's namespace"
wait $setupb || fail "no Wine prefix for the main host's namespace"
nsx $nb "$src/tools/wine-run.sh" --build "$work/wb" --arch "$arch" "$host" --user tovik --password lumo \
  $(service 10.61.2.254) --local-web-port 0 --web-server 0 --public-folder "$(winpath "$work/pub")/" \
  --stop-file "$(winpath "$work/stop")" --exit-after-ms 240000 >"$work/main.log" 2>&1 &
mainpid=$!
pids+=($mainpid)
ctl GET "/control/wait?kind=push-open&user=tovik&timeout=90" | grep -q '"push-open"' || fail "the main host holds no push channel"
nsx $na "$src/tools/wine-run.sh" --build "$work/wa" --arch "$arch" "$host" --user brisk --password brisk \
  $(service 10.61.1.254) --connect-timeout-ms 30000 --fetch-from tovik --fetch-path /_PUB_/file.bin \
  --fetch-into "$(winpath "$work/out/file.bin")" >"$work/fetch.log" 2>&1 || fail "fetch through the translators failed"
cmp -s "$work/pub/file.bin" "$work/out/file.bin" || fail "the fetched file differs"
# The peers met at their translated addresses, not their own.
ctl GET "/control/record?kind=rendezvous&what=start-request" | grep -q "$callerseen" || fail "caller not seen at its public address"
ctl GET "/control/record?kind=rendezvous&what=start-response" | grep -q '10.61.2.1' || fail "callee not seen translated"
touch "$work/stop"
wait "$mainpid"
grep "^connected\|^DONE" "$work/fetch.log"
cleanup
echo "peer transfer through the main host's address translator: passed"
