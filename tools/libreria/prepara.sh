#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the picture library of the teacher's corner: every Noto Emoji drawing that has an
# Italian name, with its keywords, in two files: an index (JSON) and the drawings, each one
# compressed, one after the other. Both npm packages are pinned and their checksums verified;
# they are kept in ~/.cache/zibaldo/libreria, so a second run needs no network.
#   tools/libreria/prepara.sh OUTPUT_FOLDER
set -euo pipefail

DESTINAZIONE=${1:?usage: prepara.sh OUTPUT_FOLDER}
CACHE=${XDG_CACHE_HOME:-$HOME/.cache}/zibaldo/libreria
# The same artwork as the game's own pictures (tools/media/emoji.sh).
DISEGNI=@iconify-json/noto@1.2.9
DISEGNI_TGZ=iconify-json-noto-1.2.9.tgz
DISEGNI_INTEGRITA=sha512-DQiuXENbun41ch+XPSV55H9FaWKpHTyz46YIKtSaKYD4fIDDzL1tR6H4np/T38jfrTAeI3rcKF0mqHYeZVAuaw==
# Italian names and keywords, from Unicode's CLDR annotations.
NOMI=emojibase-data@17.0.0
NOMI_TGZ=emojibase-data-17.0.0.tgz
NOMI_INTEGRITA=sha512-Yvgb5AWoHViHV/gq1qr5ZAarcBip+B27/ZLRsUJkbgAEaLlZ/fof9g882LTpmEpyhBNEC0m2SEmItljHsTygjA==

for comando in npm node openssl; do
    command -v $comando >/dev/null || { echo "prepara.sh: $comando is missing (apt-get install npm)" >&2; exit 1; }
done
mkdir -p "$CACHE"

# Fetches a pinned package into the cache unless a verified copy is there already.
prendi() {
    local pacchetto=$1 archivio=$CACHE/$2 integrita=$3
    if [[ -f $archivio ]] && [[ sha512-$(openssl dgst -sha512 -binary "$archivio" | base64 -w0) == "$integrita" ]]; then
        return
    fi
    rm -f "$archivio"
    (cd "$CACHE" && npm pack --silent "$pacchetto" >/dev/null)
    if [[ ! -f $archivio ]] || [[ sha512-$(openssl dgst -sha512 -binary "$archivio" | base64 -w0) != "$integrita" ]]; then
        rm -f "$archivio"
        echo "prepara.sh: $pacchetto does not match its pinned checksum" >&2
        exit 1
    fi
}
prendi "$DISEGNI" "$DISEGNI_TGZ" "$DISEGNI_INTEGRITA"
prendi "$NOMI" "$NOMI_TGZ" "$NOMI_INTEGRITA"

LAVORO=$(mktemp -d)
trap 'rm -rf "$LAVORO"' EXIT
mkdir -p "$LAVORO/disegni" "$LAVORO/nomi"
tar -xzf "$CACHE/$DISEGNI_TGZ" -C "$LAVORO/disegni" package/icons.json package/chars.json
tar -xzf "$CACHE/$NOMI_TGZ" -C "$LAVORO/nomi" package/it/data.json

mkdir -p "$DESTINAZIONE"
# Written beside, then renamed, so that a half-written library is never seen.
node - "$LAVORO" "$DESTINAZIONE" <<'JS'
const fs = require('fs');
const zlib = require('zlib');
const [lavoro, destinazione] = process.argv.slice(2);
const icone = JSON.parse(fs.readFileSync(`${lavoro}/disegni/package/icons.json`, 'utf8'));
const caratteri = JSON.parse(fs.readFileSync(`${lavoro}/disegni/package/chars.json`, 'utf8'));
const nomi = JSON.parse(fs.readFileSync(`${lavoro}/nomi/package/it/data.json`, 'utf8'));

function disegno(hexcode) {
    const codice = hexcode.toLowerCase().split('-').filter(c => c !== 'fe0f').join('-');
    let nome = caratteri[codice];
    while (nome && !icone.icons[nome] && icone.aliases[nome])
        nome = icone.aliases[nome].parent;
    const icona = nome && icone.icons[nome];
    if (!icona)
        return null;
    const l = icona.width ?? icone.width, a = icona.height ?? icone.height;
    return [codice, `<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" ` +
        `width="${l}" height="${a}" viewBox="0 0 ${l} ${a}">${icona.body}</svg>`];
}

const voci = [];
const blocchi = [];
let posizione = 0;
function aggiungi(emoji, tags, variante) {
    const trovato = disegno(emoji.hexcode);
    if (!trovato)
        return;
    const [codice, svg] = trovato;
    const testo = Buffer.from(svg, 'utf8');
    // The layout qUncompress reads: the size, 4 bytes big-endian, then the zlib stream.
    const testa = Buffer.alloc(4);
    testa.writeUInt32BE(testo.length);
    const blocco = Buffer.concat([testa, zlib.deflateSync(testo, { level: 9 })]);
    blocchi.push(blocco);
    voci.push({ c: codice, n: emoji.label, p: tags, v: variante ? 1 : 0, o: posizione, l: blocco.length });
    posizione += blocco.length;
}
for (const emoji of nomi) {
    const tags = emoji.tags ?? [];
    aggiungi(emoji, tags, false);
    for (const pelle of emoji.skins ?? [])
        aggiungi(pelle, tags, true);
}
const indice = { formato: 1, disegni: 'Noto Emoji (@iconify-json/noto 1.2.9), Apache-2.0',
                 nomi: 'Unicode CLDR (emojibase-data 17.0.0), Unicode License', voci };
fs.writeFileSync(`${destinazione}/libreria.dat.nuovo`, Buffer.concat(blocchi));
fs.writeFileSync(`${destinazione}/libreria.json.nuovo`, JSON.stringify(indice));
console.log(`prepara.sh: ${voci.length} drawings, ${(posizione / 1e6).toFixed(1)} MB`);
JS
mv "$DESTINAZIONE/libreria.dat.nuovo" "$DESTINAZIONE/libreria.dat"
mv "$DESTINAZIONE/libreria.json.nuovo" "$DESTINAZIONE/libreria.json"
