#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows packages as a family gets them, under Wine in a virtual X server with a private
# PulseAudio null sink: the portable .zip unpacked and played, then the installer run silently
# for all users and for one user, the installed program played, and the uninstaller.
# Each game is played as a child would, with real clicks and keys: a drawer, NUOVA PAROLA and
# the word typed must move the mouse on screen; the welcome and the word must be heard; ESCI
# must keep the position for the next start.
# usage: wine.sh BUILD_DIR [LINUX_PROGRAM]   (the Linux program, for its start-up time beside Wine's)
set -euo pipefail
build=$(cd "$1" && pwd)
linux=${2:-}
qui=$(cd "$(dirname "$0")" && pwd)
media=$qui/../../media
misura() { /usr/bin/python3 "$qui/misura.py" "$@"; }
wine=/usr/lib/wine/wine64

for comando in "$wine" /usr/lib/wine/wineserver Xvfb xdotool xwd pulseaudio parec pactl /usr/bin/python3; do
    command -v "$comando" >/dev/null || { echo "FAIL: $comando missing (./setup.sh windows installs it)"; exit 1; }
done
zip=$(echo "$build"/pacchetti/zibaldo-*-windows.zip)
installatore=$(echo "$build"/pacchetti/zibaldo-*-installa.exe)
[ -f "$zip" ] && [ -f "$installatore" ] || { echo "FAIL: no packages in $build/pacchetti"; exit 1; }

tmp=$(mktemp -d)
pid_x=
pid_pulse=
pid_gioco=
pid_parec=
pulisci() {
    [ -z "$pid_parec" ] || kill "$pid_parec" 2>/dev/null || true
    [ -z "$pid_gioco" ] || kill "$pid_gioco" 2>/dev/null || true
    # Only this test's own Wine: its prefix names its server.
    /usr/lib/wine/wineserver -k 2>/dev/null || true
    [ -z "$pid_pulse" ] || kill "$pid_pulse" 2>/dev/null || true
    [ -z "$pid_x" ] || kill "$pid_x" 2>/dev/null || true
    rm -rf "$tmp"
}
trap pulisci EXIT
# What was recorded when a sound was not heard, kept for a look (s16le, mono, 44100 Hz).
registrazioni=$build/wine-registrazioni
rm -rf "$registrazioni"
mkdir -p "$registrazioni"
errori=0
sbaglio() {
    echo "FAIL: $*"
    errori=$((errori + 1))
}
ms() { date +%s%3N; }

# A Wine of its own, asking for no Mono or Gecko.
export WINEPREFIX=$tmp/wine WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
utente=$(id -un)
c=$WINEPREFIX/drive_c
appdata=$c/users/$utente/AppData/Roaming

echo "== Xvfb, PulseAudio null sink"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
pid_x=$!
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$tmp/display")
mkdir -p "$tmp/pulse/run" "$tmp/pulse/state"
printf 'autospawn = no\n' >"$tmp/pulse/client.conf"
XDG_RUNTIME_DIR=$tmp/pulse/run PULSE_RUNTIME_PATH=$tmp/pulse/run PULSE_STATE_PATH=$tmp/pulse/state \
    HOME=$tmp/pulse pulseaudio -n --daemonize=no --system=no --exit-idle-time=-1 --use-pid-file=no \
    --realtime=no --high-priority=no --log-target=file:"$tmp/pulse/server.log" \
    -L "module-null-sink sink_name=prova rate=44100 channels=2" \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$tmp/pulse/socket" &
pid_pulse=$!
export PULSE_SERVER=unix:$tmp/pulse/socket PULSE_CLIENTCONFIG=$tmp/pulse/client.conf PULSE_COOKIE=$tmp/pulse/cookie
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl set-default-sink prova

echo "== Wine prefix"
inizio=$(ms)
"$wine" wineboot -i >"$tmp/wineboot.log" 2>&1
/usr/lib/wine/wineserver -w
echo "wineboot: $(( $(ms) - inizio )) ms"

# The monitor streams silence too: once bytes come, the recording runs. A short latency, so that
# little is held in parec when it is stopped.
registra() {
    parec --device=prova.monitor --raw --format=s16le --rate=44100 --channels=1 --latency-msec=20 >"$1" &
    pid_parec=$!
    for _ in $(seq 100); do [ -s "$1" ] && return 0; sleep 0.05; done
    sbaglio "parec recorded nothing"
}
smetti() { kill "$pid_parec" 2>/dev/null || true; wait "$pid_parec" 2>/dev/null || true; pid_parec=; }

