#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copies into svg/emoji/ the Noto Emoji drawings that figure.tsv names, as plain SVG files,
# from one pinned npm package whose checksum is verified. Run by hand after adding an
# emoji to figure.tsv; genera.sh itself only reads the copied files.
#   tools/media/emoji.sh
set -euo pipefail

QUI=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
DESTINAZIONE=$QUI/svg/emoji
PACCHETTO=@iconify-json/noto@1.2.9
INTEGRITA=sha512-DQiuXENbun41ch+XPSV55H9FaWKpHTyz46YIKtSaKYD4fIDDzL1tR6H4np/T38jfrTAeI3rcKF0mqHYeZVAuaw==

command -v npm >/dev/null || {
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends npm
}

LAVORO=$(mktemp -d)
trap 'rm -rf "$LAVORO"' EXIT

(cd "$LAVORO" && npm pack --silent "$PACCHETTO" >/dev/null)
archivio=$(echo "$LAVORO"/*.tgz)
trovata=sha512-$(openssl dgst -sha512 -binary "$archivio" | base64 -w0)
if [[ $trovata != "$INTEGRITA" ]]; then
    echo "emoji.sh: $PACCHETTO does not match its pinned checksum" >&2
    exit 1
fi
tar -xzf "$archivio" -C "$LAVORO"

# Every emoji item of the table, one a line.
grep -v '^#' "$QUI/figure.tsv" | cut -f2 | tr ' ' '\n' | sed 's/@.*//' | grep -v -e '^svg:' -e '^$' |
    sort -u >"$LAVORO/emoji.txt"

rm -rf "$DESTINAZIONE"
mkdir -p "$DESTINAZIONE"
# A file per emoji, named by its code points in hex without the variation selector FE0F.
node - "$LAVORO/package" "$LAVORO/emoji.txt" "$DESTINAZIONE" <<'JS'
const fs = require('fs');
const [pacchetto, elenco, destinazione] = process.argv.slice(2);
const icone = JSON.parse(fs.readFileSync(`${pacchetto}/icons.json`, 'utf8'));
const caratteri = JSON.parse(fs.readFileSync(`${pacchetto}/chars.json`, 'utf8'));
let mancano = 0;
for (const emoji of fs.readFileSync(elenco, 'utf8').split('\n').filter(Boolean)) {
    const codice = [...emoji].map(c => c.codePointAt(0)).filter(c => c !== 0xfe0f)
        .map(c => c.toString(16).padStart(4, '0')).join('-');
    let nome = caratteri[codice];
    while (nome && !icone.icons[nome] && icone.aliases[nome])
        nome = icone.aliases[nome].parent;
    const icona = nome && icone.icons[nome];
    if (!icona) {
        console.error(`emoji.sh: no Noto drawing for ${emoji} (${codice})`);
        ++mancano;
        continue;
    }
    const l = icona.width ?? icone.width, a = icona.height ?? icone.height;
    fs.writeFileSync(`${destinazione}/${codice}.svg`,
        `<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" ` +
        `width="${l}" height="${a}" viewBox="0 0 ${l} ${a}">${icona.body}</svg>\n`);
}
process.exit(mancano ? 1 : 0);
JS
cp /usr/share/common-licenses/Apache-2.0 "$DESTINAZIONE/LICENSE"
echo "$(find "$DESTINAZIONE" -name '*.svg' | wc -l) emoji drawings from $PACCHETTO in $DESTINAZIONE"
