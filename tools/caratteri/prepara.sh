#!/usr/bin/env bash
# Copies the window's fonts from Debian's packages into assets/fonts.
# DejaVu Sans is cut to Latin-1, which is all the buttons show, so that the
# program carries 34 KB instead of 700 KB. Liberation Sans stays whole: its
# licence reserves the name for unmodified copies.
set -euo pipefail
cd "$(dirname "$0")/../.."
for p in fonts-dejavu-core fonts-liberation2 fonttools; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || apt-get install -y "$p"
done
pyftsubset /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf \
    --unicodes="U+0020-007E,U+00A0-00FF" --layout-features=kern \
    --output-file=assets/fonts/DejaVuSans-Bold-Latin1.ttf
cp /usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf assets/fonts/
cp /usr/share/doc/fonts-dejavu-core/copyright assets/fonts/DejaVuSans.copyright
cp /usr/share/doc/fonts-liberation2/copyright assets/fonts/LiberationSans.copyright
