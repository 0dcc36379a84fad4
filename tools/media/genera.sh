#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Rebuilds every sound and picture that the game reads from its folder, into media/,
# and the contact sheet docs/media-contact-sheet.jpg. Run by hand from anywhere:
#   tools/media/genera.sh          everything
#   tools/media/genera.sh voce     only the sounds
#   tools/media/genera.sh figure   only the pictures
# Offline: Debian's festival Italian voice, sox, Noto Emoji's SVGs and ours through rsvg and Qt.
set -euo pipefail

COSA=${1:-tutto}
case $COSA in
tutto | voce | figure) ;;
*) echo "usage: genera.sh [voce|figure]" >&2; exit 2 ;;
esac
# fa PARTE: true when this run remakes that half of the media.
fa() {
    [[ $COSA == tutto || $COSA == "$1" ]]
}

QUI=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
RADICE=$(cd "$QUI/../.." && pwd)
MEDIA=$RADICE/media
FOGLIO=$RADICE/docs/media-contact-sheet.jpg

VOCE=voice_lp_diphone   # festvox-italp16k, the female Italian voice
VOLUME=-12              # LUFS (BS.1770) of every spoken sound

PACCHETTI=(festival festvox-italp16k festlex-ifd sox librsvg2-bin fonts-dejavu-core
           cmake g++ make qt6-base-dev python3)

