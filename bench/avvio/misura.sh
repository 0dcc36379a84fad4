#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game against the floor (a plain Qt window with the same controls and a timer
# that does nothing), seen from outside under a private X server and sound server:
#  - start-up: CPU and wall time from exec to the first frame, peak memory;
#  - idle with NUOVA PAROLA pulsing: CPU, wake-ups, and the X server's CPU;
#  - a stream of pointer moves over a button: CPU of the program and of the X server.
# The programs run in turn, round after round, so the machine's load weighs on all alike.
# Prints medians, spreads and ratios; fails nothing.
# usage: misura.sh [-r ROUNDS] [-s STARTS] [-q IDLE-SECONDS] [-m MOVES] [-l LISTS] [-b CHILDREN] [-a] GAME FLOOR FIRST-FRAME-HELPER
#   -a  also a busier reference: the floor moving a button every 200 ms, with the glove over its buttons
#   -l  the user has that many lists of her own, of 71 words each, three of them in the drawers
#   -b  that many children have profiles, each with a 256-pixel picture: "Chi gioca?" is the game's
#       first frame, and Enter there (the first child) opens the classroom before it is used
set -u
giri=3
avvii=5
quiete=10
mosse=600
attivo=0
liste=0
bambini=0
while getopts r:s:q:m:l:b:a o; do
    case $o in
    r) giri=$OPTARG ;;
    s) avvii=$OPTARG ;;
    q) quiete=$OPTARG ;;
    m) mosse=$OPTARG ;;
    a) attivo=1 ;;
    l) liste=$OPTARG ;;
    b) bambini=$OPTARG ;;
    *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
gioco=$1
minimo=$2
primo=$3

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

# The teacher's lists, as the corner writes them.
if [ "$liste" -gt 0 ]; then
    dati=$HOME/.local/share/zibaldo
    for n in $(seq "$liste"); do
        mkdir -p "$dati/liste/lista-$n"
        parole=$(for p in $(seq 71); do printf '{ "parola": "PAROLA %d" },' "$p"; done)
        printf '{ "formato": "zibaldo-lista", "versione": 1, "nome": "LISTA %d", "parole": [ %s ] }\n' \
            "$n" "${parole%,}" >"$dati/liste/lista-$n/lista.json"
    done
    cassetti=$(for c in 0 1 2; do [ "$c" -lt "$liste" ] && printf '{ "cassetto": %d, "lista": "lista-%d", "nome": "LISTA %d" },' "$c" $((c + 1)) $((c + 1)); done)
    printf '{ "versione": 1, "cassetti": [ %s ] }\n' "${cassetti%,}" >"$dati/cassetti.json"
fi

# The children's profiles, as the corner writes them; the program's own icon stands for their pictures.
if [ "$bambini" -gt 0 ]; then
    figura=$(dirname "$0")/../../assets/icone/256.png
    nomi=(Anna Bruno Carla Dario Elena Franco Giulia Hamid Irene Luca Marta Nicola Olga Paolo Rita
          Sara Tommaso Ugo Viola Zeno Alice Bianca Chiara Davide Emma Filippo Gaia Ivan Lara Matteo)
    for n in $(seq "$bambini"); do
        cartella=$HOME/.local/share/zibaldo/bambini/bambino-$n
        mkdir -p "$cartella"
        printf '{ "nome": "%s %d", "figura": "la volpe" }\n' "${nomi[$(((n - 1) % ${#nomi[@]}))]}" "$n" >"$cartella/bambino.json"
        cp "$figura" "$cartella/figura.png"
    done
fi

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

comando() { # which -> the command line
    case $1 in
    gioco) echo "$gioco" ;;
    minimo) echo "$minimo" ;;
    attivo) echo "$minimo --attivo" ;;
    esac
}

