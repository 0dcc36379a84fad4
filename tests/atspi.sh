#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The teacher's corner driven over AT-SPI, under a private X server and session bus: a list made,
# a picture chosen, a list file opened; then the classroom shows the list in its drawer; then a
# child's notebook read in the corner and her practice list made; a child made in the corner, then
# chosen in "Chi gioca?"; then a word of the game's recorded from a private sound server, whose null
# sink's monitor is the microphone.
# usage: atspi.sh ZIBALDO
zibaldo=$1
qui=$(dirname "$0")
for comando in Xvfb dbus-run-session /usr/bin/python3; do
    command -v $comando >/dev/null || { echo "$comando missing: skipped"; exit 77; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "python3-pyatspi missing: skipped"; exit 77; }
[ -n "$DBUS_SESSION_BUS_ADDRESS" ] || exec dbus-run-session -- sh "$0" "$@"

tmp=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$tmp/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$tmp"' EXIT
for _ in $(seq 50); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || { echo "Xvfb did not start: skipped"; exit 77; }
export DISPLAY=":$(cat "$tmp/display")" QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export XDG_DATA_HOME="$tmp/dati" XDG_CONFIG_HOME="$tmp/config" PULSE_SERVER=unix:/nonexistent
sbaglio() { echo "FAIL: $*"; exit 1; }

gira() { # part of angolo.py, then the program is closed
    "$zibaldo" $2 >"$tmp/$1.log" 2>&1 &
    pid=$!
    timeout 60 /usr/bin/python3 "$qui/atspi/angolo.py" "$1" || { kill $pid; cat "$tmp/$1.log"; sbaglio "$1 over AT-SPI"; }
    kill $pid
    wait $pid 2>/dev/null
}

gira corner --maestra
lista="$XDG_DATA_HOME/zibaldo/liste/casa/lista.json"
[ -f "$lista" ] || sbaglio "no list file at $lista"
grep -q '"SEDIA"' "$lista" && grep -q '"TAVOLO"' "$lista" && grep -q '"CASA"' "$lista" || sbaglio "the list lacks its name or words: $(cat "$lista")"
grep -q '"lista": "casa"' "$XDG_DATA_HOME/zibaldo/cassetti.json" || sbaglio "the drawer does not hold the list"
for figura in TAVOLO.jpg TAVOLO@2x.jpg; do
    [ -s "$XDG_DATA_HOME/zibaldo/liste/casa/$figura" ] || sbaglio "no picture $figura for TAVOLO"
done
[ -e "$XDG_DATA_HOME/zibaldo/liste/casa/SEDIA.jpg" ] && sbaglio "SEDIA has a picture nobody chose"
# A list file opened from the file manager: the corner opens and imports it.
(cd "$qui/fuzz/archivio" && cmake -E tar cf "$tmp/prova.zibaldo" --format=zip lista.json A.wav)
gira imported "--maestra $tmp/prova.zibaldo"
[ -f "$XDG_DATA_HOME/zibaldo/liste/prova/lista.json" ] || sbaglio "the opened file was not imported"
gira classroom

# A child's notebook, one line of it damaged: read in the corner, her practice list in her own drawer.
sara="$XDG_DATA_HOME/zibaldo/bambini/sara"
mkdir -p "$sara"
echo '{"nome": "Sara"}' >"$sara/bambino.json"
cat >"$sara/quaderno.jsonl" <<'FINE'
{"t":1797199265,"utc":3600,"lista":"livello-3","titolo":"LIVELLO 3","parola":"GNOMO","tasti":8,"rifiutate":[["N",0],["I",0],["N",3]],"secondi":12.5,"ripeti":0}
{"t":1797199325,"utc":3600,"lista":"livello-1","titolo":"LIVELLO 1","parola":"CANE","tasti":5,"rifiutate":[["K",0]],"secondi":6,"ripeti":1}
{"t":17971994
{"t":1797199385,"utc":3600,"lista":"livello-1","titolo":"LIVELLO 1","parola":"TOPO","tasti":4,"rifiutate":[],"secondi":4,"ripeti":0}
FINE
gira notebook --maestra
ripasso="$XDG_DATA_HOME/zibaldo/liste/ripasso-sara/lista.json"
[ -f "$ripasso" ] || sbaglio "no practice list at $ripasso"
grep -q '"RIPASSO SARA"' "$ripasso" && grep -q '"GNOMO"' "$ripasso" && grep -q '"CANE"' "$ripasso" || sbaglio "the practice list: $(cat "$ripasso")"
[ -s "$XDG_DATA_HOME/zibaldo/liste/ripasso-sara/GNOMO.jpg" ] || sbaglio "GNOMO's picture was not copied"
grep -q '"lista": "ripasso-sara"' "$sara/cassetti.json" || sbaglio "Sara's drawer does not hold her practice list"
grep -q ripasso "$XDG_DATA_HOME/zibaldo/cassetti.json" && sbaglio "the shared drawers changed"
rm -r "$sara"

# A child made in the corner; then the game asks who plays, and keeps his position in his folder.
gira children --maestra
bambino="$XDG_DATA_HOME/zibaldo/bambini/luca"
grep -q '"Luca"' "$bambino/bambino.json" || sbaglio "no profile for Luca: $(cat "$bambino/bambino.json")"
[ -s "$bambino/figura.png" ] || sbaglio "no picture for Luca"
gira who
[ -s "$bambino/posizioni/0.txt" ] || sbaglio "Luca's position was not kept in his folder"
[ -e "$XDG_DATA_HOME/zibaldo/0.txt" ] && sbaglio "Luca's position went to the shared file"

# Her voice: a sound server of the test's own, nothing of the user's.
command -v pulseaudio >/dev/null && command -v paplay >/dev/null || { echo "pulseaudio missing: her voice skipped"; echo "PASS"; exit 0; }
mkdir -p "$tmp/pulse/run" "$tmp/pulse/home" "$tmp/pulse/state"
chmod 700 "$tmp/pulse/run"
env -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY HOME="$tmp/pulse/home" XDG_RUNTIME_DIR="$tmp/pulse/run" \
    XDG_CONFIG_HOME="$tmp/pulse/home" PULSE_RUNTIME_PATH="$tmp/pulse/run/pulse" PULSE_STATE_PATH="$tmp/pulse/state" \
    pulseaudio -n --daemonize=no --system=no --exit-idle-time=-1 --use-pid-file=no --realtime=no \
    --high-priority=no --log-target=file:"$tmp/pulse/server.log" \
    -L "module-null-sink sink_name=prova rate=44100 channels=2 norewinds=1" \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$tmp/pulse/native" &
server=$!
trap 'kill $xvfb $server 2>/dev/null; rm -rf "$tmp"' EXIT
for _ in $(seq 100); do [ -S "$tmp/pulse/native" ] && break; sleep 0.1; done
[ -S "$tmp/pulse/native" ] || sbaglio "the sound server did not start: $(cat "$tmp/pulse/server.log")"
echo "autospawn = no" >"$tmp/pulse/client.conf"
export PULSE_SERVER="unix:$tmp/pulse/native" PULSE_SOURCE=prova.monitor PULSE_CLIENTCONFIG="$tmp/pulse/client.conf" \
    PULSE_COOKIE="$tmp/pulse/cookie" ZIBALDO_CARTELLA="$(dirname "$zibaldo")"
gira voice --maestra
sua="$XDG_DATA_HOME/zibaldo/voci/livello-1/CANE.wav"
[ -s "$sua" ] || sbaglio "her voice for CANE was not kept at $sua"
echo "PASS"
