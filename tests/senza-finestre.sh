#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The program given loads Qt Core and no library of Qt's window system (Gui, Widgets).
# usage: senza-finestre.sh PROGRAM
set -eu
librerie=$(ldd "$1")
echo "$librerie" | grep -q 'libQt6Core\.so' || { echo "$1 does not load Qt Core: not the program meant"; exit 1; }
if echo "$librerie" | grep -E 'libQt6(Gui|Widgets|OpenGL|XcbQpa)\.so'; then
    echo "$1 loads Qt's window system"
    exit 1
fi
echo "$1: Qt Core alone"
