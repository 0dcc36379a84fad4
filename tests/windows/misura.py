#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# What the Wine test sees and hears:
#   misura.py suono REGISTRAZIONE.raw         ms of sound on a recording (s16le mono 44100 Hz)
#   misura.py durata FILE.wav                 ms of sound in the file itself, measured the same way
#   misura.py diversi A.xwd B.xwd X Y W H     how many pixels of the rectangle differ between two screenshots
import struct
import sys
import wave

CAMPIONI = 44100
SOGLIA = 1000  # of 32767: well above the null sink's silence, below a quiet voice


def pieni(dati, frequenza):
    """Ms of 10 ms blocks whose peak passes the threshold: a voice's pauses do not count."""
    n = len(dati) // 2
    campioni = struct.unpack('<%dh' % n, dati[:n * 2])
    blocco = frequenza // 100
    contati = 0
    for i in range(0, n - blocco + 1, blocco):
        if max(abs(c) for c in campioni[i:i + blocco]) > SOGLIA:
            contati += 1
    return contati * 10


def suono(percorso):
    with open(percorso, 'rb') as f:
        return pieni(f.read(), CAMPIONI)


def durata(percorso):
    with wave.open(percorso) as w:
        if w.getsampwidth() != 2 or w.getnchannels() != 1:
            sys.exit('%s: not 16-bit mono' % percorso)
        return pieni(w.readframes(w.getnframes()), w.getframerate())


def schermata(percorso):
    with open(percorso, 'rb') as f:
        dati = f.read()
    campi = struct.unpack('>25I', dati[:100])
    testa, larghezza, altezza, bpp, riga, colori = campi[0], campi[4], campi[5], campi[11], campi[12], campi[19]
    # Xvfb at depth 24 packs 3 bytes a pixel, its rows padded.
    if bpp not in (24, 32):
        sys.exit('%s: %d bits per pixel' % (percorso, bpp))
    return dati[testa + colori * 12:], larghezza, altezza, bpp // 8, riga


def diversi(a, b, x, y, w, h):
    pa, la, aa, pxa, ra = schermata(a)
    pb, lb, ab, pxb, rb = schermata(b)
    if (la, aa, pxa, ra) != (lb, ab, pxb, rb):
        sys.exit('screenshots of different shapes')
    if x < 0 or y < 0 or x + w > la or y + h > aa:
        sys.exit('rectangle outside the screen')
    contati = 0
    for riga in range(y, y + h):
        inizio = riga * ra + x * pxa
        for i in range(inizio, inizio + w * pxa, pxa):
            if pa[i:i + 3] != pb[i:i + 3]:
                contati += 1
    return contati


if __name__ == '__main__':
    comando = sys.argv[1]
    if comando == 'suono':
        print(suono(sys.argv[2]))
    elif comando == 'durata':
        print(durata(sys.argv[2]))
    elif comando == 'diversi':
        print(diversi(sys.argv[2], sys.argv[3], *map(int, sys.argv[4:8])))
    else:
        sys.exit('usage: misura.py suono|durata|diversi ...')
