#!/bin/bash
# Real clients against the web server program under Wine: curl with
# --http1.0 and with its default, and headless Chromium loading a page that
# shows a thumbnail and a protected file with credentials.
#
#   clients_test.sh --build DIR --arch i686|x86_64 --program webserver_httpd.exe
#                   --data tests/data/webserver --work DIR
set -u
build= arch= program= data= work=
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2 ;; --arch) arch=$2 ;; --program) program=$2 ;;
    --data) data=$2 ;; --work) work=$2 ;; *) echo "unknown argument $1" >&2; exit 2 ;;
  esac
  shift 2
done
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
run() { "$root/tools/wine-run.sh" --build "$build" --arch "$arch" "$@"; }
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY

rm -rf "$work" && mkdir -p "$work/pub/docs" "$work/prot" "$work/out"
printf hello >"$work/pub/a.txt"
printf typed >"$work/pub/x.orvotst"
printf doc >"$work/pub/docs/d.txt"
printf protected >"$work/prot/s.txt"
printf TOPSECRET >"$work/secret.txt"
cp "$data"/pictures/* "$work/pub/"
# The page reads the picture at its own load event, which waits for the
# picture: Chromium's dump may come before the picture's own load handler
# has run (seen on a loaded machine), never before the page's.
cat >"$work/pub/page.htm" <<'HTML'
<html><head><title>pictures</title></head><body>
<img id="t" src="/wide.jpg?thumbnail">
<p id="r">pending</p>
<script>window.onload = function () {
  var t = document.getElementById('t');
  document.getElementById('r').textContent =
    t.complete && t.naturalWidth ? 'loaded ' + t.naturalWidth + 'x' + t.naturalHeight : 'picture failed';
};</script></body></html>
HTML
# Wine's prefix registers no type for ".html": the program's own table gives it.
cp "$work/pub/page.htm" "$work/pub/index.html"

# The content types the answers should carry (Wine's defaults differ from
# Windows').
run reg add 'HKCR\.orvotst' /v "Content Type" /d application/x-orvo-test /f >/dev/null 2>&1
run reg add 'HKCR\.htm' /v "Content Type" /d text/html /f >/dev/null 2>&1
run reg add 'HKCR\.jpg' /v "Content Type" /d image/jpeg /f >/dev/null 2>&1

temp_dir=$(run --show prefix)/drive_c/users || exit 1
count_temp() { find "$temp_dir" -name '_temp_*' 2>/dev/null | wc -l; }
temp_before=$(count_temp)

# The guard ends the server on every path and shows its log on failure.
. "$root/tests/support/guard.sh"
guard_init curl 270
server_pid=
# A curl's own bound on one exchange, on this machine.
curl_wait=$(guard_scaled 20)
server_gone() { ! kill -0 "$server_pid" 2>/dev/null; }
stop_server() {
  [ -n "$server_pid" ] || return 0
  touch "$work/stop"
  guard_until 10 server_gone
  kill "$server_pid" 2>/dev/null
  guard_wait "$server_pid" 2>/dev/null
  server_pid=
}

guard_bg "$work/server.log" "$root/tools/wine-run.sh" --build "$build" --arch "$arch" "$program" \
  --public "Z:$work/pub" --protected "Z:$work/prot" --port-file "Z:$work/port" --stop-file "Z:$work/stop"
server_pid=$guard_pid
guard_until 60 test -s "$work/port" || guard_fail "server did not start"
base=http://127.0.0.1:$(tr -d '\r\n' <"$work/port")

failures=0
expect() {  # name expected actual
  if [ "$2" == "$3" ]; then echo "ok   $1"; else echo "FAIL $1: expected [$2] got [$3]"; failures=$((failures + 1)); fi
}
status() { curl -s -o /dev/null -w '%{http_code}' --max-time "$curl_wait" "$@"; }
header() {  # name curl-args...
  local name=$1; shift
  curl -s -D - -o /dev/null --max-time "$curl_wait" "$@" | tr -d '\r' | sed -n "s/^$name: //Ip" | head -1
}

for mode in --http1.0 --http1.1; do
  c="curl -s --max-time $curl_wait $mode"
  expect "$mode username" alice "$($c "$base/_CMD_/username")"
  expect "$mode username by POST" alice "$($c -X POST "$base/_CMD_/username")"
  expect "$mode public file" hello "$($c "$base/a.txt")"
  expect "$mode public file under _PUB_" hello "$($c "$base/_PUB_/a.txt")"
  expect "$mode content type" application/x-orvo-test "$(header Content-Type $mode "$base/x.orvotst")"
  expect "$mode content type of .html" text/html "$(header Content-Type $mode "$base/index.html")"
  expect "$mode server" Orvo5/1.1 "$(header Server $mode "$base/a.txt")"
  expect "$mode HEAD length" 5 "$(curl -s -I --max-time "$curl_wait" $mode "$base/a.txt" | tr -d '\r' | sed -n 's/^Content-Length: //p')"
  expect "$mode folder redirects" 301 "$(status $mode "$base/_PUB_/")"
  expect "$mode redirect target" http://service.example/alice/_PUB_/ "$(header Location $mode "$base/_PUB_/")"
  expect "$mode sub-folder redirect" http://service.example/alice/docs/ "$(header Location $mode "$base/docs")"
  expect "$mode _PF_ redirect carries credentials" "http://service.example/alice/_PF_/?Basic Ym9iOnNlY3JldA==" \
    "$(header Location $mode -u bob:secret "$base/_PF_/")"
  expect "$mode protected without credentials" 401 "$(status $mode "$base/_PF_/s.txt")"
  expect "$mode challenge" "Basic realm=Orvo5" "$(header WWW-Authenticate $mode "$base/_PF_/s.txt")"
  expect "$mode protected with wrong password" 401 "$(status $mode -u bob:wrong "$base/_PF_/s.txt")"
  expect "$mode protected with credentials" protected "$($c -u bob:secret "$base/_PF_/s.txt")"
  expect "$mode protected with --anyauth" protected "$($c --anyauth -u bob:secret "$base/_PF_/s.txt")"
  expect "$mode missing" 404 "$(status $mode "$base/missing.txt")"
  expect "$mode method not supported" 501 "$(status $mode -X PUT "$base/a.txt")"
  expect "$mode not modified (curl -z)" 304 "$(status $mode -z 'Fri, 01 Jan 2100 00:00:00 GMT' "$base/a.txt")"
  for d in 'Fri, 01 Jan 2100 00:00:00 GMT' 'Friday, 01-Jan-2100 00:00:00 GMT' 'Fri Jan  1 00:00:00 2100'; do
    expect "$mode If-Modified-Since [$d]" 304 "$(status $mode -H "If-Modified-Since: $d" "$base/a.txt")"
  done
  expect "$mode modified since 1994" 200 "$(status $mode -H 'If-Modified-Since: Sun, 06 Nov 1994 08:49:37 GMT' "$base/a.txt")"

  # Thumbnails, checked by ImageMagick's identify.
  for pair in wide.jpg:48x14 tall.jpg:19x48 CAPS.JPG:48x14 anim.gif:48x16; do
    name=${pair%%:*}
    $c -o "$work/out/t_$name" "$base/$name?thumbnail"
    expect "$mode thumbnail of $name" "${pair##*:} JPEG" "$(identify -format '%wx%h %m' "$work/out/t_$name" 2>&1)"
  done
  djpeg "$work/out/t_wide.jpg" >/dev/null 2>&1; expect "$mode djpeg reads the thumbnail" 0 $?
  for name in square.jpg wide.png; do
    $c -o "$work/out/w_$name" "$base/$name?thumbnail"
    cmp -s "$work/out/w_$name" "$work/pub/$name"; expect "$mode $name sent whole" 0 $?
  done

  # Hostile paths: never anything from outside the served folders.
  for url in '/../secret.txt' '/%2e%2e/secret.txt' '/..%5csecret.txt' '/_PUB_/..%5c..%5csecret.txt' \
             '/C:/windows/win.ini' '/c%3a%5cwindows%5cwin.ini' '/a.txt::$DATA' '/a.txt%3a%3a$DATA' \
             '/CON' '/nul.txt' '/docs/COM1' '/a.txt.' '/a.txt%20' '/a.txt%00.jpg' '/%5c%5clocalhost%5cc$%5csecret.txt'; do
    body=$(curl -s --path-as-is --max-time "$curl_wait" $mode "$base$url")
    code=$(status --path-as-is $mode "$base$url")
    case "$code" in 400|404) expect "$mode hostile $url" refused refused ;; *) expect "$mode hostile $url" "400 or 404" "$code" ;; esac
    case "$body" in *TOPSECRET*|*protected*) expect "$mode hostile $url body" clean leaked ;; esac
  done
done
expect "no temporary thumbnail left" "$temp_before" "$(count_temp)"

# Headless Chromium: a page of the public folder that shows a thumbnail,
# and a protected file fetched with credentials.
chrome=$(command -v chromium || command -v chromium-browser || true)
if [ -n "$chrome" ]; then
  chrome_run() {
    local profile; profile=$(mktemp -d "$work/chrome.XXXXXX")
    timeout "$(guard_scaled 60)" "$chrome" --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
      --disable-background-networking --disable-component-update --disable-sync \
      --user-data-dir="$profile" --virtual-time-budget=5000 --dump-dom "$1" 2>/dev/null
  }
  # The page runs its script only when it arrives as HTML.
  for page in page.htm index.html; do
    dom=$(chrome_run "$base/$page")
    case "$dom" in *"loaded 48x14"*) expect "chromium shows the thumbnail ($page)" ok ok ;;
      *) expect "chromium shows the thumbnail ($page)" "loaded 48x14" "$dom" ;; esac
  done
  dom=$(chrome_run "http://bob:secret@127.0.0.1:${base##*:}/_PF_/s.txt")
  case "$dom" in *protected*) expect "chromium opens the protected file" ok ok ;;
    *) expect "chromium opens the protected file" protected "$dom" ;; esac
else
  echo "FAIL chromium not installed"; failures=$((failures + 1))
fi

stop_server
expect "server shut down cleanly" "Web server has shut down..." "$(tr -d '\r' <"$work/server.log" | tail -1)"
echo "$failures failure(s)"
[ "$failures" -eq 0 ]
