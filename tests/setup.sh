#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# setup.sh with every package missing, as root, as a user with sudo and as one
# without: it asks apt-get directly, through sudo, or says in one line what
# to run instead. apt-get and sudo here only record their call and fail.
# Usage: setup.sh SETUP_SH
set -eu
setup=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
errori=0

# A PATH with only what setup.sh needs before it installs anything.
prepara() { # uid with-sudo
    rm -rf "$tmp/bin"
    mkdir "$tmp/bin"
    for comando in bash dirname grep; do ln -s "$(command -v "$comando")" "$tmp/bin/$comando"; done
    printf '#!/bin/sh\n[ "$1" = -u ] && echo %s\n' "$1" >"$tmp/bin/id"
    printf '#!/bin/sh\nexit 1\n' >"$tmp/bin/dpkg-query"
    printf '#!/bin/sh\necho "apt-get $*" >>"%s"\nexit 1\n' "$tmp/chiamate" >"$tmp/bin/apt-get"
    [ "$2" = no ] || printf '#!/bin/sh\necho "sudo $*" >>"%s"\nexit 1\n' "$tmp/chiamate" >"$tmp/bin/sudo"
    chmod +x "$tmp/bin"/*
    : >"$tmp/chiamate"
}

prova() { # name uid with-sudo expected-first-call expected-stderr-pattern
    prepara "$2" "$3"
    if PATH=$tmp/bin "$(command -v bash)" "$setup" play >"$tmp/uscita" 2>"$tmp/errore"; then
        echo "FAIL $1: setup.sh went on without its packages"
        errori=$((errori + 1))
        return
    fi
    prima=$(head -n 1 "$tmp/chiamate")
    if [ "$prima" != "$4" ]; then
        echo "FAIL $1: first call \"$prima\", expected \"$4\""
        errori=$((errori + 1))
    fi
    if [ -n "$5" ] && ! { [ "$(wc -l <"$tmp/errore")" -eq 1 ] && grep -Eq "$5" "$tmp/errore"; }; then
        echo "FAIL $1: standard error is not one line matching $5:"
        cat "$tmp/errore"
        errori=$((errori + 1))
    fi
    echo "$1: $(cat "$tmp/errore" "$tmp/chiamate" | head -n 1)"
}

prova "root" 0 no "apt-get update" ""
prova "user with sudo" 1000 yes "sudo apt-get update" ""
prova "user without sudo" 1000 no "" '^Missing packages; as root run: su -c "apt-get update && apt-get install cmake .*qt6-base-dev.*" then .*setup\.sh play$'

[ "$errori" -eq 0 ]
