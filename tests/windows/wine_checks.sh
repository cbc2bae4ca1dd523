#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tests/windows/wine_checks.sh <Windows folder> <work dir> <Linux build> [<installer>]
# The Windows build under Wine, on a private X server and in a network namespace of its
# own (nothing reaches the machine's network): the window opens; a game against the
# computer is played by keys to its end box; the settings file beside the exe keeps a
# Windows-1251 value through a run; the Windows copy and a Linux copy (the Linux build's
# tests/wine_peer) play a network game over loopback with Cyrillic chat both ways; the
# Windows copy hosts behind a real miniupnpd (as root), which forwards its port to it; the
# installer puts the game under Program Files with a Start-menu entry, the installed copy
# keeps its settings per user, and the uninstaller takes it all away again. Every step
# has a time limit and says what failed.
set -euo pipefail
if [ "${TSIF_IN_NAMESPACE:-}" != 1 ]; then
    # A private network namespace (as root) or a user namespace with one (otherwise).
    ns=(unshare -n)
    [ "$(id -u)" -eq 0 ] || ns=(unshare -rn)
    exec env TSIF_IN_NAMESPACE=1 "${ns[@]}" "$0" "$@"
fi
here=$(cd "$(dirname "$0")" && pwd)
folder=$(cd "$1" && pwd)
work=$2
peer=$(cd "$3" && pwd)/tests/wine_peer
setup=${4:+$(cd "$(dirname "$4")" && pwd)/$(basename "$4")}
[ -x "$peer" ] || { echo "wine check FAILED: no $peer (build the Linux tests first)" >&2; exit 1; }
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
ip link set lo up 2>/dev/null || true

wine=/usr/lib/wine/wine64
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEARCH=win64
# No Mono or Gecko downloads: the game needs neither.
export WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=C.UTF-8 XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"

pids=()
netns=()
cleanup() {
    WINEPREFIX=$WINEPREFIX timeout 20 /usr/lib/wine/wineserver -k 2>/dev/null || true
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    for n in "${netns[@]}"; do ip netns del "$n" 2>/dev/null || true; done
}
trap cleanup EXIT
fail() { echo "wine check FAILED: $*" >&2; shot; exit 1; }
shot() { import -display "$DISPLAY" -window root "$work/failure.png" 2>/dev/null && echo "screen: $work/failure.png" >&2 || true; }
step() { echo "wine check: $*"; }

# until <seconds> <what> <command...>: waits for the command to succeed.
until_ok() {
    local limit=$1 what=$2; shift 2
    local end=$((SECONDS + limit))
    while ! "$@" >/dev/null 2>&1; do
        [ $SECONDS -lt $end ] || fail "$what (not within $limit s)"
        sleep 0.3
    done
}

display=:$((90 + RANDOM % 100))
export DISPLAY=$display
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -nolisten unix >"$work/xvfb.log" 2>&1 &
pids+=($!)
# -nolisten unix leaves the abstract socket, which the namespace keeps private.
until_ok 20 "the X server starts" xdpyinfo -display "$display"
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)

step "a Wine prefix of its own"
timeout 180 "$wine" wineboot -i >"$work/wineboot.log" 2>&1 || fail "wineboot -i (log: $work/wineboot.log)"

# winpath <unix path>: the same file as a Windows program names it (Wine's drive Z: is /).
winpath() { echo "Z:${1//\//\\}"; }

step "the executable's version resource and manifest, as Windows reads them"
version=$(sed -n 's/^project(tsifrolov VERSION \([0-9.]*\).*/\1/p' "$here/../../CMakeLists.txt")
x86_64-w64-mingw32-g++-posix -municode -static -O1 -o "$work/pe_info.exe" "$here/pe_info.cpp" -lversion \
    || fail "pe_info.exe did not build"
timeout 60 "$wine" "$work/pe_info.exe" "$(winpath "$folder/tsifrolov.exe")" >"$work/pe_info.txt" 2>&1 \
    || fail "pe_info.exe did not run (output: $work/pe_info.txt)"
# Each line a pattern that a whole line of what Windows read must match.
while IFS= read -r want; do
    grep -qxE -- "$want" "$work/pe_info.txt" || fail "tsifrolov.exe: no line \"$want\" in $work/pe_info.txt"
done <<EOF
FixedFileVersion=$version\.0
FixedProductVersion=$version\.0
FileVersion=$version
ProductVersion=$version
ProductName=Цифролов
FileDescription=Цифролов .+
LegalCopyright=© .+
OriginalFilename=tsifrolov\.exe
 *<supportedOS Id="\{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a\}"/>
 *<dpiAwareness [^>]*>PerMonitorV2</dpiAwareness>
 *<assemblyIdentity type="win32" name="Microsoft\.Windows\.Common-Controls" version="6\.0\.0\.0"
 *<requestedExecutionLevel level="asInvoker" .*
