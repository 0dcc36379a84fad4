#include "Form1.h"

#include "Caratteri.h"

#include <QFileInfo>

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
    pulsante->Move(disegno.left, disegno.top, disegno.width, disegno.height);
    pulsante->setBackColor(disegno.backColor);
    pulsante->setFont(Caratteri::Pulsanti(disegno.punti));
    return pulsante;
}

QString Risorsa(const QString &nome)
{
    return QStringLiteral(":/immagini/") + nome;
}

// Built-in artwork, with its larger renders beside it. The PNGs are read by Qt's own reader;
// the JPEGs of the first frame come decoded at build time, so starting loads no image plugin.
Figura Disegno(const QString &nome, Figura::Ingrandimento modo = Figura::Ingrandimento::Liscio)
{
    const QPixmap unoAUno = nome.endsWith(QStringLiteral(".png"))
        ? PngIncorporato(Risorsa(nome))
        : QPixmap::fromImage(PixelPronti(RisorsaPronta(QFileInfo(nome).completeBaseName())));
    return Figura(unoAUno, Risorsa(nome), modo);
}

// The wall and floor around the classroom in a window wider or taller than 4:3: beside it
// from the skirting board down, and below it; rendered only larger than 1:1.
std::vector<Finestra::Pezzo> Margini()
{
    return {
        {Figura(QSize(320, 100), Risorsa(QStringLiteral("margine-sinistra.jpg"))), QRectF(-320, 500, 320, 100),
         Qt::LeftEdge},
        {Figura(QSize(320, 100), Risorsa(QStringLiteral("margine-destra.jpg"))), QRectF(796, 500, 320, 100),
         Qt::RightEdge},
        {Figura(QSize(800, 240), Risorsa(QStringLiteral("margine-sotto.jpg"))), QRectF(0, 596, 800, 240),
         Qt::BottomEdge},
    };
}

} // namespace

void Form1::CreaControlli()
{
    setWindowTitle(QStringLiteral("Form1"));
    const Figura topo = Disegno(QStringLiteral("topo.png"), Figura::Ingrandimento::PerPixel);
    setWindowIcon(QIcon(topo.pixmap()));
    setPicture(Disegno(QStringLiteral("aula.jpg")));
    setContorno(Qt::white, Margini());

    QWidget *superficie = area();
    // The image controls lie beneath every other control, so they come first.
    ImageTopo = new Immagine(superficie);
    ImageTopo->setPicture(topo);
    ImageTopo->Move(-40, 563);

    ImageManoAlzata = new Immagine(superficie);
    ImageManoAlzata->setPicture(Disegno(QStringLiteral("mano.jpg")));
    ImageManoAlzata->Move(623, 238);
    ImageManoAlzata->setVisible(false);

    // Created in tab order: ESCI takes the focus first.
    command1.elemento(0) = CreaPulsante(DisegnoComandi[0], superficie);
    CmdCassetto.elemento(0) = CreaPulsante(DisegnoCassetti[0], superficie);

    Text1 = new CasellaTesto(d, superficie);
    Text1->Move(24, 397, 416, 68);
    Text1->setCarattere(Caratteri::Casella(36));
    Text1->setAlignment(Qt::AlignCenter);
    QPalette tavolozza = Text1->palette();
    tavolozza.setColor(QPalette::Base, QColor(224, 224, 224));
    Text1->setPalette(tavolozza);

    CmdCassetto.elemento(3) = CreaPulsante(DisegnoCassetti[3], superficie);

    // Image2 is created before Command3, which must lie above it on the board.
    Image2 = new Immagine(superficie);
    Image2->setAutoFillBackground(true);
    QPalette bianco = Image2->palette();
    bianco.setColor(QPalette::Window, Qt::white);
    Image2->setPalette(bianco);
    Image2->Move(220, 151, 44, 39);
    Image2->setFocusPolicy(Qt::TabFocus);
    Image2->setVisible(false);

    Command3 = CreaPulsante(DisegnoNuovaParola, superficie);
    Command3->setVisible(false);

    CmdCassetto.elemento(1) = CreaPulsante(DisegnoCassetti[1], superficie);
    CmdCassetto.elemento(2) = CreaPulsante(DisegnoCassetti[2], superficie);
    command1.elemento(1) = CreaPulsante(DisegnoComandi[1], superficie);

    QWidget *ordine[] = {&command1(0), &CmdCassetto(0), Text1, &CmdCassetto(3), Command3,
                         &CmdCassetto(1), &CmdCassetto(2), &command1(1), Image2};
    for (std::size_t i = 1; i < std::size(ordine); ++i)
        setTabOrder(ordine[i - 1], ordine[i]);

    Timer1 = new Timer(200, true, this);
    Timer2 = new Timer(200, false, this);
}
