#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as a family gets it: made by cpack, checked by the
# validators, unpacked into a throwaway root and played twice, from outside,
# by a user who cannot write there. A portable copy that user cannot write
# is played too. Every list must go on where it stopped, from the user's data folder.
# Usage: pacchetto.sh BUILD_DIR PORTABLE_FOLDER VERSION
set -eu
build=$1
portatile=$2
versione=$3

for comando in cpack dpkg dpkg-deb file appstreamcli desktop-file-validate lintian Xvfb xdotool setpriv update-mime-database; do
    command -v "$comando" >/dev/null || { echo "$comando missing: skipped"; exit 77; }
done

tmp=$(mktemp -d)
chmod 755 "$tmp"
xvfb=
trap '[ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null; rm -rf "$tmp"' EXIT
errori=0
sbaglio() {
    echo "FAIL: $*"
    errori=$((errori + 1))
}

echo "== cpack"
cpack --config "$build/CPackConfig.cmake" -B "$tmp/deb" >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log"; exit 1; }
deb=$tmp/deb/zibaldo_${versione}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { ls "$tmp/deb"; echo "FAIL: no $(basename "$deb")"; exit 1; }
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes"
dpkg-deb -f "$deb" Version Depends
# A new word is said by the game's own voice: festival's Italian voice and sox come with the package.
for dipendenza in festival festvox-italp16k festlex-ifd sox; do
    dpkg-deb -f "$deb" Depends | tr ',' '\n' | grep -qx " *$dipendenza" || sbaglio "$dipendenza not in Depends"
done

radice=$tmp/radice
dpkg-deb -x "$deb" "$radice"
for atteso in usr/bin/zibaldo usr/bin/zibaldo-maestra usr/share/zibaldo/inizio.wav usr/share/zibaldo/inizio.jpg usr/share/zibaldo/voce.scm \
    usr/share/applications/io.github.zibaldo.zibaldo.desktop usr/share/metainfo/io.github.zibaldo.zibaldo.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/io.github.zibaldo.zibaldo.svg usr/share/doc/zibaldo/copyright; do
    [ -f "$radice/$atteso" ] || sbaglio "$atteso not installed"
done
for lato in 16 24 32 48 64 128 256; do
    icona=$radice/usr/share/icons/hicolor/${lato}x$lato/apps/io.github.zibaldo.zibaldo.png
    file -b "$icona" | grep -q "PNG image data, $lato x $lato," || sbaglio "icon ${lato}x$lato: $(file -b "$icona")"
done

