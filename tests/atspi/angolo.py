# SPDX-License-Identifier: GPL-3.0-or-later
# The teacher's corner driven as a screen reader drives it: every control found by its Italian
# accessible name over AT-SPI, text given through its editable text, buttons pressed by their action.
# usage: angolo.py corner   (makes a list CASA with two words, a picture for one, and puts it in LIVELLO 2)
#        angolo.py imported (the corner opened with a list file: it says the list was imported)
#        angolo.py classroom (checks the drawer's caption)
#        angolo.py voice    (records CANE of LIVELLO 1 from the sound server's source, and keeps it)
#        angolo.py notebook (Sara's notebook read in its window; her practice list put in her LIVELLO 2)
#        angolo.py children (makes a child, Luca, with a picture from the library)
#        angolo.py who      (chooses Luca in "Chi gioca?", opens LIVELLO 1, then ESCI)
import os
import struct
import subprocess
import sys
import tempfile
import time
import wave

import pyatspi


def trova(nodo, nome, ruolo=None):
    if nodo is None:
        return None
    try:
        if nodo.name == nome and (ruolo is None or nodo.getRoleName() == ruolo):
            return nodo
        for i in range(nodo.childCount):
            trovato = trova(nodo.getChildAtIndex(i), nome, ruolo)
            if trovato:
                return trovato
    except Exception:
        return None
    return None


def programma(nome_finestra):
    desktop = pyatspi.Registry.getDesktop(0)
    for _ in range(150):
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == 'zibaldo' and trova(app, nome_finestra):
                return app
        time.sleep(0.2)
    sys.exit('no window "%s" on the accessibility bus' % nome_finestra)


def controllo(app, nome, ruolo=None):
    trovato = trova(app, nome, ruolo)
    if trovato is None:
        sys.exit('no control named "%s"' % nome)
    return trovato


def scrivi(app, nome, testo):
    campo = controllo(app, nome, 'text')
    if not campo.queryEditableText().setTextContents(testo):
        sys.exit('"%s" took no text' % nome)


def premi(app, nome, ruolo='push button'):
    bottone = controllo(app, nome, ruolo)
    azioni = bottone.queryAction()
    for i in range(azioni.nActions):
        if azioni.getName(i) in ('Press', 'press', 'click', 'Toggle'):
            azioni.doAction(i)
            time.sleep(0.3)
            return
    sys.exit('"%s" cannot be pressed' % nome)


def finestra(app, nome):
    for _ in range(50):
        trovata = trova(app, nome)
        if trovata is not None:
            return trovata
        time.sleep(0.2)
    sys.exit('no window "%s"' % nome)


def avviso(app):
    etichetta = controllo(app, 'Avviso')
    return etichetta.queryText().getText(0, -1) if 'Text' in pyatspi.listInterfaces(etichetta) else etichetta.description


def angolo():
    app = programma('Zibaldo - per la maestra')
    scrivi(app, 'Nome della lista', 'casa')
    premi(app, 'Nuova lista')
    for parola in ('SEDIA', 'TAVOLO'):
        scrivi(app, 'Parola', parola)
        premi(app, 'Nuova parola')
    # TAVOLO, the word just added, gets the first drawing its own name finds.
    premi(app, 'Figura')
    dialogo = finestra(app, 'La figura di TAVOLO')
    for _ in range(50):
        if controllo(dialogo, 'Usa questa figura').getState().contains(pyatspi.STATE_ENABLED):
            break
        time.sleep(0.2)
    premi(dialogo, 'Usa questa figura')
    premi(dialogo, 'Metti la figura')
    print(avviso(app))
    premi(app, 'LIVELLO 2', 'radio button')
    premi(app, 'Metti nel cassetto')
    print(avviso(app))
    # Each new word is given the game's voice.
    cartella = os.path.join(os.environ['XDG_DATA_HOME'], 'zibaldo', 'liste', 'casa')
    voci = [os.path.join(cartella, p + '.wav') for p in ('SEDIA', 'TAVOLO')]
    for _ in range(150):
        if all(os.path.exists(v) and os.path.getsize(v) > 1000 for v in voci):
            print('voices made')
            return
        time.sleep(0.2)
    sys.exit('no voice for the new words: ' + avviso(app))


