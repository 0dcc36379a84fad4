#!/usr/bin/env bash
# The game against the floor (a plain Qt window with the same controls), seen
# from outside under a private X server and a private sound server:
#  - start-up: CPU and wall time from exec to the first frame, peak memory;
#  - idle with NUOVA PAROLA pulsing: CPU, wake-ups, and the X server's CPU;
#  - a stream of pointer moves over a button: CPU of the program and of the X server.
# Game and floor run in turn, round after round, so the machine's load weighs on both.
# Prints medians, spreads and ratios; fails nothing.
# usage: misura.sh GAME FLOOR FIRST-FRAME-HELPER [ROUNDS] [IDLE-SECONDS]
set -u
gioco=$1
minimo=$2
primo=$3
giri=${4:-3}
quiete=${5:-10}
avvii=5

for c in Xvfb xdotool; do
    command -v $c >/dev/null || { echo "$c missing: skipped"; exit 77; }
done

tmp=$(mktemp -d)
xvfb=
pulse=
pulizia() {
    [ -n "$pulse" ] && kill "$pulse" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$tmp"
}
trap pulizia EXIT

# -br: a black root, so the first lit pixel of the window is its first frame.
# -displayfd: the server takes a free display itself. -noreset: no reset between runs.
Xvfb -displayfd 3 -screen 0 1024x768x24 -br -nolisten tcp -noreset 3>"$tmp/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || { echo "Xvfb did not start: skipped"; exit 77; }
export DISPLAY=:$(cat "$tmp/display") QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS PULSE_CLIENTCONFIG PULSE_COOKIE
export HOME=$tmp/home XDG_RUNTIME_DIR=$tmp/run XDG_CONFIG_HOME=$tmp/config XDG_STATE_HOME=$tmp/state
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_STATE_HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"

# A private server with a null sink, as a real desktop would give; without pulseaudio, none at all.
export PULSE_SERVER=unix:$tmp/pulse.sock
if command -v pulseaudio >/dev/null; then
    pulseaudio -n --daemonize=no --system=no --exit-idle-time=-1 --use-pid-file=no --realtime=no \
        --high-priority=no --log-target=file:"$tmp/pulse.log" \
        -L "module-null-sink sink_name=banco" \
        -L "module-native-protocol-unix auth-anonymous=1 socket=$tmp/pulse.sock" &
    pulse=$!
    for _ in $(seq 100); do [ -S "$tmp/pulse.sock" ] && break; sleep 0.1; done
    suono="a private null sink"
else
    suono="no sound server"
fi

# CPU in ns of every thread alive, precise where /proc/PID/stat counts in ticks.
cpu() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d", s }'; }
# Each wake-up ends in a voluntary switch when the thread sleeps again.
risvegli() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { s += $2 } END { printf "%d", s }'; }

# Window units at scale 1: the game's window opens at the top-left corner.
fuori() { xdotool mousemove 1020 760; }

# Starts a program under the watcher; sets pid, wall and cpuavvio at its first frame.
lancia() {
    # Emptied here: the background job may open it only after the wait below has begun.
    : >"$tmp/primo"
    "$primo" 735 12 "$1" >"$tmp/primo" 2>/dev/null &
    aiutante=$!
    for _ in $(seq 200); do [ -s "$tmp/primo" ] && break; sleep 0.05; done
    read -r pid wall cpuavvio <"$tmp/primo" && return
    echo "$1 showed no frame" >&2
    kill $aiutante 2>/dev/null
    wait $aiutante 2>/dev/null
    return 1
}

# One start: appends "wall-ms cpu-ms rss-MiB" to $2.
avvio() {
    local uscita=$2 pid wall cpuavvio aiutante
    lancia "$1" || return
    # The welcome sound and the first idle ticks come after the first frame.
    sleep 1
    awk -v w="$wall" -v c="$cpuavvio" '/VmHWM/ { printf "%.1f %.1f %.2f\n", w / 1000, c / 1000, $2 / 1024 }' \
        /proc/"$pid"/status >>"$uscita"
    kill "$pid"
    wait $aiutante 2>/dev/null
}