echo "== appstreamcli validate --no-net"
appstreamcli validate --no-net "$radice"/usr/share/metainfo/*.metainfo.xml || sbaglio "appstreamcli"
echo "== desktop-file-validate"
desktop-file-validate "$radice"/usr/share/applications/*.desktop >"$tmp/desktop.log" 2>&1 || sbaglio "desktop-file-validate"
cat "$tmp/desktop.log"
! grep -Eq 'error|warning' "$tmp/desktop.log" || sbaglio "desktop-file-validate"
echo "== lintian"
lintian --fail-on error --tag-display-limit 0 "$deb" 2>&1 | grep -v 'root privileges' || true
lintian --fail-on error "$deb" >/dev/null 2>&1 || sbaglio "lintian found errors"

# A private X server, taken by a free display number.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$tmp/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || { echo "Xvfb did not start: skipped"; exit 77; }
export DISPLAY=":$(cat "$tmp/display")"

casa=$tmp/casa
mkdir -p "$casa/run"
chmod 700 "$casa/run"
chown -R nobody:nogroup "$casa"

# Plays one word of LIVELLO 1 and leaves through ESCI, clicking where the buttons are.
gioca() { # executable data-folder
    setpriv --reuid=nobody --regid=nogroup --clear-groups env -i PATH=/usr/bin:/bin HOME="$casa" \
        XDG_DATA_HOME="$2" XDG_RUNTIME_DIR="$casa/run" DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb \
        PULSE_SERVER=unix:/nonexistent "$1" >>"$tmp/gioco.log" 2>&1 &
    pid=$!
    finestra=$(timeout 20 xdotool search --sync --onlyvisible --name '^Form1$' | head -n 1) || true
    if [ -z "$finestra" ]; then
        kill "$pid" 2>/dev/null
        cat "$tmp/gioco.log"
        sbaglio "no window"
        return
    fi
    eval "$(xdotool getwindowgeometry --shell "$finestra")"
    # Design positions of an 800 x 600 window: LIVELLO 1, NUOVA PAROLA, ESCI.
    for punto in 730,407 244,171 760,29; do
        x=$((${punto%,*} * WIDTH / 800))
        y=$((${punto#*,} * HEIGHT / 600))
        xdotool mousemove --window "$finestra" "$x" "$y" click 1
        sleep 0.5
    done
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid"
        sbaglio "ESCI did not end the program"
    fi
    wait "$pid" || sbaglio "the program ended with $?"
}

# What a progress file must hold: the position and CR LF.
contiene() { # file position
    if ! printf '%s\r\n' "$2" | cmp -s - "$1"; then
        sbaglio "$1 holds \"$(od -An -c "$1" 2>/dev/null | tr -d ' \n')\", not $2"
    fi
}

# Every file of the copy, with its time and size, to see that nothing was written into it.
impronta() { find "$1" -printf '%p %T@ %s\n' | sort; }

echo "== installed copy, played twice as nobody"
impronta "$radice" >"$tmp/prima"
dati=$casa/dati-installata
for posizione in 1 2; do
    gioca "$radice/usr/bin/zibaldo" "$dati"
    contiene "$dati/zibaldo/0.txt" "$posizione"
done
[ "$(ls -A "$dati/zibaldo")" = 0.txt ] || sbaglio "data folder holds: $(ls -A "$dati/zibaldo")"
impronta "$radice" | diff "$tmp/prima" - || sbaglio "something was written into the install"

echo "== a list file: its type, and imported by the installed program with no display"
mime=$tmp/mime
mkdir -p "$mime/packages"
cp "$radice"/usr/share/mime/packages/io.github.zibaldo.zibaldo.xml "$mime/packages/" || sbaglio "no MIME type installed"
update-mime-database "$mime" >/dev/null 2>&1 || sbaglio "update-mime-database"
grep -q 'application/x-zibaldo-lista:\*\.zibaldo' "$mime/globs2" || sbaglio "*.zibaldo is not application/x-zibaldo-lista"
grep -q '^MimeType=application/x-zibaldo-lista;' "$radice"/usr/share/applications/io.github.zibaldo.zibaldo.importa.desktop \
    || sbaglio "no desktop entry opens a list file"
(cd "$(dirname "$0")/fuzz/archivio" && cmake -E tar cf "$tmp/prova.zibaldo" --format=zip lista.json A.wav)
chmod 644 "$tmp/prova.zibaldo"
dati=$casa/dati-importa
if setpriv --reuid=nobody --regid=nogroup --clear-groups env -i PATH=/usr/bin:/bin HOME="$casa" \
    XDG_DATA_HOME="$dati" "$radice/usr/bin/zibaldo" --importa "$tmp/prova.zibaldo" --cassetto 1 >"$tmp/importa.log" 2>&1; then
    grep -q '^Lista «PROVA» importata in .*, nel cassetto LIVELLO 1\.$' "$tmp/importa.log" || sbaglio "import said: $(cat "$tmp/importa.log")"
    cmp -s "$(dirname "$0")/fuzz/archivio/A.wav" "$dati/zibaldo/liste/prova/A.wav" || sbaglio "the list's voice was not imported"
    grep -q '"lista": "prova"' "$dati/zibaldo/cassetti.json" || sbaglio "the list is not in drawer 1"
else
    sbaglio "import failed: $(cat "$tmp/importa.log")"
fi

echo "== portable copy nobody can write, played as nobody"
cp -r "$portatile" "$tmp/portatile"
impronta "$tmp/portatile" >"$tmp/prima"
dati=$casa/dati-portatile
gioca "$tmp/portatile/zibaldo" "$dati"
contiene "$dati/zibaldo/0.txt" 1
impronta "$tmp/portatile" | diff "$tmp/prima" - || sbaglio "something was written into the portable copy"

if [ -s "$tmp/gioco.log" ]; then
    echo "== the program's standard error"
    cat "$tmp/gioco.log"
fi
[ "$errori" -eq 0 ]