def importata():
    app = programma('Zibaldo - per la maestra')
    for _ in range(50):
        if 'importata' in avviso(app):
            print(avviso(app))
            return
        time.sleep(0.2)
    sys.exit('the list file was not imported: ' + avviso(app))


def aula():
    app = programma('Form1')
    for nome in ('CASA', 'LIVELLO 1', 'LIVELLO 3', 'AUTORI'):
        controllo(app, nome, 'push button')
    if trova(app, 'LIVELLO 2', 'push button'):
        sys.exit('LIVELLO 2 still shows its own caption')
    print('drawers: LIVELLO 1, CASA, LIVELLO 3, AUTORI')


def scegli(app, elenco, voce):
    """Selects the item of that name in the list of that name, as a screen reader's user does."""
    lista = controllo(app, elenco, 'list')
    for i in range(lista.childCount):
        figlio = lista.getChildAtIndex(i)
        if figlio.name == voce:
            azioni = figlio.queryAction()
            for k in range(azioni.nActions):
                if azioni.getName(k) == 'Toggle':
                    azioni.doAction(k)
                    time.sleep(0.3)
                    return
            sys.exit('"%s" cannot be chosen' % voce)
    sys.exit('no "%s" in "%s"' % (voce, elenco))


def abilitato(nodo):
    return nodo.getState().contains(pyatspi.STATE_ENABLED)