# One run in use: appends "idle% wakeups/s xidle% move% xmove%" to $2.
uso() {
    local uscita=$2 pid wall cpuavvio aiutante
    lancia "$1" || return

    # LIVELLO 1 shows NUOVA PAROLA; the pointer then leaves the window.
    xdotool mousemove 730 407 click 1
    fuori
    sleep 2
    local p0 x0 r0 t0 p1 x1 r1 t1
    t0=$(date +%s%N) p0=$(cpu "$pid") x0=$(cpu "$xvfb") r0=$(risvegli "$pid")
    sleep "$quiete"
    t1=$(date +%s%N) p1=$(cpu "$pid") x1=$(cpu "$xvfb") r1=$(risvegli "$pid")
    local quieto="$((p1 - p0)) $((x1 - x0)) $((r1 - r0)) $((t1 - t0))"

    # Back and forth over LIVELLO 2 (690, 447, 78 x 34), about 100 moves a second.
    local passi=()
    for i in $(seq 0 599); do
        passi+=(mousemove $((700 + (i % 40) + (i / 40 % 2) * (39 - 2 * (i % 40)))) 464 sleep 0.01)
    done
    xdotool mousemove 700 464
    sleep 0.2
    t0=$(date +%s%N) p0=$(cpu "$pid") x0=$(cpu "$xvfb")
    xdotool "${passi[@]}"
    t1=$(date +%s%N) p1=$(cpu "$pid") x1=$(cpu "$xvfb")
    local mossa="$((p1 - p0)) $((x1 - x0)) $((t1 - t0))"
    fuori

    kill "$pid"
    wait $aiutante 2>/dev/null
    awk -v q="$quieto" -v m="$mossa" 'BEGIN {
        split(q, a, " "); split(m, b, " ")
        printf "%.3f %.2f %.3f %.2f %.2f\n",
            100 * a[1] / a[4], a[3] / (a[4] / 1e9), 100 * a[2] / a[4], 100 * b[1] / b[3], 100 * b[2] / b[3]
    }' >>"$uscita"
}

mediane() { # file -> the median of each column
    awk '{ for (k = 1; k <= NF; k++) v[k, NR] = $k; n = NF }
         END { for (k = 1; k <= n; k++) { for (i = 1; i <= NR; i++) c[i] = v[k, i]
                   for (i = 2; i <= NR; i++) for (j = i; j > 1 && c[j - 1] > c[j]; j--) { t = c[j]; c[j] = c[j - 1]; c[j - 1] = t }
                   printf "%s%s", c[int((NR + 1) / 2)], (k < n ? " " : "\n") } }' "$1"
}

# A first start of each warms the page cache; not counted.
avvio "$gioco" "$tmp/scarto"
avvio "$minimo" "$tmp/scarto"
fuori
for _ in $(seq "$giri"); do
    # Starts are short and the noisiest: several in each round, their median kept.
    rm -f "$tmp/avvio-gioco" "$tmp/avvio-minimo"
    for _ in $(seq "$avvii"); do
        avvio "$gioco" "$tmp/avvio-gioco"
        avvio "$minimo" "$tmp/avvio-minimo"
    done
    uso "$gioco" "$tmp/uso-gioco"
    uso "$minimo" "$tmp/uso-minimo"
    [ -s "$tmp/avvio-gioco" ] && [ -s "$tmp/avvio-minimo" ] && [ -s "$tmp/uso-gioco" ] && [ -s "$tmp/uso-minimo" ] \
        || { echo "a run did not start"; exit 1; }
    echo "$(mediane "$tmp/avvio-gioco") $(tail -1 "$tmp/uso-gioco")" >>"$tmp/gioco"
    echo "$(mediane "$tmp/avvio-minimo") $(tail -1 "$tmp/uso-minimo")" >>"$tmp/minimo"
done

echo "Game against the floor: $giri rounds, game and floor in turn; in each, the median of $avvii starts,"
echo "then one run ${quiete} s idle and 600 pointer moves; $suono."
echo "Each line: median [lowest - highest] of the game, of the floor, and of the round's ratio."
paste -d' ' "$tmp/gioco" "$tmp/minimo" | awk '
function ordina(v, n,   i, j, t) { for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t } }
function riga(nome, k, formato,   i, g, m, r) {
    for (i = 1; i <= NR; i++) { g[i] = G[i, k]; m[i] = M[i, k]; r[i] = (M[i, k] > 0) ? G[i, k] / M[i, k] : 0 }
    ordina(g, NR); ordina(m, NR); ordina(r, NR)
    printf "%-36s game " formato " [" formato " - " formato "]  floor " formato " [" formato " - " formato "]  ratio %.2f [%.2f - %.2f]\n",
        nome, g[int((NR + 1) / 2)], g[1], g[NR], m[int((NR + 1) / 2)], m[1], m[NR], r[int((NR + 1) / 2)], r[1], r[NR]
}
{ for (k = 1; k <= 8; k++) { G[NR, k] = $k; M[NR, k] = $(k + 8) } }
END {
    riga("start-up: wall ms to first frame", 1, "%6.1f")
    riga("start-up: CPU ms to first frame", 2, "%6.1f")
    riga("start-up: peak memory MiB", 3, "%6.1f")
    riga("idle, pulsing: CPU %", 4, "%6.3f")
    riga("idle, pulsing: wake-ups/s", 5, "%6.1f")
    riga("idle, pulsing: X server CPU %", 6, "%6.3f")
    riga("pointer moves: CPU %", 7, "%6.2f")
    riga("pointer moves: X server CPU %", 8, "%6.2f")
}'
