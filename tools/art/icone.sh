#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the program's desktop icon from the mouse of assets/svg/topo.xpm: a
# scalable SVG, one square per pixel, and PNGs for the icon theme's fixed sizes.
# Needs ImageMagick's convert (imagemagick).
set -eu

radice=$(cd "$(dirname "$0")/../.." && pwd)
mappa=$radice/assets/svg/topo.xpm
uscita=$radice/assets/icone

# The mouse fills rows 12 to 31 and columns 1 to 31 of its map: the view
# starts at (0, 6) so that it sits in the middle of a square.
awk '
    /^"[0-9]+ [0-9]+ [0-9]+ 1",?$/ { split(substr($0, 2), t, " "); colori = t[3]; next }
    /^"/ { riga = $0; gsub(/^"|",?$/, "", riga) }
    colori > 0 && /^"/ {
        colori--
        split(substr(riga, 3), t, " ")
        if (t[2] != "None") colore[substr(riga, 1, 1)] = t[2]
        next
    }
    /^"/ {
        x = 0
        while (x < length(riga)) {
            c = substr(riga, x + 1, 1)
            n = 1
            while (x + n < length(riga) && substr(riga, x + n + 1, 1) == c) n++
            if (c in colore)
                quadri = quadri sprintf("  <rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"1\" fill=\"%s\"/>\n", x, y, n, colore[c])
            x += n
        }
        y++
    }
    END {
        print "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        print "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 6 32 32\" shape-rendering=\"crispEdges\">"
        printf "%s", quadri
        print "</svg>"
    }
' "$mappa" >"$uscita/zibaldo.svg"

# Hard pixels at every size: the nearest pixel of the map, never a blend.
convert "$mappa" -trim +repage -background none -gravity center -extent 32x32 "$uscita/32.png.tmp"
for lato in 16 24 32 48 64 128 256; do
    convert "$uscita/32.png.tmp" -filter point -resize "${lato}x${lato}" -strip \
        -define png:exclude-chunks=date,time PNG32:"$uscita/$lato.png"
done
rm "$uscita/32.png.tmp"