def detta(parola):
    """The game's word, 18 dB quieter, with silence around it: a teacher at arm's length."""
    with wave.open(os.path.join(os.environ['ZIBALDO_CARTELLA'], parola + '.wav')) as dentro:
        frequenza = dentro.getframerate()
        campioni = struct.unpack('<%dh' % dentro.getnframes(), dentro.readframes(dentro.getnframes()))
    quieti = [int(x * 0.126) for x in campioni]
    # Beside the test's data folder, which goes with the test.
    uscita = tempfile.NamedTemporaryFile(suffix='.wav', delete=False, dir=os.path.dirname(os.environ['XDG_DATA_HOME']))
    with wave.open(uscita.name, 'wb') as fuori:
        fuori.setnchannels(1)
        fuori.setsampwidth(2)
        fuori.setframerate(frequenza)
        silenzio = [0] * (frequenza // 3)
        tutti = silenzio + quieti + silenzio * 6
        fuori.writeframes(struct.pack('<%dh' % len(tutti), *tutti))
    return uscita.name


def voce():
    app = programma('Zibaldo - per la maestra')
    scegli(app, 'Liste', 'LIVELLO 1 (del gioco)')
    scegli(app, 'Parole', 'CANE')
    premi(app, 'Registra')
    dialogo = finestra(app, 'La voce di CANE')
    avviso_voce = controllo(dialogo, 'Avviso sulla voce')
    for _ in range(50):
        if avviso_voce.description.startswith('Registro'):
            break
        time.sleep(0.1)
    else:
        sys.exit('not recording: ' + avviso_voce.description)
    misuratore = controllo(dialogo, 'Livello del microfono', 'progress bar')
    suono = subprocess.Popen(['paplay', detta('CANE')])
    massimo = 0
    tieni = controllo(dialogo, 'Tieni')
    for _ in range(100):
        massimo = max(massimo, misuratore.queryValue().currentValue)
        if abilitato(tieni):
            break
        time.sleep(0.05)
    else:
        sys.exit('no take ready: ' + avviso_voce.description)
    suono.wait()
    print('meter up to %d of %d; %s' % (massimo, misuratore.queryValue().maximumValue, avviso_voce.description))
    if massimo < 300:
        sys.exit('the meter did not follow the voice')
    premi(dialogo, 'Tieni')
    print(avviso_voce.description)
    premi(dialogo, 'Chiudi')


def quaderno():
    app = programma('Zibaldo - per la maestra')
    premi(app, 'Quaderno')
    vista = finestra(app, 'Zibaldo - i quaderni dei bambini')
    # One child: her notebook is shown at once, once read.
    tabella = controllo(vista, 'Parole più difficili', 'table').queryTable()
    for _ in range(50):
        if tabella.nRows > 0:
            break
        time.sleep(0.2)
    parole = [tabella.getAccessibleAt(r, 0).name for r in range(tabella.nRows)]
    if parole != ['GNOMO', 'CANE']:
        sys.exit('the hardest words read %s' % parole)
    scambi = tabella.getAccessibleAt(0, 4).name
    if 'NI al posto di GN' not in scambi:
        sys.exit('what she wrote for GNOMO reads "%s"' % scambi)
    lettura = controllo(vista, 'Lettura')
    letta = lettura.queryText().getText(0, -1) if 'Text' in pyatspi.listInterfaces(lettura) else lettura.description
    if not letta.startswith('1 riga rovinata saltata'):
        sys.exit('the damaged line was not told: "%s"' % letta)
    # On Linux a drop-down list is named by what it shows; its label names it through a relation.
    etichette = []
    for i in range(vista.childCount):
        scelta = vista.getChildAtIndex(i)
        if scelta.getRoleName() != 'combo box':
            continue
        for relazione in scelta.getRelationSet():
            if relazione.getRelationType() == pyatspi.RELATION_LABELLED_BY:
                etichette.append(relazione.getTarget(0).name)
    if etichette != ['Bambino:', 'Lista:']:
        sys.exit('the drop-down lists are labelled %s' % etichette)
    for nome in ('Esporta PDF', 'Esporta CSV', 'Parole finite', 'Lettere rifiutate per parola',
                 'Lettere scambiate', 'Riassunto'):
        controllo(vista, nome)
    print('%s; %s' % (controllo(vista, 'Riassunto').description, scambi))
    premi(vista, 'LIVELLO 2', 'radio button')
    premi(vista, 'Parole da ripassare')
    print(avviso(vista))


def finestra_propria(app, nome):
    """A window of the program by its title, not a control that bears the same name."""
    for _ in range(50):
        for i in range(app.childCount):
            figlia = app.getChildAtIndex(i)
            if figlia is not None and figlia.name == nome:
                return figlia
        time.sleep(0.2)
    sys.exit('no window "%s"' % nome)


def bambini():
    app = programma('Zibaldo - per la maestra')
    premi(app, 'Bambini')
    elenco = finestra_propria(app, 'Bambini')
    scrivi(elenco, 'Nome del bambino', 'Luca')
    premi(elenco, 'Nuovo bambino')
    # His picture at once, from the library.
    dialogo = finestra(app, 'La figura di Luca')
    scrivi(dialogo, 'Cerca una figura', 'gatto')
    for _ in range(50):
        if abilitato(controllo(dialogo, 'Usa questa figura')):
            break
        time.sleep(0.2)
    premi(dialogo, 'Usa questa figura')
    for _ in range(50):
        if 'Luca' in avviso(elenco):
            break
        time.sleep(0.2)
    print(avviso(elenco))
    lista = controllo(elenco, 'Bambini', 'list')
    if 'Luca' not in [lista.getChildAtIndex(i).name for i in range(lista.childCount)]:
        sys.exit('Luca is not in the list of children')


def chi_gioca():
    app = programma('Chi gioca?')
    premi(app, 'Luca')
    finestra_propria(app, 'Form1')
    premi(app, 'LIVELLO 1')
    print('Luca chosen; the classroom is open')
    premi(app, 'ESCI')


{'corner': angolo, 'imported': importata, 'classroom': aula, 'voice': voce, 'notebook': quaderno,
 'children': bambini, 'who': chi_gioca}[sys.argv[1]]()
