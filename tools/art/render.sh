#!/bin/sh
# Renders the artwork in assets/svg into the pictures the program embeds and the two backgrounds in media/.
# Needs rsvg-convert (librsvg2-bin) and ImageMagick's convert (imagemagick).
set -eu

radice=$(cd "$(dirname "$0")/../.." && pwd)
sorgenti=$radice/assets/svg
lavoro=$(mktemp -d)
trap 'rm -rf "$lavoro"' EXIT

# One drawing, three variants: the "variante" rule says which groups are hidden.
# The optional width widens the canvas: the overlay reaches 3 pixels past the 796 of the picture.
disegna() {
    larghezza=${3:-796}
    sed -e "s|^.*/\* variante \*/.*\$|    $2 /* variante */|" \
        -e "s|width=\"796\" height=\"596\" viewBox=\"0 0 796 596\"|width=\"$larghezza\" height=\"596\" viewBox=\"0 0 $larghezza 596\"|" \
        "$sorgenti/aula.svg" >"$lavoro/$1.svg"
    rsvg-convert --background-color=white "$lavoro/$1.svg" -o "$lavoro/$1.png"
}

# Full chroma resolution keeps the board's edges exact in colour as well as in brightness.
jpeg() {
    ingresso=$1 uscita=$2
    shift 2
    convert "$ingresso" "$@" -strip -sampling-factor 1x1 -quality 90 -interlace none "$uscita"
}

# Two at a time: each takes about half a minute.
disegna aula '.braccio-su, .fuga { display: none }' &
primo=$!
disegna mano '.braccio-giu, .fuga { display: none }' 800
wait "$primo"
disegna fine '.maestra { display: none }'

jpeg "$lavoro/aula.png" "$radice/assets/immagini/aula.jpg"
jpeg "$lavoro/aula.png" "$radice/media/inizio.jpg"
jpeg "$lavoro/fine.png" "$radice/media/fine.jpg"
# The raised hand is the same drawing cut where the overlay lies, at (623, 238).
jpeg "$lavoro/mano.png" "$radice/assets/immagini/mano.jpg" -crop 176x142+623+238 +repage

# Pixel art: hard pixels, only the palette of the map, transparency kept.
pixel() {
    convert "$sorgenti/$1.xpm" -strip -define png:exclude-chunks=date,time PNG32:"$2"
}
pixel topo "$radice/assets/immagini/topo.png"
pixel guanto-indice "$radice/assets/cursori/101.png"
pixel guanto-pugno "$radice/assets/cursori/102.png"
