#include "Form1.h"

#include "Caratteri.h"

namespace {

struct DisegnoPulsante
{
    const char *caption;
    int left, top, width, height;
    int backColor;
    double punti;
};

constexpr int ArancioChiaro = Colore::Rgb(255, 192, 128);

constexpr DisegnoPulsante DisegnoCassetti[] = {
    {"LIVELLO 1", 691, 390, 78, 34, ArancioChiaro, 8.25},
    {"LIVELLO 2", 690, 447, 78, 34, ArancioChiaro, 8.25},
    {"LIVELLO 3", 691, 503, 78, 34, ArancioChiaro, 8.25},
    {"AUTORI", 665, 7, 61, 44, Colore::Rgb(128, 255, 255), 8.25},
};
constexpr DisegnoPulsante DisegnoComandi[] = {
    {"ESCI", 730, 7, 61, 44, Colore::Rgb(255, 128, 128), 8.25},
    {"RIPETI LA PAROLA", 530, 7, 131, 44, Colore::Rgb(128, 255, 128), 8.25},
};
constexpr DisegnoPulsante DisegnoNuovaParola = {" NUOVA PAROLA", 202, 144, 84, 54, Colore::Verde, 9.75};

Pulsante *CreaPulsante(const DisegnoPulsante &disegno, QWidget *genitore)
{
    auto *pulsante = new Pulsante(QString::fromLatin1(disegno.caption), genitore);
    pulsante->setGeometry(disegno.left, disegno.top, disegno.width, disegno.height);
    pulsante->setBackColor(disegno.backColor);
    pulsante->setFont(Caratteri::Pulsanti(disegno.punti));
    return pulsante;
}

QPixmap Risorsa(const QString &nome)
{
    return QPixmap(QStringLiteral(":/immagini/") + nome);
}

} // namespace

void Form1::CreaControlli()
{
    setWindowTitle(QStringLiteral("Form1"));
    setWindowIcon(QIcon(Risorsa(QStringLiteral("topo.png"))));
    setFixedSize(800, 600);
    setPicture(Risorsa(QStringLiteral("aula.jpg")));

    // The image controls lie beneath every other control, so they come first.
    ImageTopo = new Immagine(this);
    ImageTopo->setPicture(Risorsa(QStringLiteral("topo.png")));
    ImageTopo->Move(-40, 563);

    ImageManoAlzata = new Immagine(this);
    ImageManoAlzata->setPicture(Risorsa(QStringLiteral("mano.jpg")));
    ImageManoAlzata->Move(623, 238);
    ImageManoAlzata->setVisible(false);

    // Created in tab order: ESCI takes the focus first.
    command1.elemento(0) = CreaPulsante(DisegnoComandi[0], this);
    CmdCassetto.elemento(0) = CreaPulsante(DisegnoCassetti[0], this);

    Text1 = new CasellaTesto(d, this);
    Text1->setGeometry(24, 397, 416, 68);
    Text1->setFont(Caratteri::Casella(36));
    Text1->setAlignment(Qt::AlignCenter);
    QPalette tavolozza = Text1->palette();
    tavolozza.setColor(QPalette::Base, QColor(224, 224, 224));
    Text1->setPalette(tavolozza);

    CmdCassetto.elemento(3) = CreaPulsante(DisegnoCassetti[3], this);

    // Image2 is created before Command3, which must lie above it on the board.
    Image2 = new Immagine(this);
    Image2->setAutoFillBackground(true);
    QPalette bianco = Image2->palette();
    bianco.setColor(QPalette::Window, Qt::white);
    Image2->setPalette(bianco);
    Image2->setGeometry(220, 151, 44, 39);
    Image2->Move(220, 151);
    Image2->setFocusPolicy(Qt::TabFocus);
    Image2->setVisible(false);

    Command3 = CreaPulsante(DisegnoNuovaParola, this);
    Command3->setVisible(false);

    CmdCassetto.elemento(1) = CreaPulsante(DisegnoCassetti[1], this);
    CmdCassetto.elemento(2) = CreaPulsante(DisegnoCassetti[2], this);
    command1.elemento(1) = CreaPulsante(DisegnoComandi[1], this);

    QWidget *ordine[] = {&command1(0), &CmdCassetto(0), Text1, &CmdCassetto(3), Command3,
                         &CmdCassetto(1), &CmdCassetto(2), &command1(1), Image2};
    for (std::size_t i = 1; i < std::size(ordine); ++i)
        setTabOrder(ordine[i - 1], ordine[i]);

    Timer1 = new Timer(200, true, this);
    Timer2 = new Timer(200, false, this);
}
