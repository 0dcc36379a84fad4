#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copies the window's fonts from Debian's packages into assets/fonts, cut to
# Latin-1, which is all the game shows: 34 KB and 60 KB loaded at every start
# instead of 700 KB and 400 KB. Liberation's licence reserves its name for
# unmodified copies, so the cut copy of Liberation Sans is renamed.
set -euo pipefail
cd "$(dirname "$0")/../.."
for p in fonts-dejavu-core fonts-liberation2 fonttools; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || apt-get install -y "$p"
done
latino1="U+0020-007E,U+00A0-00FF"
pyftsubset /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf \
    --unicodes="$latino1" --layout-features=kern \
    --output-file=assets/fonts/DejaVuSans-Bold-Latin1.ttf
pyftsubset /usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf \
    --unicodes="$latino1" --layout-features=kern \
    --output-file=assets/fonts/ZibaldoSans-Bold.ttf
/usr/bin/python3 - assets/fonts/ZibaldoSans-Bold.ttf <<'PY'
import sys
from fontTools.ttLib import TTFont
percorso = sys.argv[1]
font = TTFont(percorso)
nomi = {1: "Zibaldo Sans", 3: "Zibaldo Sans Bold", 4: "Zibaldo Sans Bold", 6: "ZibaldoSans-Bold",
        16: "Zibaldo Sans", 21: "Zibaldo Sans"}
for record in font["name"].names:
    if record.nameID in nomi:
        record.string = nomi[record.nameID]
font.save(percorso)
PY
cp /usr/share/doc/fonts-dejavu-core/copyright assets/fonts/DejaVuSans.copyright
cp /usr/share/doc/fonts-liberation2/copyright assets/fonts/ZibaldoSans.copyright