# Starts a program and waits for its window "Form1"; sets finestra and avvio (ms to the window).
avvia() {
    local partenza
    partenza=$(ms)
    "$@" >"$tmp/gioco.log" 2>&1 &
    pid_gioco=$!
    finestra=
    for _ in $(seq 600); do
        finestra=$(xdotool search --onlyvisible --name '^Form1$' 2>/dev/null | head -n1) && [ -n "$finestra" ] && break
        kill -0 "$pid_gioco" 2>/dev/null || break
        sleep 0.02
    done
    avvio=$(( $(ms) - partenza ))
    [ -n "$finestra" ] || { cat "$tmp/gioco.log"; return 1; }
    eval "$(xdotool getwindowgeometry --shell "$finestra")"
    origine_x=$X
    origine_y=$Y
}
# A click at a point of the 800 x 600 classroom.
clic() { xdotool mousemove --sync $((origine_x + $1)) $((origine_y + $2)) click 1; sleep 0.4; }
schermata() { xwd -root -silent -out "$1"; }
# The mouse's place at the start of a game: it runs from there one step at each finished word.
topo_mosso() { [ "$(misura diversi "$1" "$2" "$origine_x" $((origine_y + 563)) 40 37)" -gt 100 ]; }
attendi_fine() {
    for _ in $(seq 100); do kill -0 "$pid_gioco" 2>/dev/null || { pid_gioco=; return 0; }; sleep 0.1; done
    return 1
}

# One turn: LIVELLO 1, NUOVA PAROLA (the word must be heard), the word typed (the mouse must run),
# then ESCI (the program must end).
gioca() {
    local nome=$1 parola=$2
    clic 730 407
    sleep 0.5
    registra "$tmp/parola.raw"
    sleep 0.2
    clic 244 171
    schermata "$tmp/prima.xwd"
    sleep 2.5
    smetti
    local sentito atteso
    sentito=$(misura suono "$tmp/parola.raw")
    atteso=$(misura durata "$media/$parola.wav")
    echo "$nome: $parola heard for $sentito ms of $atteso"
    # Half the word at least: the click alone is 30 ms, and a loaded machine may drop some of Wine's sound.
    if [ "$sentito" -lt $((atteso / 2)) ]; then
        sbaglio "$nome: the word $parola was not heard ($sentito ms of $atteso)"
        cp "$tmp/parola.raw" "$registrazioni/$nome-$parola.raw"
    fi
    # All but the last letter: the mouse stays. The last one finishes the word: it runs.
    xdotool type --delay 150 "${parola%?}"
    sleep 1
    schermata "$tmp/quasi.xwd"
    ! topo_mosso "$tmp/prima.xwd" "$tmp/quasi.xwd" || sbaglio "$nome: the mouse ran before $parola was finished"
    xdotool type --delay 150 "${parola: -1}"
    sleep 2
    schermata "$tmp/dopo.xwd"
    topo_mosso "$tmp/prima.xwd" "$tmp/dopo.xwd" || sbaglio "$nome: typing $parola did not move the mouse"
    clic 760 29
    attendi_fine || sbaglio "$nome: ESCI did not end the program"
}

# Starts, checks the welcome is heard, and plays one turn.
partita() {
    local nome=$1 parola=$2
    shift 2
    registra "$tmp/benvenuto.raw"
    if ! avvia "$wine" "$@"; then
        smetti
        sbaglio "$nome: no window Form1"
        return
    fi
    echo "$nome: window Form1 after $avvio ms"
    avvii+=("$avvio")
    sleep 5
    smetti
    local sentito
    sentito=$(misura suono "$tmp/benvenuto.raw")
    local atteso
    atteso=$(misura durata "$media/inizio.wav")
    echo "$nome: welcome heard for $sentito ms of $atteso"
    if [ "$sentito" -lt $((atteso / 2)) ]; then
        sbaglio "$nome: the welcome was not heard ($sentito ms of $atteso)"
        cp "$tmp/benvenuto.raw" "$registrazioni/$nome-benvenuto.raw"
    fi
    gioca "$nome" "$parola"
}
posizione() { [ -f "$1" ] && tr -d '\r\n' <"$1" || echo "none"; }
avvii=()

echo "== The portable .zip"
mkdir -p "$tmp/chiavetta"
(cd "$tmp/chiavetta" && cmake -E tar xf "$zip")
portatile=$tmp/chiavetta/zibaldo
for atteso in zibaldo.exe inizio.wav ABETE.wav ABETE.jpg LICENSE.txt CREDITS.txt translations/qtbase_it.qm \
    licenze/Qt.txt licenze/mingw-w64.txt; do
    [ -f "$portatile/$atteso" ] || sbaglio "zip: no $atteso"
