#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# All the README's screenshots, on offscreen screens: the three at 800 x 600, one in full screen on a
# 1920 x 1080 screen, one at scale factor 2, the teacher's corner, the teacher recording a word, the
# children's notebooks and "Chi gioca?".
# usage: schermate.sh BUILD_DIR   (configured with -DZIBALDO_STRUMENTI=ON, target schermate built)
set -eu
radice=$(cd "$(dirname "$0")/../.." && pwd)
costruzione=$(cd "$1" && pwd)
programma=$costruzione/zibaldo
strumento=$costruzione/tools/schermate/schermate
lavoro=$(mktemp -d)
trap 'rm -rf "$lavoro"' EXIT

schermo() { # WIDTH HEIGHT -> a configuration of one offscreen screen
    printf '{ "screens": [ { "name": "s", "x": 0, "y": 0, "width": %d, "height": %d, "dpr": 1 } ] }\n' "$1" "$2" >"$lavoro/$1x$2.json"
    echo "offscreen:configfile=$lavoro/$1x$2.json"
}

QT_QPA_PLATFORM=offscreen "$strumento" "$programma" "$radice/docs"
QT_QPA_PLATFORM=$(schermo 1920 1080) "$strumento" "$programma" "$radice/docs" intero
QT_QPA_PLATFORM=$(schermo 3840 2160) QT_SCALE_FACTOR=2 "$strumento" "$programma" "$radice/docs" scala
QT_QPA_PLATFORM=offscreen "$strumento" "$programma" "$radice/docs" angolo
QT_QPA_PLATFORM=offscreen "$strumento" "$programma" "$radice/docs" voce
QT_QPA_PLATFORM=offscreen "$strumento" "$programma" "$radice/docs" quaderno
QT_QPA_PLATFORM=offscreen "$strumento" "$programma" "$radice/docs" chigioca
