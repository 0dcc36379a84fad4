#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The program must load its libraries from the system, or from its own folder:
# an empty RUNPATH entry or "." is the current directory, and any other place
# outside the program's folder is not ours.
# Usage: runpath.sh EXECUTABLE [BUILD_DIR]; with BUILD_DIR an installed copy is checked too.
set -eu

errori=0

controlla() {
    cartella=$(dirname "$(realpath "$1")")
    dinamica=$(readelf -d "$1")
    if ! printf '%s\n' "$dinamica" | grep -Eq '\((RUN)?PATH\)'; then
        echo "$1: no RUNPATH"
        return
    fi
    voci=$(printf '%s\n' "$dinamica" | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]$/\2/p')
    echo "$1: RUNPATH [$voci]"
    case ":$voci:" in
    *::*)
        echo "  FAIL: empty entry (the current directory)"
        errori=$((errori + 1))
        ;;
    esac
    vecchio_ifs=$IFS
    IFS=:
    set -f
    for voce in $voci; do
        [ -n "$voce" ] || continue
        case "$voce" in
        '$ORIGIN' | '${ORIGIN}') percorso=$cartella ;;
        '$ORIGIN/'*) percorso=$cartella/${voce#'$ORIGIN/'} ;;
        '${ORIGIN}/'*) percorso=$cartella/${voce#'${ORIGIN}/'} ;;
        /*) percorso=$voce ;;
        *)
            echo "  FAIL: relative entry \"$voce\" (taken from the current directory)"
            errori=$((errori + 1))
            continue
            ;;
        esac
        reale=$(realpath -m "$percorso")
        case "$reale/" in
        "$cartella"/*) ;;
        *)
            echo "  FAIL: \"$voce\" lies outside the program's folder $cartella"
            errori=$((errori + 1))
            ;;
        esac
    done
    set +f
    IFS=$vecchio_ifs
}

controlla "$1"

if [ $# -ge 2 ]; then
    prefisso=$(mktemp -d)
    trap 'rm -rf "$prefisso"' EXIT
    cmake --install "$2" --prefix "$prefisso" >/dev/null
    trovati=0
    for file in $(find "$prefisso" -type f -perm -u+x); do
        readelf -h "$file" >/dev/null 2>&1 || continue
        controlla "$file"
        trovati=$((trovati + 1))
    done
    if [ "$trovati" -eq 0 ]; then
        echo "FAIL: no executable in the installed copy"
        errori=$((errori + 1))
    fi
fi

[ "$errori" -eq 0 ]