done
partita portatile ABETE "$portatile/zibaldo.exe"
[ "$(posizione "$portatile/0.txt")" = 1 ] || sbaglio "portable: position beside the program is $(posizione "$portatile/0.txt"), not 1"
[ ! -e "$appdata/zibaldo" ] || sbaglio "portable: wrote into %APPDATA%"
# The position kept: the second word of LIVELLO 1, which typing the first would never finish.
partita "portable, again" ABITO "$portatile/zibaldo.exe"
[ "$(posizione "$portatile/0.txt")" = 2 ] || sbaglio "portable: position $(posizione "$portatile/0.txt"), not 2"

echo "== The installer, for all users (Wine's user is an administrator)"
"$wine" "$installatore" /S >"$tmp/installa.log" 2>&1
/usr/lib/wine/wineserver -w
cartella="$c/Program Files/Zibaldo"
menu="$c/ProgramData/Microsoft/Windows/Start Menu/Programs/Zibaldo.lnk"
chiave='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zibaldo'
for atteso in zibaldo.exe disinstalla.exe ABETE.wav LICENSE.txt; do
    [ -f "$cartella/$atteso" ] || sbaglio "installed: no $atteso"
done
[ -f "$menu" ] || sbaglio "installed: no Start-menu entry"
"$wine" reg query "$chiave" /v DisplayName >/dev/null 2>&1 || sbaglio "installed: not in the list of programs"
partita installato ABETE "$cartella/zibaldo.exe"
[ "$(posizione "$appdata/zibaldo/0.txt")" = 1 ] || sbaglio "installed: position in %APPDATA% is $(posizione "$appdata/zibaldo/0.txt"), not 1"
[ ! -e "$cartella/0.txt" ] || sbaglio "installed: wrote beside the program"

"$wine" "$cartella/disinstalla.exe" /S /AllUsers >"$tmp/disinstalla.log" 2>&1
/usr/lib/wine/wineserver -w
[ ! -e "$cartella" ] || sbaglio "uninstalled: left $(ls "$cartella" | head -n3 | tr '\n' ' ')"
[ ! -e "$menu" ] || sbaglio "uninstalled: Start-menu entry left"
! "$wine" reg query "$chiave" >/dev/null 2>&1 || sbaglio "uninstalled: still in the list of programs"
[ "$(posizione "$appdata/zibaldo/0.txt")" = 1 ] || sbaglio "uninstalled: the children's position was not kept"

echo "== The installer, for this user alone"
"$wine" "$installatore" /S /CurrentUser >"$tmp/installa.log" 2>&1
/usr/lib/wine/wineserver -w
cartella=$(find "$c/users/$utente" -path '*/Programs/Zibaldo' -type d | head -n1)
if [ -z "$cartella" ] || [ ! -f "$cartella/zibaldo.exe" ]; then
    sbaglio "per-user install: no program under the user's Programs"
else
    [ ! -e "$c/Program Files/Zibaldo" ] || sbaglio "per-user install: wrote into Program Files"
    # The same user's position, kept through the uninstall.
    partita "installed for one user" ABITO "$cartella/zibaldo.exe"
    [ "$(posizione "$appdata/zibaldo/0.txt")" = 2 ] || sbaglio "per-user: position $(posizione "$appdata/zibaldo/0.txt"), not 2"
    "$wine" "$cartella/disinstalla.exe" /S /CurrentUser /PROGRESSI >"$tmp/disinstalla.log" 2>&1
    /usr/lib/wine/wineserver -w
    [ ! -e "$cartella" ] || sbaglio "per-user uninstall left the program"
    [ ! -e "$appdata/zibaldo/0.txt" ] || sbaglio "uninstall with /PROGRESSI kept the position"
fi

echo "== Start-up, to the window Form1 (Wine is not Windows: for information)"
echo "Wine: ${avvii[*]} ms"
if [ -x "$linux" ]; then
    linux_avvii=()
    for _ in 1 2 3; do
        avvia env QT_QPA_PLATFORM=xcb "$linux" || { sbaglio "Linux program: no window"; break; }
        linux_avvii+=("$avvio")
        kill "$pid_gioco"; wait "$pid_gioco" 2>/dev/null || true; pid_gioco=
    done
    echo "Linux: ${linux_avvii[*]} ms"
fi

if [ "$errori" -ne 0 ]; then
    echo "$errori failure(s)"
    exit 1
fi
echo "All Wine checks passed"
