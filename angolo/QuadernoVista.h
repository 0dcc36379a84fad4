// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Bambini.h"
#include "Liste.h"
#include "Statistiche.h"

#include <QFutureWatcher>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QButtonGroup;
class QChartView;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableWidget;

// The children's notebooks, for the teacher: a child's words finished day by day, the letters
// refused for each word, the hardest words and which letters stood in for which; or the whole class
// side by side. Any list, or all. "Esporta PDF" prints a page a child for the parents, "Esporta CSV"
// gives every line to a spreadsheet, "Parole da ripassare" makes a list of the child's hardest
// words and puts it in a drawer for that child alone. The notebooks are read off the window's
// thread; every control has an Italian accessible name and is reached by the keyboard.
class QuadernoVista : public QWidget
{
    Q_OBJECT

public:
    // The notebooks as read, with what was skipped.
    struct Letto
    {
        Bambini::Bambino bambino;
        Quaderno::Letto quaderno;
        QString errore;
    };
    struct Lettura
    {
        std::vector<Letto> bambini;
        std::vector<Statistiche::ListaUsata> liste;
    };

    // liste: the teacher's lists and the data folder where the children are; programma: the
    // game's own sounds and pictures, copied into a practice list.
    QuadernoVista(const Liste &liste, QString programma, QWidget *genitore = nullptr);
    ~QuadernoVista() override;

    // Reads every child's notebook, on as many threads as the pool has.
    static Lettura Leggi(const QList<Bambini::Bambino> &bambini, const Bambini &dove);
    // Each child's figures for one list (empty: all), in the order of the notebooks.
    static std::vector<Statistiche::Riassunto> Calcola(const Lettura &lettura, const QString &lista);

    // The notebooks read and the figures of the current choice shown.
    bool pronta() const { return mostrate; }

signals:
    // A practice list was made, or made again, with that id.
    void ripassoFatto(const QString &id);

private:
    struct Calcolo
    {
        std::shared_ptr<const Lettura> lettura;
        QString lista;
        std::vector<Statistiche::Riassunto> riassunti;
    };

    void leggi();
    void calcola();
    void calcolato();
    void mostra();
    void mostraBambino(std::size_t indice);
    void mostraClasse();
    void mostraLettura();
    // The child chosen, or none for the whole class.
    std::optional<std::size_t> bambinoScelto() const;
    QString listaScelta() const;
    QString nomeLista() const;
    void esportaPdf();
    void esportaCsv();
    void ripasso();
    void avvisa(const QString &testo);

    const Liste &liste;
    const Bambini bambini;
    const QString programma;

    QFutureWatcher<Calcolo> lavoro;
    // Each choice made while the figures are worked out waits its turn: only the last is shown.
    bool daRifare = false;
    std::shared_ptr<const Lettura> lettura;
    QString listaCalcolata;
    std::vector<Statistiche::Riassunto> riassunti;
    bool mostrate = false;

    QComboBox *bambino = nullptr;
    QComboBox *lista = nullptr;
    QLabel *letturaAvviso = nullptr;
    QLabel *riassunto = nullptr;
    QStackedWidget *pagine = nullptr;
    QChartView *grafoParole = nullptr;
    QChartView *grafoRifiutate = nullptr;
    QTableWidget *difficili = nullptr;
    QTableWidget *sostituzioni = nullptr;
    QChartView *grafoClasse = nullptr;
    QTableWidget *classe = nullptr;
    QPushButton *bottonePdf = nullptr;
    QPushButton *bottoneCsv = nullptr;
    QPushButton *bottoneRipasso = nullptr;
    QButtonGroup *cassetto = nullptr;
    QLabel *avviso = nullptr;
};
