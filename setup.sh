#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing on Debian 12, builds, then plays (./setup.sh play)
# or runs every test under the release and sanitizer builds (./setup.sh test),
# or cross-builds for Windows, makes its .zip and installer and tests them under Wine (./setup.sh windows).
set -euo pipefail
cd "$(dirname "$0")"

pacchetti=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-translations-l10n
    libpulse-dev libsndfile1-dev libarchive-dev
    # The teacher's picture library: drawn by librsvg, its data fetched from npm at the first build.
    librsvg2-dev
    # The children's notebooks: read by simdjson, shown in the teacher's charts. Qt Charts' CMake
    # package needs Qt OpenGL's, which Debian's qt6-charts-dev does not bring.
    libsimdjson-dev qt6-charts-dev libqt6opengl6-dev
)
# Any npm will do: a Node.js installed from elsewhere brings its own, which Debian's package conflicts with.
command -v npm >/dev/null || pacchetti+=(npm)
# The tests start their own sound server and X server; the fuzzer needs clang and its runtime;
# the benchmarks drive the pointer with xdotool and watch the X server through libxcb.
if [ "${1:-play}" = test ]; then
    pacchetti+=(pulseaudio pulseaudio-utils xvfb x11-utils clang libclang-rt-14-dev xdotool libxcb1-dev)
    # The teacher's corner driven over AT-SPI, as a screen reader does.
    pacchetti+=(python3-pyatspi at-spi2-core dbus-daemon)
    # The picture library's drawings are checked against rsvg-convert's.
    pacchetti+=(librsvg2-bin)
    # The package test: cpack with dpkg-shlibdeps, the validators, the MIME database.
    pacchetti+=(dpkg-dev file appstream desktop-file-utils lintian shared-mime-info)
    # A new word's voice: the game's own Italian voice, and sox that filters it.
    pacchetti+=(festival festvox-italp16k festlex-ifd sox)
fi
# The compiler's cache: a second run on this machine compiles again only what changed.
case "${1:-play}" in test | windows) pacchetti+=(ccache) ;; esac
# Windows: the cross compiler, Ninja for Qt's build, dpkg-source for Qt's Debian sources, the
# icon maker, the installer maker, and Wine with an X server, a sound server and a screenshot
# tool for the tests.
if [ "${1:-play}" = windows ]; then
    pacchetti+=(g++-mingw-w64-x86-64-posix ninja-build dpkg-dev xz-utils icoutils nsis wine64
        xvfb xdotool x11-apps pulseaudio pulseaudio-utils python3)
fi

mancanti=()
for p in "${pacchetti[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || mancanti+=("$p")
done
if ((${#mancanti[@]})); then
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        # Debian has no sudo unless it was chosen at install time.
        if ! command -v sudo >/dev/null; then
            echo "Missing packages; as root run: su -c \"apt-get update && apt-get install ${mancanti[*]}\" then $0 ${1:-play}" >&2
            exit 1
        fi
        sudo=sudo
    fi
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${mancanti[@]}"
fi

# A clean clone elsewhere finds the same cache: paths under the checkout are hashed as relative ones.
# Qt Test gives every test the clone's own folders for QFINDTESTDATA, which no test here uses: left
# out of the hash, or each clone would compile every test again.
usa_ccache() {
    export CMAKE_CXX_COMPILER_LAUNCHER=ccache CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=true
    export CCACHE_IGNOREOPTIONS="-DQT_TESTCASE_BUILDDIR=* -DQT_TESTCASE_SOURCEDIR=*"
}

case "${1:-play}" in
play)
    cmake --preset release
    cmake --build --preset release -j"$(nproc)" --target zibaldo
    exec ./build/release/zibaldo/zibaldo
    ;;
test)
    usa_ccache
    for preset in release asan; do
        cmake --preset "$preset"
        cmake --build --preset "$preset" -j"$(nproc)"
        ctest --preset "$preset" -E '^tst_tempesta$'
        # The storm of clicks and keys in a step of its own, with its figures.
        ctest --preset "$preset" -R '^tst_tempesta$' -V
    done
    # The progress reader under libFuzzer and the sanitizers, a fixed number of runs.
    cmake --preset fuzz
    cmake --build --preset fuzz -j"$(nproc)"
    ctest --preset fuzz
    # The benchmarks print their figures against the floor; release build only.
    ctest --preset bench
    ;;
windows)
    # Qt for Windows is built once per machine (about half an hour) and kept outside the checkout.
    ZIBALDO_QT_WINDOWS=$(nice -n 19 tools/windows/qt.sh static)
    export ZIBALDO_QT_WINDOWS
    usa_ccache
    # The build-time picture decoder runs here, so it is built for this machine.
    cmake --preset release
    cmake --build --preset release -j"$(nproc)" --target zibaldo_pixel zibaldo
    cmake --preset windows
    cmake --build --preset windows -j"$(nproc)"
    ls -l build/windows/pacchetti/*.zip build/windows/pacchetti/*.exe
    ctest --preset windows
    ;;
*)
    echo "usage: $0 play|test|windows" >&2
    exit 2
    ;;
esac
