# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the children's drawings into svg/: a portrait for every name of the authors' list and
the whole figures of BAMBINA, IO, COMPAGNO and GEMELLI, each with its own hair, face and clothes.
Run by genera.sh; the output depends on nothing but this file."""

import sys
from pathlib import Path

PELLE = {'chiara': '#f7d7bd', 'rosata': '#f1c3a0', 'media': '#d9a06e', 'olivastra': '#c68a5a',
         'scura': '#8d5a3b', 'molto_scura': '#6b4029'}
CAPELLI = {'biondi': '#e8b84a', 'castani': '#7a4a2a', 'castano_chiaro': '#a0673a', 'neri': '#2b2220',
           'rossi': '#c2521f', 'mori': '#4a2f22', 'lino': '#f2d27c'}


def scuro(colore, quanto=0.8):
    r, g, b = (int(colore[i:i + 2], 16) for i in (1, 3, 5))
    return '#%02x%02x%02x' % (int(r * quanto), int(g * quanto), int(b * quanto))


def riccioli(cx, cy, r, da, a, passi, raggio):
    """Small circles along an arc: the outline of curly hair."""
    import math
    pezzi = []
    for i in range(passi):
        t = math.radians(da + (a - da) * i / max(1, passi - 1))
        pezzi.append('<circle cx="%.1f" cy="%.1f" r="%.1f"/>' % (cx + r * math.cos(t), cy + r * math.sin(t), raggio))
    return ''.join(pezzi)


# Hair drawn behind the head (long hair, buns, ponytails) and over it (the top and the fringe).
def capelli_dietro(stile, c):
    d = scuro(c, 0.85)
    if stile == 'lunghi':
        return f'<path d="M50 96 C44 40 156 40 150 96 L156 178 C130 188 70 188 44 178 Z" fill="{d}"/>'
    if stile == 'caschetto':
        return f'<path d="M48 100 C40 36 160 36 152 100 L154 136 C140 142 60 142 46 136 Z" fill="{d}"/>'
    if stile == 'ricci_rossi':
        return (f'<g fill="{d}">' + riccioli(100, 100, 58, 150, 390, 16, 17) +
                f'<path d="M46 100 L40 170 C70 184 130 184 160 170 L154 100 Z"/>' + riccioli(100, 168, 56, 0, 180, 9, 14) + '</g>')
    if stile == 'codini':
        return (f'<g fill="{c}"><ellipse cx="38" cy="104" rx="20" ry="28" transform="rotate(-25 38 104)"/>'
                f'<ellipse cx="162" cy="104" rx="20" ry="28" transform="rotate(25 162 104)"/></g>'
                '<circle cx="54" cy="86" r="7" fill="#e91e63"/><circle cx="146" cy="86" r="7" fill="#e91e63"/>')
    if stile == 'trecce':
        trecce = ''
        for x in (52, 148):
            for i in range(6):
                trecce += f'<ellipse cx="{x}" cy="{118 + i * 13}" rx="10" ry="9"/>'
        return (f'<g fill="{c}">{trecce}</g><g fill="#43a047"><rect x="43" y="186" width="18" height="7" rx="3"/>'
                f'<rect x="139" y="186" width="18" height="7" rx="3"/></g>')
    if stile == 'coda':
        return (f'<path d="M140 60 C178 60 186 100 176 150 C172 170 160 176 156 168 C166 130 160 92 134 78 Z" fill="{d}"/>'
                '<path d="M130 56 l16 -14 l4 18 Z M150 60 l20 -6 l-8 18 Z" fill="#7e57c2"/><circle cx="146" cy="60" r="6" fill="#5e35b1"/>')
    if stile == 'coda_alta':
        # a long ponytail from the crown over to one shoulder, tied with a band
        return (f'<path d="M104 30 C150 10 184 44 180 96 C178 130 184 150 176 176 C170 164 160 160 158 150 C164 120 160 80 140 58 C128 46 114 42 104 44 Z" fill="{d}"/>'
                f'<path d="M150 40 C168 60 170 100 168 140" fill="none" stroke="{c}" stroke-width="5" stroke-linecap="round"/>')
    if stile == 'nuvola':
        return f'<g fill="{d}">' + riccioli(100, 92, 58, 0, 360, 22, 20) + '<circle cx="100" cy="92" r="60"/></g>'
    if stile == 'chignon':
        return (f'<circle cx="100" cy="34" r="24" fill="{d}"/><path d="M50 96 C44 42 156 42 150 96 L152 118 L48 118 Z" fill="{d}"/>'
                '<rect x="82" y="50" width="36" height="6" rx="3" fill="#ff7043"/>')
    if stile == 'puff':
        return f'<circle cx="54" cy="48" r="28" fill="{c}"/><circle cx="146" cy="48" r="28" fill="{c}"/>'
    if stile == 'ondulati':
        return (f'<path d="M48 98 C40 38 160 38 152 98 C160 116 150 128 160 146 C140 158 60 158 40 146 C50 128 40 116 48 98 Z" fill="{d}"/>')
    if stile == 'afro':
        return f'<g fill="{c}">' + riccioli(100, 86, 50, 170, 370, 14, 16) + '</g>'
    return ''


def capelli_davanti(stile, c):
    calotta = f'<path d="M50 100 C44 24 156 24 150 100 C140 80 120 70 100 70 C80 70 60 80 50 100 Z" fill="{c}"/>'
    # Shaved and brush-cut hair are their own short caps; every other style lies on the full one.
    if stile in ('rasati', 'spazzola'):
        return capelli_frangia(stile, c)
    return calotta + capelli_frangia(stile, c)


def capelli_frangia(stile, c):
    if stile == 'lunghi':
        return (f'<path d="M52 104 C44 50 70 42 100 42 C132 42 156 52 148 104 C144 84 136 72 120 64 C100 80 76 84 58 84 C56 90 54 96 52 104 Z" fill="{c}"/>'
                '<path d="M56 72 C80 56 120 54 144 72" fill="none" stroke="#ec407a" stroke-width="7" stroke-linecap="round"/>')
    if stile == 'caschetto':
        return f'<path d="M52 104 C46 46 154 46 148 104 C146 94 146 88 144 84 L56 84 C54 88 54 94 52 104 Z" fill="{c}"/>'
    if stile == 'coda_alta':
        # hair drawn back to the crown, a short blunt fringe, the band round the tail
        return (f'<path d="M52 100 C46 44 154 44 148 100 C144 86 138 80 132 78 L70 78 C62 82 56 90 52 100 Z" fill="{c}"/>'
                f'<path d="M70 78 L72 70 L80 78 L84 68 L92 78 L96 68 L104 78 L108 68 L116 78 L120 68 L128 78 L132 70 L132 78 Z" fill="{c}"/>'
                f'<path d="M66 64 C84 48 108 42 122 40" fill="none" stroke="{scuro(c, 0.85)}" stroke-width="3" stroke-linecap="round"/>'
                '<ellipse cx="112" cy="38" rx="13" ry="9" transform="rotate(-25 112 38)" fill="#29b6f6"/>'
                '<ellipse cx="112" cy="38" rx="6" ry="4" transform="rotate(-25 112 38)" fill="#0288d1"/>')
    if stile == 'ricci_rossi':
        return f'<g fill="{c}">' + riccioli(100, 96, 48, 190, 350, 9, 13) + '</g>'
    if stile in ('codini', 'trecce'):
        return f'<path d="M52 100 C46 44 154 44 148 100 C140 80 120 68 100 66 C80 68 60 80 52 100 Z" fill="{c}"/><path d="M100 46 V66" stroke="{scuro(c)}" stroke-width="3"/>'
    if stile == 'coda':
        return f'<path d="M52 100 C46 44 154 44 148 100 C140 76 110 64 80 70 C66 76 56 88 52 100 Z" fill="{c}"/>'
    if stile == 'nuvola':
        return f'<g fill="{c}">' + riccioli(100, 94, 46, 185, 355, 10, 14) + '</g>'
    if stile == 'chignon':
        return f'<path d="M52 100 C46 44 154 44 148 100 C142 84 128 72 100 70 C72 72 58 84 52 100 Z" fill="{c}"/>'
    if stile == 'puff':
        return f'<path d="M52 98 C50 50 150 50 148 98 C138 74 62 74 52 98 Z" fill="{c}"/><g fill="#ffca28"><circle cx="72" cy="60" r="6"/><circle cx="128" cy="60" r="6"/></g>'
    if stile == 'ondulati':
        return (f'<path d="M52 104 C44 44 156 44 148 104 C144 86 134 72 112 66 C96 76 70 82 54 90 Z" fill="{c}"/>'
                '<g fill="#ff80ab"><circle cx="124" cy="62" r="6"/><circle cx="134" cy="58" r="6"/><circle cx="130" cy="70" r="6"/></g><circle cx="129" cy="64" r="4" fill="#fff176"/>')
    # boys
    if stile == 'corti':
        return f'<path d="M52 98 C48 52 72 42 102 42 C132 42 152 54 148 98 C146 82 140 72 132 68 C110 74 86 72 70 64 C62 74 56 84 52 98 Z" fill="{c}"/>'
    if stile == 'riga':
        return (f'<path d="M52 98 C46 50 80 40 104 40 C134 40 154 54 148 98 C144 80 134 66 116 62 C96 64 78 62 64 68 C58 78 54 88 52 98 Z" fill="{c}"/>'
                f'<path d="M84 44 C90 54 100 60 116 62" fill="none" stroke="{scuro(c, 0.7)}" stroke-width="3"/>')
    if stile == 'ricci':
        return f'<g fill="{c}">' + riccioli(100, 92, 46, 180, 360, 13, 13) + '<path d="M56 92 C56 60 144 60 144 92 C130 78 70 78 56 92 Z"/></g>'
    if stile == 'spettinati':
        return f'<path d="M52 100 L46 70 L62 72 L58 46 L78 58 L84 30 L98 52 L112 28 L120 54 L140 38 L138 62 L156 62 L148 100 C140 82 124 72 100 72 C76 72 60 82 52 100 Z" fill="{c}"/>'
    if stile == 'ciuffo':
        return (f'<path d="M52 98 C48 56 66 48 80 46 C84 28 108 18 128 28 C118 30 114 36 116 44 C140 48 152 62 148 98 '
                f'C144 82 138 74 130 70 C110 74 86 72 68 68 C60 76 56 86 52 98 Z" fill="{c}"/>')
    if stile == 'afro':
        return f'<g fill="{c}">' + riccioli(100, 88, 44, 185, 355, 11, 14) + '</g>'
    if stile == 'mossi':
        return (f'<path d="M50 100 C40 70 54 40 80 40 C84 30 104 28 112 36 C128 30 150 44 146 62 C158 72 154 90 150 100 '
                f'C144 84 134 74 120 70 C112 78 96 74 90 68 C80 76 66 76 60 72 C54 80 52 90 50 100 Z" fill="{c}"/>')
    if stile == 'spazzola':
        punte = ''.join(f'L{x} {38 if i % 2 else 44} ' for i, x in enumerate(range(64, 140, 6)))
        return (f'<path d="M52 94 C50 64 56 50 64 46 {punte}L138 46 C146 52 150 64 148 94 C146 82 142 74 136 70 '
                f'C116 66 84 66 64 70 C58 74 54 82 52 94 Z" fill="{c}"/>')
    if stile == 'frangetta':
        # short at the sides, the fringe combed forward into points over the forehead
        return (f'<path d="M52 96 C48 50 76 38 100 38 C124 38 152 50 148 96 C146 84 142 76 136 72 L130 77 L124 68 L116 77 L110 68 '
                f'L102 77 L96 68 L88 77 L82 68 L74 77 L66 70 C60 78 54 86 52 96 Z" fill="{c}"/>'
                '<path d="M72 52 C86 44 106 42 122 46" fill="none" stroke="#5d4f49" stroke-width="4" stroke-linecap="round"/>')
    if stile == 'rasati':
        return f'<path d="M54 92 C50 54 74 46 100 46 C126 46 150 54 146 92 C140 72 124 62 100 62 C76 62 60 72 54 92 Z" fill="{c}"/>'
    return ''


def vestito(tipo, colore, secondo):
    corpo = f'<path d="M18 200 C20 160 48 144 100 144 C152 144 180 160 182 200 Z" fill="{colore}"/>'
    if tipo == 'righe':
        corpo += ''.join(f'<path d="M{24 - i * 2} {168 + i * 14} H{176 + i * 2}" stroke="{secondo}" stroke-width="7"/>' for i in range(3))
    elif tipo == 'polo':
        corpo += f'<path d="M80 144 L100 166 L88 176 L70 150 Z M120 144 L100 166 L112 176 L130 150 Z" fill="{secondo}"/><circle cx="100" cy="178" r="3" fill="{secondo}"/>'
    elif tipo == 'cappuccio':
        corpo = (f'<path d="M44 160 C40 130 64 126 80 140 L120 140 C136 126 160 130 156 160 Z" fill="{scuro(colore)}"/>' + corpo +
                 f'<path d="M90 150 V182 M110 150 V182" stroke="{secondo}" stroke-width="4" stroke-linecap="round"/>')
    elif tipo == 'salopette':
        corpo += (f'<path d="M64 200 V176 H136 V200 Z" fill="{secondo}"/><path d="M70 178 L62 148 M130 178 L138 148" stroke="{secondo}" stroke-width="10"/>'
                  '<circle cx="70" cy="178" r="4" fill="#ffd54f"/><circle cx="130" cy="178" r="4" fill="#ffd54f"/>')
    elif tipo == 'colletto':
        corpo += f'<path d="M100 148 C86 170 66 166 66 150 Z M100 148 C114 170 134 166 134 150 Z" fill="{secondo}"/>'
    elif tipo == 'vu':
        corpo += f'<path d="M78 144 L100 176 L122 144 Z" fill="{secondo}"/>'
    elif tipo == 'pois':
        corpo += f'<g fill="{secondo}">' + ''.join(f'<circle cx="{x}" cy="{y}" r="5"/>' for x, y in
                                                    ((44, 180), (70, 166), (100, 186), (130, 166), (156, 180), (80, 194), (120, 194))) + '</g>'
    elif tipo == 'camicia':
        corpo += (f'<path d="M100 148 V200" stroke="{scuro(colore, 0.7)}" stroke-width="3"/><g fill="{scuro(colore, 0.7)}"><circle cx="100" cy="170" r="3"/><circle cx="100" cy="186" r="3"/></g>'
                  f'<path d="M100 148 L80 140 L84 164 Z M100 148 L120 140 L116 164 Z" fill="{secondo}"/>')
    elif tipo == 'quadri':
        corpo = (f'<clipPath id="busto_quadri"><path d="M18 200 C20 160 48 144 100 144 C152 144 180 160 182 200 Z"/></clipPath>' + corpo +
                 f'<g clip-path="url(#busto_quadri)" fill="{secondo}" opacity="0.55">' +
                 ''.join(f'<rect x="{x}" y="140" width="9" height="62"/>' for x in range(26, 180, 22)) +
                 ''.join(f'<rect x="16" y="{y}" width="170" height="9"/>' for y in range(152, 200, 18)) + '</g>'
                 '<path d="M100 148 L80 140 L84 164 Z M100 148 L120 140 L116 164 Z" fill="#ffffff"/>'
                 f'<g fill="{scuro(colore, 0.7)}"><circle cx="100" cy="172" r="3"/><circle cx="100" cy="188" r="3"/></g>')
    elif tipo == 'stella':
        corpo += f'<path d="M100 160 l6 12 l13 2 l-9 9 l2 13 l-12 -6 l-12 6 l2 -13 l-9 -9 l13 -2 Z" fill="{secondo}"/>'
    return corpo


def testa(p):
    """The head and shoulders, in a 200 x 200 box."""
    pelle, c = PELLE[p['pelle']], CAPELLI[p['capelli']]
    ombra_pelle = scuro(pelle, 0.88)
    parti = [capelli_dietro(p['stile'], c), vestito(p['vestito'], p['colore'], p['secondo']),
             f'<rect x="86" y="124" width="28" height="26" fill="{ombra_pelle}"/>',
             f'<circle cx="54" cy="102" r="11" fill="{pelle}"/><circle cx="146" cy="102" r="11" fill="{pelle}"/>',
             f'<rect x="53" y="52" width="94" height="94" rx="36" fill="{pelle}"/>' if p.get('viso') == 'quadrato'
             else f'<ellipse cx="100" cy="98" rx="46" ry="48" fill="{pelle}"/>']
    if p.get('lentiggini'):
        parti.append('<g fill="%s">' % scuro(pelle, 0.7) + ''.join(
            f'<circle cx="{x}" cy="{y}" r="1.8"/>' for x, y in ((74, 112), (80, 116), (70, 118), (126, 112), (120, 116), (130, 118))) + '</g>')
    occhi = '#3b2a20' if p.get('occhi') is None else p['occhi']
    parti.append(f'<g fill="{occhi}"><ellipse cx="82" cy="100" rx="5.5" ry="7"/><ellipse cx="118" cy="100" rx="5.5" ry="7"/></g>'
                 '<g fill="#ffffff"><circle cx="84" cy="97" r="2"/><circle cx="120" cy="97" r="2"/></g>')
    if p.get('ciglia'):
        parti.append(f'<path d="M75 95 l-4 -3 M77 92 l-3 -4 M125 95 l4 -3 M123 92 l3 -4" stroke="{occhi}" stroke-width="2" stroke-linecap="round"/>')
    sopracciglio = scuro(c, 0.8) if p['capelli'] != 'biondi' else '#b8862e'
    if p.get('sopracciglia') == 'folte':
        parti.append(f'<path d="M71 85 L92 83 M108 83 L129 85" fill="none" stroke="{sopracciglio}" stroke-width="6.5" stroke-linecap="round"/>')
    else:
        parti.append(f'<path d="M73 86 Q82 80 91 86 M109 86 Q118 80 127 86" fill="none" stroke="{sopracciglio}" stroke-width="3.5" stroke-linecap="round"/>')
    if p.get('naso') == 'bottone':
        parti.append('<ellipse cx="100" cy="112" rx="5" ry="4" fill="#f48fb1"/>')
    else:
        parti.append(f'<path d="M97 112 Q100 116 103 112" fill="none" stroke="{scuro(pelle, 0.7)}" stroke-width="3" stroke-linecap="round"/>')
    parti.append('<g fill="#ff8a80" opacity="0.45"><circle cx="70" cy="118" r="7"/><circle cx="130" cy="118" r="7"/></g>')
    if p.get('bocca') == 'risata':
        parti.append('<path d="M84 121 Q100 146 116 121 Z" fill="#8d2b2b"/><ellipse cx="100" cy="130" rx="8" ry="4.5" fill="#ef6f6f"/>')
    elif p.get('bocca') == 'aperta':
        parti.append('<path d="M86 122 Q100 140 114 122 Z" fill="#8d2b2b"/><path d="M89 123 H111 L109 127 H91 Z" fill="#ffffff"/>')
    else:
        parti.append('<path d="M88 123 Q100 133 112 123" fill="none" stroke="#8d3b2f" stroke-width="3.5" stroke-linecap="round"/>')
    parti.append(capelli_davanti(p['stile'], c))
    if p.get('occhiali'):
        parti.append(f'<g fill="none" stroke="{p["occhiali"]}" stroke-width="4"><circle cx="82" cy="100" r="13"/><circle cx="118" cy="100" r="13"/>'
                     '<path d="M95 99 Q100 95 105 99 M69 98 L56 94 M131 98 L144 94"/></g>')
    if p.get('cappellino'):
        col = p['cappellino']
        parti.append(f'<path d="M50 84 C48 40 152 40 150 84 Z" fill="{col}"/><path d="M50 84 C70 76 130 76 150 84 C160 86 178 88 184 96 C160 98 90 92 50 90 Z" fill="{scuro(col, 0.75)}"/>'
                     f'<circle cx="100" cy="44" r="5" fill="{scuro(col, 0.75)}"/>')
    return ''.join(parti)


RITRATTI = {
    'ALICE 1': dict(pelle='chiara', capelli='biondi', stile='lunghi', vestito='colletto', colore='#42a5f5', secondo='#ffffff', ciglia=1),
    'ALICE 2': dict(pelle='media', capelli='neri', stile='caschetto', vestito='pois', colore='#ab47bc', secondo='#f8bbd0', occhiali='#e53935', ciglia=1),
    'BEATRICE': dict(pelle='rosata', capelli='rossi', stile='ricci_rossi', vestito='vu', colore='#26a69a', secondo='#b2dfdb', lentiggini=1, ciglia=1),
    'CHIARA': dict(pelle='chiara', capelli='castano_chiaro', stile='codini', vestito='righe', colore='#ffb300', secondo='#ffffff', bocca='aperta', ciglia=1),
    'ELENA 1': dict(pelle='rosata', capelli='castani', stile='trecce', vestito='colletto', colore='#e53935', secondo='#ffffff', ciglia=1),
    'ELENA 2': dict(pelle='olivastra', capelli='mori', stile='coda', vestito='stella', colore='#5c6bc0', secondo='#ffee58', bocca='aperta', ciglia=1),
    'GIULIA': dict(pelle='media', capelli='castani', stile='nuvola', vestito='righe', colore='#ec407a', secondo='#fce4ec', ciglia=1),
    'MARTINA': dict(pelle='chiara', capelli='castano_chiaro', stile='chignon', vestito='pois', colore='#66bb6a', secondo='#ffffff', ciglia=1),
    'ROBERTA': dict(pelle='molto_scura', capelli='neri', stile='puff', vestito='vu', colore='#ff7043', secondo='#ffe0b2', bocca='aperta', ciglia=1),
    'SILVIA': dict(pelle='scura', capelli='mori', stile='ondulati', vestito='colletto', colore='#7e57c2', secondo='#ffffff', ciglia=1),
    'CARLO': dict(pelle='chiara', capelli='neri', stile='riga', vestito='polo', colore='#1e88e5', secondo='#ffffff'),
    'DAVIDE': dict(pelle='scura', capelli='neri', stile='ricci', vestito='cappuccio', colore='#43a047', secondo='#ffffff', bocca='aperta'),
    'FRANCESCO': dict(pelle='rosata', capelli='biondi', stile='spettinati', vestito='righe', colore='#1565c0', secondo='#ffffff'),
    'LORENZO': dict(pelle='chiara', capelli='castano_chiaro', stile='spazzola', vestito='vu', colore='#7cb342', secondo='#ffffff', bocca='aperta'),
    'LUCA': dict(pelle='molto_scura', capelli='neri', stile='rasati', vestito='stella', colore='#fb8c00', secondo='#ffffff', cappellino='#d32f2f', bocca='aperta'),
    'MARCO': dict(pelle='rosata', capelli='rossi', stile='ciuffo', vestito='camicia', colore='#81d4fa', secondo='#ffffff', lentiggini=1),
    'PAOLO 1': dict(pelle='media', capelli='neri', stile='frangetta', vestito='quadri', colore='#00838f', secondo='#b2ebf2',
                    viso='quadrato', sopracciglia='folte'),
    'PAOLO 2': dict(pelle='rosata', capelli='castani', stile='mossi', vestito='cappuccio', colore='#e53935', secondo='#ffffff', occhiali='#1565c0'),
    'STEFANO': dict(pelle='olivastra', capelli='mori', stile='corti', vestito='salopette', colore='#fff176', secondo='#1976d2'),
    'TOMMASO': dict(pelle='media', capelli='castani', stile='ciuffo', vestito='righe', colore='#2e7d32', secondo='#a5d6a7', bocca='aperta'),
}

# The children of the common words, each unlike every name's portrait.
BAMBINA = dict(pelle='chiara', capelli='lino', stile='coda_alta', vestito='colletto', colore='#f06292', secondo='#ffffff', ciglia=1,
               bocca='risata', occhi='#1e6fb8', naso='bottone', fascia='#29b6f6')
IO = dict(pelle='rosata', capelli='castano_chiaro', stile='corti', vestito='stella', colore='#00acc1', secondo='#ffee58', bocca='aperta')
COMPAGNO_A = dict(pelle='chiara', capelli='rossi', stile='spettinati', vestito='polo', colore='#43a047', secondo='#ffffff', bocca='aperta', lentiggini=1)
COMPAGNO_B = dict(pelle='scura', capelli='castani', stile='corti', vestito='righe', colore='#ff8f00', secondo='#ffe0b2', bocca='aperta')
ARLECCHINO = dict(pelle='chiara', capelli='castani', stile='corti', vestito='arlecchino', colore='#1e88e5', secondo='#ffffff', bocca='aperta')
GEMELLO = dict(pelle='rosata', capelli='castano_chiaro', stile='ricci', vestito='righe', colore='#d81b60', secondo='#ffffff', bocca='aperta')


def svg(vista, corpo):
    return ('<!-- SPDX-License-Identifier: GPL-3.0-or-later -->\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="{vista}">\n{corpo}\n</svg>\n')


def figura_intera(p, x, y, scala, gonna=False, braccio_sx='giu', braccio_dx='giu', pantaloni='#37474f'):
    """A standing child, feet at y + 300 * scala: head, body, arms and legs."""
    pelle = PELLE[p['pelle']]
    colore = p['colore']
    g = [f'<g transform="translate({x} {y}) scale({scala})">']
    # legs and shoes
    if gonna:
        g.append(f'<g fill="{pelle}"><rect x="78" y="236" width="16" height="48"/><rect x="106" y="236" width="16" height="48"/></g>')
    else:
        g.append(f'<g fill="{pantaloni}"><rect x="74" y="226" width="24" height="60" rx="6"/><rect x="102" y="226" width="24" height="60" rx="6"/></g>')
    g.append('<g fill="#4e342e"><ellipse cx="84" cy="290" rx="18" ry="9"/><ellipse cx="116" cy="290" rx="18" ry="9"/></g>')
    # arms behind the body
    bracci = {'giu_sx': 'M64 152 C50 180 48 200 50 224', 'giu_dx': 'M136 152 C150 180 152 200 150 224',
              'petto_dx': 'M136 152 C156 176 140 196 112 184', 'fuori_sx': 'M64 152 C44 176 30 196 14 214',
              'fuori_dx': 'M136 152 C156 176 170 196 186 214', 'spalla_dx': 'M136 156 C150 128 186 128 206 146',
              'saluta_dx': 'M136 152 C158 140 168 112 170 84', 'saluta_sx': 'M64 152 C42 140 32 112 30 84'}
    mani = {'giu_sx': (50, 228), 'giu_dx': (150, 228), 'petto_dx': (108, 184), 'fuori_sx': (12, 216),
            'fuori_dx': (188, 216), 'spalla_dx': (208, 150), 'saluta_dx': (170, 76), 'saluta_sx': (30, 76)}
    for lato, posa in (('sx', braccio_sx), ('dx', braccio_dx)):
        chiave = f'{posa}_{lato}'
        g.append(f'<path d="{bracci[chiave]}" fill="none" stroke="{scuro(colore, 0.9)}" stroke-width="20" stroke-linecap="round"/>')
    # body: shirt or dress
    if gonna:
        g.append(f'<path d="M66 146 C60 150 58 170 60 190 L42 246 C80 256 120 256 158 246 L140 190 C142 170 140 150 134 146 Z" fill="{colore}"/>')
        g.append(f'<path d="M100 146 C88 166 70 162 70 148 Z M100 146 C112 166 130 162 130 148 Z" fill="{p["secondo"]}"/>')
        if p.get('fascia'):
            # a sash tied in a bow at the waist, and a pale hem
            f = p['fascia']
            g.append(f'<path d="M61 186 H139 L140 197 H60 Z" fill="{f}"/>'
                     f'<path d="M98 194 L88 222 M102 194 L114 220" stroke="{f}" stroke-width="6" stroke-linecap="round"/>'
                     f'<path d="M100 192 C86 176 72 180 74 192 C72 204 86 208 100 192 Z M100 192 C114 176 128 180 126 192 C128 204 114 208 100 192 Z" fill="{f}"/>'
                     f'<circle cx="100" cy="192" r="6" fill="{scuro(f, 0.8)}"/>'
                     '<path d="M46 234 L42 246 C80 256 120 256 158 246 L154 234 C120 242 80 242 46 234 Z" fill="#f8bbd0"/>')
    else:
        g.append(f'<path d="M62 150 C62 144 80 140 100 140 C120 140 138 144 138 150 L136 236 H64 Z" fill="{colore}"/>')
        if p['vestito'] == 'righe':
            g.append(''.join(f'<path d="M64 {164 + i * 18} H136" stroke="{p["secondo"]}" stroke-width="7"/>' for i in range(4)))
        elif p['vestito'] == 'stella':
            g.append(f'<path d="M100 166 l7 14 l15 2 l-11 10 l3 15 l-14 -7 l-14 7 l3 -15 l-11 -10 l15 -2 Z" fill="{p["secondo"]}"/>')
        elif p['vestito'] == 'arlecchino':
            g.append(''.join(f'<path d="M{x} {y} l9 -13 l9 13 l-9 13 Z" fill="{("#e53935", "#43a047", "#1e88e5", "#fdd835")[(i + j) % 4]}"/>'
                             for j, y in enumerate(range(156, 236, 13)) for i, x in enumerate(range(64 - (j % 2) * 9, 134, 18))))
        elif p['vestito'] == 'polo':
            g.append(f'<path d="M84 140 L100 160 L90 170 L74 146 Z M116 140 L100 160 L110 170 L126 146 Z" fill="{p["secondo"]}"/>')
    for lato, posa in (('sx', braccio_sx), ('dx', braccio_dx)):
        mx, my = mani[f'{posa}_{lato}']
        g.append(f'<circle cx="{mx}" cy="{my}" r="11" fill="{pelle}"/>')
    # the head, its shoulders hidden under the body
    testa_sola = dict(p, vestito='nessuno', colore='none')
    g.append(f'<g transform="translate(25 30) scale(0.75)">{testa(testa_sola)}</g>')
    g.append('</g>')
    return ''.join(g)


def scrivi(cartella, nome, vista, corpo):
    (cartella / f'{nome}.svg').write_text(svg(vista, corpo), encoding='utf-8')


def main():
    cartella = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent / 'svg')
    for nome, p in RITRATTI.items():
        scrivi(cartella, 'ritratto_' + nome.lower().replace(' ', ''), '0 0 200 200', testa(p))
    scrivi(cartella, 'bambina', '0 40 200 262', figura_intera(BAMBINA, 0, 0, 1, gonna=True))
    # IO: in class, the one child whose hand shoots up, the other finger on the own chest: "me!"
    pelle = PELLE[IO['pelle']]
    nuca = lambda x, capelli: (f'<path d="M{x - 44} 302 C{x - 44} 270 {x + 44} 270 {x + 44} 302 Z" fill="#90a4ae"/>'
                               f'<circle cx="{x}" cy="262" r="30" fill="{capelli}"/>')
    scrivi(cartella, 'io', '-50 0 300 302', figura_intera(IO, 0, 0, 1, braccio_sx='saluta', braccio_dx='petto')
           + f'<path d="M106 180 L86 168" stroke="{pelle}" stroke-width="8" stroke-linecap="round"/>'
           + f'<path d="M30 66 L26 44" stroke="{pelle}" stroke-width="8" stroke-linecap="round"/>'
           + '<path d="M8 40 L-6 30 M12 26 L6 10 M48 40 L62 30" stroke="#fbc02d" stroke-width="5" stroke-linecap="round"/>'
           + nuca(-10, '#4e342e') + nuca(210, '#212121'))
    # GEMELLI: two identical boys side by side, apart enough to read as two.
    scrivi(cartella, 'gemelli_figure', '0 40 380 262',
           figura_intera(GEMELLO, 0, 0, 1) + figura_intera(GEMELLO, 180, 0, 1))
    # COMPAGNO: two classmates side by side at one school desk, one's arm round the other's shoulder.
    banco = ('<rect x="-6" y="206" width="352" height="16" rx="4" fill="#c8a165"/><rect x="4" y="222" width="332" height="50" fill="#90a4ae"/>'
             '<g fill="#78909c"><rect x="14" y="272" width="10" height="28"/><rect x="316" y="272" width="10" height="28"/></g>'
             '<path d="M40 206 L74 196 L110 204 L112 208 L76 214 L38 210 Z" fill="#ffffff" stroke="#b0bec5" stroke-width="2"/><path d="M74 196 L76 214" stroke="#b0bec5" stroke-width="2"/>'
             '<rect x="232" y="196" width="64" height="12" rx="5" fill="#ec407a"/><path d="M196 206 L244 198" stroke="#1e88e5" stroke-width="5" stroke-linecap="round"/>')
    scrivi(cartella, 'compagni_banco', '-14 26 368 276',
           figura_intera(COMPAGNO_B, 170, 0, 1, pantaloni='#5d4037')
           + figura_intera(COMPAGNO_A, 30, 0, 1, braccio_dx='spalla', pantaloni='#37474f') + banco)
    # CARNEVALE: a child dressed as Arlecchino, black half-mask and two-pointed hat, throwing confetti.
    pelle = PELLE[ARLECCHINO['pelle']]
    scrivi(cartella, 'arlecchino', '-20 0 240 310',
           figura_intera(ARLECCHINO, 0, 0, 1, braccio_sx='saluta', braccio_dx='fuori', pantaloni='#43a047')
           + '<path d="M69 98 C78 88 96 92 100 98 C104 92 122 88 131 98 C132 112 118 116 108 110 C104 106 96 106 92 110 C82 116 68 112 69 98 Z" fill="#212121"/>'
           + '<g fill="#ffffff"><ellipse cx="86" cy="102" rx="6" ry="4"/><ellipse cx="114" cy="102" rx="6" ry="4"/></g>'
           + '<path d="M40 64 C60 30 140 30 160 64 C130 58 70 58 40 64 Z" fill="#212121"/><path d="M56 56 C70 20 130 20 144 56 Z" fill="#212121"/>'
           + '<circle cx="100" cy="30" r="7" fill="#e53935"/>'
           + '<path d="M84 152 C92 164 108 164 116 152 C110 146 90 146 84 152 Z" fill="#ffffff"/>'
           + '<g fill="#e53935"><circle cx="8" cy="48" r="4"/><circle cx="196" cy="200" r="4"/></g><g fill="#43a047"><circle cx="22" cy="36" r="4"/><circle cx="206" cy="228" r="4"/></g>'
           + '<g fill="#1e88e5"><circle cx="40" cy="40" r="4"/><circle cx="186" cy="236" r="4"/></g>'
           + f'<circle cx="30" cy="76" r="11" fill="{pelle}"/>')

if __name__ == '__main__':
    main()