ActivationContext=accepted
EOF

game=$work/game
cp -r "$folder" "$game"
ini=$game/Tsifrolov.ini
game_pid=

# The main window's caption grows with the game; a message box has the title alone.
windows() { xdotool search --onlyvisible --name '^Цифролов' 2>/dev/null; }
box_shown() { xdotool search --onlyvisible --name '^Цифролов$' 2>/dev/null | grep -qvx "$main"; }
box_gone() { ! box_shown; }
start_game() {
    (cd "$game" && exec "$wine" ./tsifrolov.exe >>"$work/game.log" 2>&1) &
    game_pid=$!
    until_ok 60 "the window opens" windows
    main=$(windows | head -1)
    until_ok 10 "the window takes the focus" xdotool windowactivate --sync "$main"
    sleep 1
}
keys() { xdotool key --delay 60 "$@"; sleep 0.3; }
type_text() { xdotool type --delay 60 "$1"; sleep 0.3; }
game_ends() {
    local end=$((SECONDS + 30)) again=$((SECONDS + 10))
    while kill -0 "$game_pid" 2>/dev/null; do
        [ $SECONDS -lt $end ] || fail "the game ends on Alt+F4 (not within 30 s)"
        # Under a heavy load Wine now and then loses the key: once more, after a while.
        if [ $SECONDS -ge $again ]; then
            xdotool windowactivate --sync "$main" 2>/dev/null || true
            keys alt+F4
            again=$((SECONDS + 10))
        fi
        sleep 0.3
    done
}
close_game() {
    xdotool windowactivate --sync "$main" 2>/dev/null || true
    keys alt+F4
    game_ends
}

step "the window opens; the settings file is written beside the exe"
start_game
until_ok 10 "Tsifrolov.ini appears beside the exe" test -s "$ini"
close_game
grep -q $'^\\[General\\]\r$' "$ini" || fail "Tsifrolov.ini has no [General] line: $(head -c 300 "$ini" | od -c | head)"

# A Windows-1251 value the game must give back byte for byte: "сервер.рф".
value=$'\xF1\xE5\xF0\xE2\xE5\xF0.\xF0\xF4'
LC_ALL=C sed -i "s/^TextIPAdver=.*\r\$/TextIPAdver=$value\r/" "$ini"
LC_ALL=C grep -q "^TextIPAdver=$value" "$ini" || fail "the test could not set TextIPAdver"

step "a game against the computer, by keys, to its end box"
start_game
keys F2
type_text 1234
keys Return
# The computer finds any number in at most 11 guesses; each guess is a valid one.
ended=0
for guess in 0000 1111 2222 3333 4444 5555 6666 7777 8888 9999 5678 8765 4321; do
    type_text "$guess"
    keys Return
    if box_shown; then ended=1; break; fi
    sleep 0.5
    if box_shown; then ended=1; break; fi
done
[ $ended = 1 ] || until_ok 10 "the end box after the computer's last guess" box_shown
step "the end box is shown; OK closes it"
keys Return
until_ok 10 "the end box closes on Enter" box_gone
close_game

step "the help from a folder with Cyrillic letters and blanks: the viewer stays, no box"
home=$game
game="$work/Игры и забавы/Цифролов"
mkdir -p "$(dirname "$game")"
cp -r "$folder" "$game"
viewer() { xdotool search --onlyvisible --class '^hh\.exe$' 2>/dev/null; }
start_game
keys F1
until_ok 20 "the help viewer opens on F1" viewer
# The game watches the viewer for 3 s; one that ends in that time is an error.
sleep 4
viewer >/dev/null || fail "the help viewer ended by itself"
box_gone || fail "a message box came with the help viewer"
for w in $(viewer); do xdotool windowclose "$w" 2>/dev/null || true; done
close_game
step "a help file the viewer cannot read: the viewer ends, the box says so"
head -c 4096 /dev/urandom >"$game/Tsifrolov.chm"
start_game
keys F1
until_ok 20 "the message box for a viewer that ended at once" box_shown
keys Return
until_ok 10 "the help's message box closes on Enter" box_gone
close_game
game=$home

step "the Windows-1251 value went back out as it was"
LC_ALL=C grep -q "^TextIPAdver=$value"$'\r$' "$ini" \
    || fail "TextIPAdver changed: $(LC_ALL=C grep -a '^TextIPAdver' "$ini" | od -c | head -3)"
step "a network game with the Linux copy, Cyrillic chat both ways"
# The Windows copy is the client of 127.0.0.1 on a port no privilege guards.
port=18300
LC_ALL=C sed -i -e "s/^TextIPAdver=.*\r\$/TextIPAdver=127.0.0.1\r/" -e "s/^OptionServer=.*\r\$/OptionServer=0\r/" \
    -e "s/^LocalPortNum=.*\r\$/LocalPortNum=$port\r/" "$ini"