installa_mancanti() {
    local mancanti=()
    for p in "${PACCHETTI[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || mancanti+=("$p")
    done
    if ((${#mancanti[@]})); then
        echo "Installing ${mancanti[*]}"
        apt-get update
        DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${mancanti[@]}"
    fi
}

# The entries of the four lists, as the game stores them.
voci_del_gioco() {
    grep -o '"[A-Z][A-Z0-9 ]*"' "$RADICE/game/ElenchiParole.cpp" | tr -d '"' | sort -u
}

# Rows of a tab-separated table without its comments.
righe() {
    grep -v '^#' "$1" | grep -v '^[[:space:]]*$'
}

# parla_tutto: says every "NAME<TAB>UTF-8 text" line of its input in the game's voice, in one
# festival run, and levels each into media/NAME.wav. The praises and the welcome ("festa")
# are said with a gladder contour.
parla_tutto() {
    local grezzi=$LAVORO/grezzi
    mkdir -p "$grezzi"
    {
        printf '(%s)\n(load "%s")\n(prepara_voce)\n' "$VOCE" "$RADICE/voce/voce.scm"
        while IFS=$'\t' read -r nome testo; do
            [ "$nome" = festa ] && { printf '(voce_festosa)\n'; continue; }
            printf '(parla "%s" "%s/%s.wav" "%s/%s.txt")\n' "$testo" "$grezzi" "$nome" "$grezzi" "$nome"
        done
    } | iconv -f UTF-8 -t ISO-8859-1 >"$LAVORO/parla.scm"
    festival -b "$LAVORO/parla.scm"
    for grezzo in "$grezzi"/*.wav; do
        local nome
        nome=$(basename "$grezzo" .wav)
        # A high-pass well below the voice takes away the synthesiser's offset and rumble.
        sox -R "$grezzo" -e floating-point -b 32 "$LAVORO/voce.wav" highpass 60 rate 22050
        # shellcheck disable=SC2046 # "occlusiva START END" gives livella two arguments
        "$STRUMENTI/livella" "$LAVORO/voce.wav" "$MEDIA/$nome.wav" "$VOLUME" \
            $(sed -n 's/^occlusiva //p' "$grezzi/$nome.txt") >/dev/null
    done
}

# effetto OUT.wav LUFS SOX-ARGS...: a synthesised sound, trimmed and levelled.
effetto() {
    local uscita=$1 volume=$2
    shift 2
    sox -R -n -r 22050 -c 1 -e floating-point -b 32 "$LAVORO/effetto.wav" "$@"
    "$STRUMENTI/livella" "$LAVORO/effetto.wav" "$uscita" "$volume" >/dev/null
}

installa_mancanti

LAVORO=$(mktemp -d)
trap 'rm -rf "$LAVORO"' EXIT
STRUMENTI=$LAVORO/strumenti

echo "Building the tools"
cmake -S "$QUI" -B "$STRUMENTI" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$STRUMENTI" -j2 >/dev/null

# Every entry needs its picture row; a list changed without the table stops here.
if ! diff <(voci_del_gioco) <(righe "$QUI/figure.tsv" | cut -f1 | sort -u) >"$LAVORO/diff"; then
    echo "figure.tsv does not match the word lists of game/ElenchiParole.cpp:" >&2
    cat "$LAVORO/diff" >&2
    exit 1
fi
mapfile -t VOCI < <(voci_del_gioco)

echo "Removing the old media"
mkdir -p "$MEDIA" "$(dirname "$FOGLIO")"
for voce in "${VOCI[@]}"; do
    fa voce && rm -f "$MEDIA/$voce.wav"
    fa figure && rm -f "$MEDIA/$voce.jpg" "$MEDIA/$voce@2x.jpg"
done
if fa voce; then
    for nome in pulsante inizio male scream 0 1 2 3 4 5 6 7 8 9; do
        rm -f "$MEDIA/$nome.wav"
    done
fi
fa figure && rm -f "$FOGLIO"

# The sounds: body not indented, so that the two halves' histories stay apart.
if fa voce; then
echo "Speaking ${#VOCI[@]} words, the praises and the welcome"
declare -A pronuncia
while IFS=$'\t' read -r voce testo; do
    pronuncia[$voce]=$testo
done < <(righe "$QUI/pronuncia.tsv")
{
    for voce in "${VOCI[@]}"; do
        printf '%s\t%s\n' "$voce" "${pronuncia[$voce]:-${voce,,}}"
    done
    printf 'festa\n'
    righe "$QUI/frasi.tsv"
} | parla_tutto

echo "Synthesising the effects"
# No effect is louder than the words: the click and the buzz a little softer.
# A key's click: a 3 ms noise tick over a fast-dying 2.4 kHz ping, 30 ms in all.
effetto "$MEDIA/pulsante.wav" $((VOLUME - 3)) synth 0.03 sine 2400 synth 0.03 whitenoise mix \
    fade q 0 0.03 0.027 highpass 800 gain -3
# A wrong letter: two soft low notes going down, a gentle "bo-oop".
sox -R -n -r 22050 -c 1 -e floating-point -b 32 "$LAVORO/nota1.wav" synth 0.14 triangle 330 fade h 0.01 0.14 0.06
sox -R -n -r 22050 -c 1 -e floating-point -b 32 "$LAVORO/nota2.wav" synth 0.22 triangle 247 fade h 0.01 0.22 0.12
sox "$LAVORO/nota1.wav" "$LAVORO/nota2.wav" "$LAVORO/male.wav" lowpass 1500
"$STRUMENTI/livella" "$LAVORO/male.wav" "$MEDIA/male.wav" $((VOLUME - 2)) >/dev/null
# The teacher's scream: a cartoon "aaah" whose pitch climbs and falls with a 7 Hz vibrato,
# shaped into an "a" by its formants, then the voice crying "Aiuto!".
piega=$(awk 'BEGIN { d = 1 / 14; for (i = 0; i < 14; ++i) {
    glissando = i < 5 ? 1100 / 5 : -1600 / 9; vibrato = i % 2 ? -250 : 250
    printf "0,%d,%.4f ", glissando + vibrato, d } }')
# shellcheck disable=SC2086 # one argument per bend segment
sox -R -n -r 22050 -c 1 -e floating-point -b 32 "$LAVORO/aah.wav" synth 1.0 sawtooth 420 \
    bend -f 60 $piega equalizer 800 1.5q +10 equalizer 1200 2q +8 equalizer 2600 3q +4 \
    lowpass 4000 fade q 0.03 1.0 0.2 norm -3
printf 'Aiuto!\n' >"$LAVORO/aiuto.txt"
text2wave -eval "($VOCE)" -scale 0.5 "$LAVORO/aiuto.txt" -o "$LAVORO/aiuto16k.wav" >/dev/null 2>&1
sox -R "$LAVORO/aiuto16k.wav" -e floating-point -b 32 "$LAVORO/aiuto.wav" rate 22050 \
    silence 1 0.002 1% reverse silence 1 0.002 1% reverse pitch 500 tempo 1.15 norm -3
sox "$LAVORO/aah.wav" "$LAVORO/aiuto.wav" "$LAVORO/scream.wav" highpass 60
"$STRUMENTI/livella" "$LAVORO/scream.wav" "$MEDIA/scream.wav" $((VOLUME - 1)) >/dev/null

echo "Measuring the sounds"
"$STRUMENTI/misura" "$MEDIA" "$QUI/frasi.tsv" >"$LAVORO/misure.txt" || {
    cat "$LAVORO/misure.txt"
    exit 1
}
tail -n 2 "$LAVORO/misure.txt"
fi

if fa figure; then
    echo "Writing the children's drawings"
    python3 "$QUI/ritratti.py" "$QUI/svg"
    echo "Drawing ${#VOCI[@]} pictures at 1x and 2x"
    QT_QPA_PLATFORM=offscreen "$STRUMENTI/disegna" "$QUI/figure.tsv" "$QUI/svg" "$MEDIA" "$FOGLIO"
fi

echo "Done: $(find "$MEDIA" -name '*.wav' | wc -l) sounds, $(find "$MEDIA" -name '*.jpg' | wc -l) pictures," \
     "$(du -sh "$MEDIA" | cut -f1) in media/"
