#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The classroom loads none of the teacher's corner's libraries: they are the corner program's own.
# usage: classe-leggera.sh PROGRAM
set -eu
librerie=$(ldd "$1")
echo "$librerie" | grep -q 'libQt6Widgets\.so' || { echo "$1 does not load Qt Widgets: not the program meant"; exit 1; }
if echo "$librerie" | grep -E 'libQt6Charts|libsimdjson|libarchive|librsvg|libcairo|libsndfile|libpulse|libfestival'; then
    echo "$1 loads the corner's libraries"
    exit 1
fi
echo "$1: the classroom's libraries alone"