TSIF_WINE_GAME=$game TSIF_WINE_PORT=$port TSIF_WINE=$wine QT_QPA_PLATFORM=xcb \
    timeout 240 "$peer" >"$work/peer.log" 2>&1 \
    || { cat "$work/peer.log" >&2; fail "the network game (log: $work/peer.log)"; }
step "hosting behind a home router: miniupnpd forwards the port to the Windows copy"
# The script's own namespace is the LAN; a router with NAT and an outside computer are
# namespaces of its own beside it, joined only to it.
if [ "$(id -u)" -eq 0 ] && command -v miniupnpd >/dev/null && command -v nft >/dev/null; then
    router=tsWR$$ outside=tsWO$$
    ip netns add "$router" && netns+=("$router")
    ip netns add "$outside" && netns+=("$outside")
    in_router() { ip netns exec "$router" "$@"; }
    ip link add l0 type veth peer name r0 netns "$router"
    ip link add o0 netns "$outside" type veth peer name r1 netns "$router"
    ip addr add 192.168.77.2/24 dev l0 && ip link set l0 up && ip route add default via 192.168.77.1
    in_router ip addr add 192.168.77.1/24 dev r0 && in_router ip link set r0 up && in_router ip link set lo up
    # miniupnpd refuses the documentation ranges for its outside address.
    in_router ip addr add 84.17.0.1/24 dev r1 && in_router ip link set r1 up
    ip -n "$outside" addr add 84.17.0.2/24 dev o0 && ip -n "$outside" link set o0 up
    in_router sysctl -qw net.ipv4.ip_forward=1
    # The package's nft_init.sh is broken: the table and chains miniupnpd is told of.
    in_router nft -f - <<'NFT'
table inet filter {
  chain miniupnpd {}
  chain prerouting_miniupnpd {}
  chain postrouting_miniupnpd {}
  chain forward { type filter hook forward priority 0; policy accept; jump miniupnpd; }
  chain prerouting { type nat hook prerouting priority -100; policy accept; jump prerouting_miniupnpd; }
  chain postrouting { type nat hook postrouting priority 100; policy accept; jump postrouting_miniupnpd; oifname "r1" masquerade; }
}
NFT
    cat >"$work/miniupnpd.conf" <<'CONF'
ext_ifname=r1
listening_ip=r0
http_port=0
enable_upnp=yes
enable_natpmp=yes
secure_mode=yes
uuid=3d3cec3a-8cf0-11e0-98ee-001a6bd2d07b
upnp_table_name=filter
upnp_nat_table_name=filter
upnp_forward_chain=miniupnpd
upnp_nat_chain=prerouting_miniupnpd
upnp_nat_postrouting_chain=postrouting_miniupnpd
allow 1024-65535 192.168.77.0/24 1024-65535
deny 0-65535 0.0.0.0/0 0-65535
CONF
    # ip execs miniupnpd itself, so that $! is the daemon cleanup ends.
    ip netns exec "$router" miniupnpd -d -f "$work/miniupnpd.conf" -P "$work/miniupnpd.pid" >"$work/miniupnpd.log" 2>&1 &
    pids+=($!)
    until_ok 10 "miniupnpd starts (log: $work/miniupnpd.log)" grep -q 'Listening for NAT-PMP' "$work/miniupnpd.log"
    forwarded() { in_router nft list chain inet filter prerouting_miniupnpd | grep -q 'dnat ip to 192.168.77.2:5183'; }
    not_forwarded() { ! forwarded; }
    LC_ALL=C sed -i -e "s/^OptionServer=.*\r\$/OptionServer=-1\r/" -e "s/^LocalPortNum=.*\r\$/LocalPortNum=5183\r/" \
        -e "s/^TextLenOfNum=.*\r\$/TextLenOfNum=4\r/" "$ini"
    start_game
    keys F3
    keys Return
    until_ok 5 "the router forwards port 5183 to the Windows copy (log: $work/miniupnpd.log)" forwarded
    step "a computer outside reaches the Windows copy through the router's outside address"
    got=$(ip netns exec "$outside" timeout 10 bash -c 'exec 3<>/dev/tcp/84.17.0.1/5183 && head -c 4 <&3') || true
    [ "$got" = CCC4 ] || fail "the outside computer got '$got' instead of CCC4"
    # The outside computer has gone: the connection is closed, and so is the forwarding.
    until_ok 5 "the forwarding goes when the connection closes" not_forwarded
    kill "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
else
    step "skipped: not root, or miniupnpd and nftables are not installed"
