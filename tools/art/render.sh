#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the artwork in assets/svg into the pictures the program embeds and the two backgrounds in media/:
# each drawing at 1 and 2 pixels a window unit, and the wall and floor that lie around it in a window
# wider or taller than 4:3.
# Needs rsvg-convert (librsvg2-bin) and ImageMagick's convert (imagemagick).
# A render at 2 pixels a unit takes a few minutes of CPU; other zooms may be asked for (4: NAME@4x.jpg,
# which the program would take up for screens above 2 pixels a unit once the build embeds them).
# usage: render.sh [ZOOM...]   (default 1 2)
set -eu
ingrandimenti=${*:-1 2}

radice=$(cd "$(dirname "$0")/../.." && pwd)
sorgenti=$radice/assets/svg
immagini=$radice/assets/immagini
lavoro=$(mktemp -d)
trap 'rm -rf "$lavoro"' EXIT

# disegna NAME RULE ZOOM [X Y WIDTH HEIGHT]: the drawing with the "variante" rule (which groups are hidden),
# cut to a rectangle of window units (the picture's 796 x 596 by default), ZOOM pixels a unit.
# Beyond the picture the filters must reach further, or the floor would end in a seam.
disegna() {
    nome=$1 regola=$2 zoom=$3
    x=${4:-0} y=${5:-0} larghezza=${6:-796} altezza=${7:-596}
    regioni=
    if [ "$x" != 0 ] || [ "$y" != 0 ] || [ "$larghezza" -gt 800 ] || [ "$altezza" -gt 596 ]; then
        regioni='s|x="0" y="0" width="800" height="596"|x="-400" y="0" width="1600" height="900"|'
    fi
    sed -e "s|^.*/\* variante \*/.*\$|    $regola /* variante */|" \
        -e "s|width=\"796\" height=\"596\" viewBox=\"0 0 796 596\"|width=\"$larghezza\" height=\"$altezza\" viewBox=\"$x $y $larghezza $altezza\"|" \
        -e "$regioni" \
        "$sorgenti/aula.svg" >"$lavoro/$nome.svg"
    rsvg-convert -z "$zoom" --background-color=white "$lavoro/$nome.svg" -o "$lavoro/$nome.png"
}

# Full chroma resolution keeps the board's edges exact in colour as well as in brightness.
jpeg() {
    ingresso=$1 uscita=$2
    shift 2
    convert "$ingresso" "$@" -strip -sampling-factor 1x1 -quality 90 -interlace none "$uscita"
}

# NAME@Nx beside NAME, as the program looks for them; 1x keeps the plain name.
nome() {
    if [ "$2" = 1 ]; then echo "$1.jpg"; else echo "$1@${2}x.jpg"; fi
}

aula='.braccio-su, .fuga { display: none }'
mano='.braccio-giu, .fuga { display: none }'
fine='.maestra { display: none }'

for zoom in $ingrandimenti; do
    # Two at a time: the machine's two cores.
    disegna "aula$zoom" "$aula" "$zoom" &
    primo=$!
    # The overlay reaches 3 units past the picture's 796.
    disegna "mano$zoom" "$mano" "$zoom" 0 0 800 596
    wait "$primo"
    disegna "fine$zoom" "$fine" "$zoom"

    jpeg "$lavoro/aula$zoom.png" "$immagini/$(nome aula "$zoom")"
    jpeg "$lavoro/aula$zoom.png" "$radice/media/$(nome inizio "$zoom")"
    jpeg "$lavoro/fine$zoom.png" "$radice/media/$(nome fine "$zoom")"
    # The raised hand is the same drawing cut where the overlay lies, at (623, 238), 176 x 142.
    jpeg "$lavoro/mano$zoom.png" "$immagini/$(nome mano "$zoom")" \
        -crop "$((176 * zoom))x$((142 * zoom))+$((623 * zoom))+$((238 * zoom))" +repage
done

# The margins: the floor beside the picture (320 units each side, from the skirting board down) and
# below it (240 units). Past these the program mirrors them. Never drawn at 1:1, so rendered only larger.
for zoom in $ingrandimenti; do
    [ "$zoom" = 1 ] && continue
    disegna "lati$zoom" "$aula" "$zoom" -320 500 1436 100 &
    primo=$!
    disegna "sotto$zoom" "$aula" "$zoom" 0 596 800 240
    wait "$primo"
    jpeg "$lavoro/lati$zoom.png" "$immagini/margine-sinistra@${zoom}x.jpg" -crop "$((320 * zoom))x$((100 * zoom))+0+0" +repage
    jpeg "$lavoro/lati$zoom.png" "$immagini/margine-destra@${zoom}x.jpg" \
        -crop "$((320 * zoom))x$((100 * zoom))+$((1116 * zoom))+0" +repage
    jpeg "$lavoro/sotto$zoom.png" "$immagini/margine-sotto@${zoom}x.jpg"
done

# Pixel art: hard pixels, only the palette of the map, transparency kept. The program enlarges them pixel by pixel.
pixel() {
    convert "$sorgenti/$1.xpm" -strip -define png:exclude-chunks=date,time PNG32:"$2"
}
pixel topo "$immagini/topo.png"
pixel guanto-indice "$radice/assets/cursori/101.png"
pixel guanto-pugno "$radice/assets/cursori/102.png"
