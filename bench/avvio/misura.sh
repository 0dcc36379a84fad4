#!/usr/bin/env bash
# Start-up seen from outside, under a private X server: the time from exec to
# the window being mapped, and the peak memory, for the game and for a plain
# Qt window with the same controls. Prints figures; fails nothing.
# usage: misura.sh GAME MINIMAL [RUNS]
set -u
gioco=$1
minimo=$2
giri=${3:-10}

command -v Xvfb >/dev/null && command -v xwininfo >/dev/null || { echo "Xvfb or xwininfo missing: skipped"; exit 77; }

tmp=$(mktemp -d)
# -displayfd: the server takes a free display itself, so another X server on the machine never clashes.
# -noreset: otherwise the server resets when a run's program leaves, and refuses the next one meanwhile.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$tmp/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$tmp"' EXIT
for _ in $(seq 50); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || { echo "Xvfb did not start: skipped"; exit 77; }
export DISPLAY=:$(cat "$tmp/display") QT_QPA_PLATFORM=xcb

# Pulse and timers of the game make no difference to start-up; no sound server is needed.
misura() { # program window-title -> "ms KiB"
    local inizio fine pid
    inizio=$(date +%s%N)
    "$1" >/dev/null 2>&1 &
    pid=$!
    until xwininfo -name "$2" 2>/dev/null | grep -q IsViewable; do
        kill -0 "$pid" 2>/dev/null || { echo "a run of $1 failed to start" >&2; return; }
    done
    fine=$(date +%s%N)
    sleep 0.5
    local picco
    picco=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
    kill "$pid"
    wait "$pid" 2>/dev/null
    echo "$(((fine - inizio) / 1000000)) $picco"
}

mediana() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# Runs alternate, so that whatever else the machine does weighs on both alike.
misura "$gioco" Form1 >/dev/null
misura "$minimo" Minimo >/dev/null
for _ in $(seq "$giri"); do
    misura "$gioco" Form1 >>"$tmp/gioco"
    misura "$minimo" Minimo >>"$tmp/minimo"
done
for quale in gioco minimo; do
    [ -s "$tmp/$quale" ] || { echo "$quale: no run started"; exit 1; }
    ms=$(cut -d' ' -f1 "$tmp/$quale" | mediana)
    kib=$(cut -d' ' -f2 "$tmp/$quale" | mediana)
    awk -v q="$quale" -v ms="$ms" -v n="$giri" -v kib="$kib" \
        'BEGIN { printf "%-7s window mapped after %4d ms (median of %d), peak memory %6.1f MiB\n", q, ms, n, kib / 1024 }'
    eval "${quale}_ms=$ms ${quale}_kib=$kib"
done
awk -v gm="$gioco_ms" -v mm="$minimo_ms" -v gk="$gioco_kib" -v mk="$minimo_kib" \
    'BEGIN { printf "ratio: time %.2f, memory %.2f (budget 1.20)\n", gm / mm, gk / mk }'