fi
if [ -n "$setup" ]; then
    step "the installer, the installed copy and the uninstaller"
    drive=$WINEPREFIX/drive_c
    installed="$drive/Program Files/Tsifrolov"
    menu="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Цифролов.lnk"
    timeout 120 "$wine" "$setup" /S || fail "the installer (silent) did not finish within 120 s"
    [ -f "$installed/tsifrolov.exe" ] && [ -f "$installed/platforms/qwindows.dll" ] \
        && [ -f "$installed/uninstall.exe" ] || fail "the installer left no game in $installed"
    [ -f "$menu" ] || fail "no Start-menu entry $menu"
    game=$installed
    start_game
    close_game
    [ ! -e "$installed/Tsifrolov.ini" ] || fail "the installed copy wrote its settings beside itself"
    ls "$drive"/users/*/AppData/Local/Цифролов/Tsifrolov.ini >/dev/null 2>&1 \
        || fail "the installed copy wrote no settings in the user's AppData\\Local\\Цифролов"
    step "the entry under Apps names the publisher and the size"
    key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tsifrolov'
    timeout 60 "$wine" reg query "$key" >"$work/uninstall-key.txt" 2>&1 || fail "no uninstall entry $key"
    grep -aq 'Publisher *REG_SZ *..*' "$work/uninstall-key.txt" || fail "no Publisher in $work/uninstall-key.txt"
    size=$(sed -n 's/.*EstimatedSize *REG_DWORD *\(0x[0-9a-fA-F]*\).*/\1/p' "$work/uninstall-key.txt")
    # The folder holds some 27 MB.
    [ -n "$size" ] && [ $((size)) -gt 10000 ] || fail "EstimatedSize is \"$size\" KB, not the folder's size"

    # exit_code <command...>: runs it and prints its exit code.
    exit_code() { local rc=0; "$@" >>"$work/setup.log" 2>&1 || rc=$?; echo $rc; }
    step "a second folder is refused while the first copy is installed"
    # Wine quotes an argument with blanks, and /D= takes no quotes: a name without any.
    other="$drive/Игры/Цифролов"
    rc=$(exit_code timeout 120 "$wine" "$setup" /S "/D=C:\\Игры\\Цифролов")
    [ "$rc" = 2 ] || fail "the installer into a second folder ended with $rc, not 2"
    [ ! -e "$other/tsifrolov.exe" ] || fail "the installer put a second copy into $other"

    step "a running copy: the installer and the uninstaller give up until it is closed"
    start_game
    rc=$(exit_code timeout 120 "$wine" "$setup" /S)
    [ "$rc" = 2 ] || fail "the installer over the running game ended with $rc, not 2"
    # _?= keeps the uninstaller in place, so that its exit code is its own; like /D= it
    # takes no quotes, so the folder goes in its short form.
    short=$(timeout 60 "$wine" winepath -s 'C:\Program Files\Tsifrolov' | tr -d '\r')
    rc=$(exit_code timeout 120 "$wine" "$installed/uninstall.exe" /S "_?=$short")
    [ "$rc" = 2 ] || fail "the uninstaller beside the running game ended with $rc, not 2"
    [ -f "$installed/tsifrolov.exe" ] && kill -0 "$game_pid" 2>/dev/null \
        || fail "the game or its files went while it ran"
    close_game

    step "the finish page's «Запустить Цифролов» starts the game"
    (exec "$wine" "$setup" >>"$work/setup.log" 2>&1) &
    setup_pid=$!
    installer() { xdotool search --onlyvisible --name 'Установка' 2>/dev/null | head -1; }
    # License (accept), folder (install), finish (with the box ticked): Enter on each.
    for page in license folder finish; do
        until_ok 60 "the installer's $page page" installer
        xdotool windowactivate --sync "$(installer)" 2>/dev/null || true
        sleep 1
        keys Return
        [ $page != folder ] || sleep 5
    done
    until_ok 60 "the game from the finish page" windows
    main=$(windows | head -1)
    wait "$setup_pid" || fail "the installer (with its pages) failed"
    game_pid=
    xdotool windowactivate --sync "$main" 2>/dev/null || true
    keys alt+F4
    until_ok 30 "the game started by the finish page ends on Alt+F4" test -z "$(windows)"

    timeout 120 "$wine" "$installed/uninstall.exe" /S || fail "the uninstaller did not finish within 120 s"
    # The uninstaller runs from a copy of itself and returns before that copy is done.
    until_ok 30 "the uninstaller removes $installed" test ! -e "$installed"
    [ ! -e "$menu" ] || fail "the Start-menu entry stayed after uninstalling"
    until_ok 30 "the uninstaller removes the entry under Apps" \
        bash -c '! timeout 60 "$1" reg query "$2"' _ "$wine" "$key"
fi
# The prefix (700 MB) is kept only when a check failed, to look into.
cleanup
trap - EXIT
rm -rf "$WINEPREFIX"
echo "wine checks passed"