# Starts a program under the watcher; sets pid, wall and cpuavvio at its first frame.
lancia() {
    # Emptied here: the background job may open it only after the wait below has begun.
    : >"$tmp/primo"
    # shellcheck disable=SC2046
    "$primo" 735 12 $(comando "$1") >"$tmp/primo" 2>/dev/null &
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

# Back and forth over LIVELLO 2 (690, 447, 78 x 34), about 100 moves a second.
passi=()
for i in $(seq 0 $((mosse - 1))); do
    passi+=(mousemove $((700 + (i % 40) + (i / 40 % 2) * (39 - 2 * (i % 40)))) 464 sleep 0.01)
done

# One run in use: appends "idle% wakeups/s xidle% move% xmove%" to $2.
uso() {
    local uscita=$2 pid wall cpuavvio aiutante
    lancia "$1" || return

    # The first child, whose tile has the focus, opens the classroom.
    if [ "$1" = gioco ] && [ "$bambini" -gt 0 ]; then
        xdotool search --name '^Chi gioca' windowfocus --sync key Return
        sleep 1
    fi
    # LIVELLO 1 shows NUOVA PAROLA and gives the text box the focus; the pointer then leaves
    # the window. Idle begins once the game's caret has stopped blinking, 10 s later.
    xdotool mousemove 730 407 click 1
    fuori
    sleep 12
    local p0 x0 r0 t0 p1 x1 r1 t1
    t0=$(date +%s%N) p0=$(cpu "$pid") x0=$(cpu "$xvfb") r0=$(risvegli "$pid")
    sleep "$quiete"
    t1=$(date +%s%N) p1=$(cpu "$pid") x1=$(cpu "$xvfb") r1=$(risvegli "$pid")
    local quieto="$((p1 - p0)) $((x1 - x0)) $((r1 - r0)) $((t1 - t0))"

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

quali=(gioco minimo)
[ "$attivo" = 1 ] && quali+=(attivo)

# A first start of each warms the page cache; not counted.
for q in "${quali[@]}"; do avvio "$q" "$tmp/scarto"; done
fuori
for _ in $(seq "$giri"); do
    # Starts are short and the noisiest: several in each round, their median kept.
    for q in "${quali[@]}"; do rm -f "$tmp/avvio-$q"; done
    for _ in $(seq "$avvii"); do
        for q in "${quali[@]}"; do avvio "$q" "$tmp/avvio-$q"; done
    done
    for q in "${quali[@]}"; do uso "$q" "$tmp/uso-$q"; done
    for q in "${quali[@]}"; do
        [ -s "$tmp/avvio-$q" ] && [ -s "$tmp/uso-$q" ] || { echo "a run of $q did not start"; exit 1; }
        echo "$(mediane "$tmp/avvio-$q") $(tail -1 "$tmp/uso-$q")" >>"$tmp/$q"
    done
done

confronta() { # game-file reference-file reference-name
    paste -d' ' "$1" "$2" | awk -v nome="$3" '
    function ordina(v, n,   i, j, t) { for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t } }
    function riga(titolo, k, formato,   i, g, m, r) {
        nulla = 0
        for (i = 1; i <= NR; i++) { g[i] = G[i, k]; m[i] = M[i, k]; if (M[i, k] > 0) r[i] = G[i, k] / M[i, k]; else nulla = 1 }
        ordina(g, NR); ordina(m, NR); ordina(r, NR)
        printf "%-34s game " formato " [" formato " - " formato "]  %s " formato " [" formato " - " formato "]",
            titolo, g[int((NR + 1) / 2)], g[1], g[NR], nome, m[int((NR + 1) / 2)], m[1], m[NR]
        if (nulla)
            printf "  ratio: none, %s at 0\n", nome
        else
            printf "  ratio %.2f [%.2f - %.2f]\n", r[int((NR + 1) / 2)], r[1], r[NR]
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
}

echo "Game against the floor: $giri rounds, the programs in turn; in each, the median of $avvii starts,"
echo "then one run ${quiete} s idle and $mosse pointer moves; $suono; the user has $liste lists of her own"
echo "and $bambini children with profiles$([ "$bambini" -gt 0 ] && echo ': the game starts on "Chi gioca?"')."
echo "Each line: median [lowest - highest] over the rounds, and of each round's ratio."
confronta "$tmp/gioco" "$tmp/minimo" floor
if [ "$attivo" = 1 ]; then
    echo "Against the busier reference (a button moved every 200 ms, the glove set once), not the floor:"
    confronta "$tmp/gioco" "$tmp/attivo" "busy "
fi
