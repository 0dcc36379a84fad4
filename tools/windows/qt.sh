#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Qt for Windows (mingw-w64) from Debian's own source of the Qt the Linux build uses,
# once per machine: ./qt.sh static|shared prints the folder it is installed in.
# A second run with the same version and options finds it there and builds nothing.
set -euo pipefail
qui=$(cd "$(dirname "$0")" && pwd)
tipo=${1:-static}
case "$tipo" in static) condivise=OFF ;; shared) condivise=ON ;; *) echo "usage: $0 static|shared" >&2; exit 2 ;; esac

versione=6.4.2+dfsg-10
# Pinned here as well as checked by apt: the archive may move on, the build must not.
dsc_sha256=1b4b5c8610a553d4211fa81e268b1a3b0a6339ae5444fdb7e60d7616da651970
cache=${ZIBALDO_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zibaldo}

opzioni=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=$condivise
    -DQT_HOST_PATH=/usr
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_tabletevent=OFF
    # Direct2D stays: 6.4.2's Gui builds its DirectWrite font database only with it, and the
    # windows plugin needs that database.
    -DFEATURE_vulkan=OFF -DFEATURE_icu=OFF -DFEATURE_glib=OFF
    -DFEATURE_gui=ON -DFEATURE_widgets=ON -DFEATURE_testlib=ON
    -DFEATURE_png=ON -DFEATURE_jpeg=ON
    -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF -DFEATURE_system_zlib=OFF
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_doubleconversion=OFF
)
# The folder's name carries every input that changes the result.
impronta=$( { printf '%s\n' "$versione" "${opzioni[@]}"; cat "$qui/mingw64.cmake"; \
    x86_64-w64-mingw32-g++-posix --version | head -n1; } | sha256sum | cut -c1-12)
prefisso=$cache/qt-6.4.2-mingw64-$tipo-$impronta
if [ -f "$prefisso/.completo" ]; then
    echo "$prefisso"
    exit 0
fi

# One build at a time per machine: a second run waits, then finds the first one's Qt.
mkdir -p "$cache"
exec 9>"$cache/qt.lock"
flock 9
if [ -f "$prefisso/.completo" ]; then
    echo "$prefisso"
    exit 0
fi

lavoro=$cache/qt-lavoro
sorgenti=$lavoro/sorgenti
mkdir -p "$sorgenti"
if [ ! -d "$sorgenti/qt6-base-6.4.2+dfsg" ]; then
    # A private source list and private lists: the machine's apt configuration is left alone.
    apt=$lavoro/apt
    mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial"
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main" > "$apt/sources.list"
    opz_apt=(-o Dir::Etc::sourcelist="$apt/sources.list" -o Dir::Etc::sourceparts=/dev/null
        -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" -o APT::Sandbox::User=root)
    apt-get "${opz_apt[@]}" update >&2
    # apt checks the .dsc and the tarballs against the signed Sources index; dpkg-source again against the .dsc.
    (cd "$sorgenti" && apt-get "${opz_apt[@]}" source --download-only "qt6-base=$versione" >&2)
    dsc=$sorgenti/qt6-base_${versione}.dsc
    echo "$dsc_sha256  $dsc" | sha256sum -c --quiet - >&2
    (cd "$sorgenti" && dpkg-source --require-strong-checksums -x "$dsc" >&2)
fi

costruzione=$lavoro/build-$tipo-$impronta
# An interrupted build of the same inputs goes on where it stopped: ninja redoes what it had not finished.
rm -rf "$prefisso"
mkdir -p "$costruzione"
inizio=$(date +%s)
cmake -S "$sorgenti/qt6-base-6.4.2+dfsg" -B "$costruzione" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$qui/mingw64.cmake" -DCMAKE_INSTALL_PREFIX="$prefisso" "${opzioni[@]}" >&2
cmake --build "$costruzione" --parallel "${ZIBALDO_QT_JOBS:-2}" >&2
cmake --install "$costruzione" >&2
# What the program links in carries its licences: Debian's record of every Qt source's.
mkdir -p "$prefisso/licenze"
cp "$sorgenti/qt6-base-6.4.2+dfsg/debian/copyright" "$prefisso/licenze/qt6-base.txt"
echo "Qt $tipo for Windows built in $(( $(date +%s) - inizio )) s; CPU time (user, system) of the steps:" >&2
# Not in a pipeline: a subshell's times would count none of this shell's children.
times >"$lavoro/tempi"
tail -n1 "$lavoro/tempi" >&2
touch "$prefisso/.completo"
rm -rf "$costruzione"
echo "$prefisso"
