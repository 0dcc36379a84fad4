#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# CPU of the game sitting idle with NUOVA PAROLA pulsing, seen from outside under a
# private X server: the program's and the X server's user+system time over a span.
# Each program given runs in turn, repeated, so that the machine's load weighs on all alike.
# Prints figures; fails nothing.
# usage: inattivo.sh [-s WxH] [-f] [-n REPEATS] [-t SECONDS] PROGRAM...
#   -s  the screen's size (default 1024x768); -f  full screen (F11) before measuring
set -u
schermo=1024x768
pieno=0
giri=2
secondi=30
while getopts s:fn:t: o; do
    case $o in
    s) schermo=$OPTARG ;;
    f) pieno=1 ;;
    n) giri=$OPTARG ;;
    t) secondi=$OPTARG ;;
    *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))

for c in Xvfb xdotool xwininfo; do
    command -v $c >/dev/null || { echo "$c missing: skipped"; exit 77; }
done

tmp=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 "${schermo}x24" -nolisten tcp -noreset 3>"$tmp/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$tmp"' EXIT
for _ in $(seq 50); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || { echo "Xvfb did not start: skipped"; exit 77; }
export DISPLAY=:$(cat "$tmp/display") QT_QPA_PLATFORM=xcb
# No sound server: nothing plays, and no one's desktop sound is touched.
export PULSE_SERVER=unix:$tmp/nessun-server

hz=$(getconf CLK_TCK)
tempo() { awk '{print $14 + $15}' "/proc/$1/stat"; }

misura() { # program -> "program% xserver%"
    "$1" >/dev/null 2>&1 &
    local pid=$! finestra
    for _ in $(seq 100); do
        finestra=$(xdotool search --name '^Form1$' 2>/dev/null | head -1)
        [ -n "$finestra" ] && xwininfo -id "$finestra" | grep -q IsViewable && break
        sleep 0.1
    done
    [ -n "$finestra" ] || { echo "$1 did not show its window" >&2; kill $pid; return; }
    [ "$pieno" = 1 ] && { xdotool key --window "$finestra" F11; sleep 1; }
    # LIVELLO 1, at the centre of its drawer, wherever the window is drawn.
    eval "$(xdotool getwindowgeometry --shell "$finestra")"
    local f
    f=$(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN { f = w / 800; if (h / 600 < f) f = h / 600; print f }')
    local x y
    x=$(awk -v w="$WIDTH" -v f="$f" 'BEGIN { printf "%d", (w - 800 * f) / 2 + 730 * f }')
    y=$(awk -v h="$HEIGHT" -v f="$f" 'BEGIN { printf "%d", (h - 600 * f) / 2 + 407 * f }')
    xdotool mousemove --window "$finestra" "$x" "$y" click 1
    # The pointer leaves the window, so no hover repaints count.
    xdotool mousemove 0 0
    sleep 2
    local p0 x0 p1 x1
    p0=$(tempo $pid) x0=$(tempo $xvfb)
    sleep "$secondi"
    p1=$(tempo $pid) x1=$(tempo $xvfb)
    kill $pid
    wait $pid 2>/dev/null
    awk -v p="$((p1 - p0))" -v x="$((x1 - x0))" -v hz="$hz" -v s="$secondi" \
        'BEGIN { printf "%.2f %.2f\n", 100 * p / hz / s, 100 * x / hz / s }'
}

for _ in $(seq "$giri"); do
    i=0
    for programma in "$@"; do
        misura "$programma" >>"$tmp/$i"
        i=$((i + 1))
    done
done
i=0
for programma in "$@"; do
    printf '%s\n' "$programma"
    awk '{ printf "  run %d: program %5.2f %% CPU, X server %5.2f %%\n", NR, $1, $2; p += $1; x += $2 }
         END { if (NR) printf "  mean:  program %5.2f %% CPU, X server %5.2f %%\n", p / NR, x / NR }' "$tmp/$i"
    i=$((i + 1))
done
