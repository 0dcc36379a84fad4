// Levels one synthesised sound for the game: trims the silence around it, brings its loudest
// 50 ms to a common loudness, limits the peaks to -1 dBFS and writes 16-bit mono PCM.
// Input: a mono 32-bit float WAV (as sox writes it with -e floating-point -b 32).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr double Tetto = 0.891;          // -1 dBFS
constexpr double SogliaSilenzio = 0.015; // RMS of the peak: -36 dB, below the quietest consonant
constexpr double FinestraSecondi = 0.05; // loudness window, about a vowel's length

struct Suono
{
    int frequenza = 0;
    std::vector<double> campioni;
};

std::uint32_t leggi32(const char *p)
{
    return std::uint32_t(std::uint8_t(p[0])) | std::uint32_t(std::uint8_t(p[1])) << 8
           | std::uint32_t(std::uint8_t(p[2])) << 16 | std::uint32_t(std::uint8_t(p[3])) << 24;
}

std::uint16_t leggi16(const char *p)
{
    return std::uint16_t(std::uint8_t(p[0]) | std::uint8_t(p[1]) << 8);
}

std::optional<Suono> leggiWav(const char *percorso)
{
    std::ifstream in(percorso, std::ios::binary);
    const std::vector<char> dati{std::istreambuf_iterator<char>(in), {}};
    if (dati.size() < 12 || std::memcmp(dati.data(), "RIFF", 4) != 0 || std::memcmp(dati.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    Suono s;
    bool formatoBuono = false;
    for (std::size_t pos = 12; pos + 8 <= dati.size();) {
        const char *blocco = dati.data() + pos;
        const std::size_t lunghezza = leggi32(blocco + 4);
        if (pos + 8 + lunghezza > dati.size())
            break;
        if (std::memcmp(blocco, "fmt ", 4) == 0 && lunghezza >= 16) {
            const std::uint16_t formato = leggi16(blocco + 8), canali = leggi16(blocco + 10);
            const std::uint16_t bit = leggi16(blocco + 22);
            s.frequenza = int(leggi32(blocco + 12));
            // WAVE_FORMAT_EXTENSIBLE carries the real format in its sub-format GUID.
            const std::uint16_t vero = formato == 0xFFFE && lunghezza >= 26 ? leggi16(blocco + 32) : formato;
            formatoBuono = vero == 3 && canali == 1 && bit == 32;
        } else if (std::memcmp(blocco, "data", 4) == 0 && formatoBuono) {
            s.campioni.resize(lunghezza / 4);
            for (std::size_t i = 0; i < s.campioni.size(); ++i) {
                float f;
                std::memcpy(&f, blocco + 8 + 4 * i, 4);
                s.campioni[i] = f;
            }
            return s;
        }
        pos += 8 + lunghezza + (lunghezza & 1);
    }
    return std::nullopt;
}

void scrivi16(std::string &out, std::uint16_t v)
{
    out += char(v & 0xFF);
    out += char(v >> 8);
}

void scrivi32(std::string &out, std::uint32_t v)
{
    scrivi16(out, std::uint16_t(v & 0xFFFF));
    scrivi16(out, std::uint16_t(v >> 16));
}

bool scriviWav(const char *percorso, const Suono &s)
{
    const auto byteDati = std::uint32_t(s.campioni.size() * 2);
    std::string out = "RIFF";
    scrivi32(out, 36 + byteDati);
    out += "WAVEfmt ";
    scrivi32(out, 16);
    scrivi16(out, 1); // PCM
    scrivi16(out, 1); // mono
    scrivi32(out, std::uint32_t(s.frequenza));
    scrivi32(out, std::uint32_t(s.frequenza * 2));
    scrivi16(out, 2);
    scrivi16(out, 16);
    out += "data";
    scrivi32(out, byteDati);
    for (const double x : s.campioni)
        scrivi16(out, std::uint16_t(std::int16_t(std::lround(std::clamp(x, -1.0, 1.0) * 32767))));
    std::ofstream file(percorso, std::ios::binary);
    file.write(out.data(), std::streamsize(out.size()));
    return bool(file);
}

double picco(const std::vector<double> &x)
{
    double p = 0;
    for (const double v : x)
        p = std::max(p, std::abs(v));
    return p;
}

// Keeps from a little before the first sound to the end of the last one. Sound is a 5 ms
// stretch loud enough: the breath before a stop consonant's burst is not.
void taglia(Suono &s)
{
    const double soglia = SogliaSilenzio * picco(s.campioni);
    const std::size_t finestra = std::max(1, s.frequenza / 200);
    const auto forte = [&](std::size_t inizio) {
        const std::size_t fine = std::min(s.campioni.size(), inizio + finestra);
        double somma = 0;
        for (std::size_t i = inizio; i < fine; ++i)
            somma += s.campioni[i] * s.campioni[i];
        return std::sqrt(somma / double(finestra)) >= soglia;
    };
    std::size_t primo = 0;
    while (primo < s.campioni.size() && !forte(primo))
        primo += finestra / 2;
    std::size_t ultimo = s.campioni.size();
    while (ultimo > primo && !forte(ultimo > finestra ? ultimo - finestra : 0))
        ultimo = ultimo > finestra / 2 ? ultimo - finestra / 2 : 0;
    if (primo >= ultimo)
        return;
    primo -= std::min<std::size_t>(std::size_t(s.frequenza / 500), primo); // 2 ms
    s.campioni = std::vector<double>(s.campioni.begin() + std::ptrdiff_t(primo),
                                     s.campioni.begin() + std::ptrdiff_t(ultimo));
}

// RMS of the loudest 50 ms: vowels carry the loudness a listener hears.
double volumeBreve(const Suono &s)
{
    const std::size_t finestra = std::size_t(s.frequenza * FinestraSecondi);
    const std::size_t passo = std::max<std::size_t>(1, finestra / 5);
    double massimo = 0;
    for (std::size_t inizio = 0; inizio < s.campioni.size(); inizio += passo) {
        const std::size_t fine = std::min(s.campioni.size(), inizio + finestra);
        double somma = 0;
        for (std::size_t i = inizio; i < fine; ++i)
            somma += s.campioni[i] * s.campioni[i];
        massimo = std::max(massimo, std::sqrt(somma / double(finestra)));
        if (fine == s.campioni.size())
            break;
    }
    return massimo;
}

// Look-ahead limiter: a gain curve that never lets a sample past the ceiling and moves smoothly.
void limita(Suono &s)
{
    const std::size_t n = s.campioni.size();
    std::vector<double> guadagno(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double a = std::abs(s.campioni[i]);
        guadagno[i] = a > Tetto ? Tetto / a : 1.0;
    }
    const std::size_t anticipo = std::size_t(s.frequenza * 0.002);
    std::vector<double> minimo(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t da = i > anticipo ? i - anticipo : 0, a = std::min(n, i + anticipo + 1);
        minimo[i] = *std::min_element(guadagno.begin() + std::ptrdiff_t(da), guadagno.begin() + std::ptrdiff_t(a));
    }
    const double rilascio = 1.0 - std::exp(-1.0 / (s.frequenza * 0.04));
    const double attacco = 1.0 - std::exp(-1.0 / (s.frequenza * 0.003));
    for (std::size_t i = 1; i < n; ++i)
        minimo[i] = std::min(minimo[i], minimo[i - 1] + (1.0 - minimo[i - 1]) * rilascio);
    for (std::size_t i = n - 1; i-- > 0;)
        minimo[i] = std::min(minimo[i], minimo[i + 1] + (1.0 - minimo[i + 1]) * attacco);
    for (std::size_t i = 0; i < n; ++i)
        s.campioni[i] *= minimo[i];
}

void sfuma(Suono &s)
{
    const std::size_t entrata = std::min(s.campioni.size(), std::size_t(s.frequenza * 0.002));
    const std::size_t uscita = std::min(s.campioni.size(), std::size_t(s.frequenza * 0.008));
    for (std::size_t i = 0; i < entrata; ++i)
        s.campioni[i] *= double(i) / double(entrata);
    for (std::size_t i = 0; i < uscita; ++i)
        s.campioni[s.campioni.size() - 1 - i] *= double(i) / double(uscita);
}

} // namespace

int main(int argc, char *argv[])
{
    // livella IN.wav OUT.wav [target dBFS of the loudest 50 ms]; without a target only the peak is set.
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: livella in.wav out.wav [loudness-dBFS]\n");
        return 2;
    }
    auto suono = leggiWav(argv[1]);
    if (!suono || suono->campioni.empty() || picco(suono->campioni) == 0) {
        std::fprintf(stderr, "livella: %s is not a mono 32-bit float WAV with sound in it\n", argv[1]);
        return 1;
    }
    taglia(*suono);
    const Suono originale = *suono;
    const auto amplifica = [&](double guadagno) {
        *suono = originale;
        for (double &x : suono->campioni)
            x *= guadagno;
        limita(*suono);
    };
    double guadagno = Tetto / picco(originale.campioni);
    amplifica(guadagno);
    if (argc == 4) {
        // The limiter takes back part of the gain, so aim again until the loudness is reached.
        const double obiettivo = std::pow(10.0, std::atof(argv[3]) / 20.0);
        for (int prova = 0; prova < 12 && volumeBreve(*suono) < obiettivo * 0.97; ++prova) {
            guadagno *= obiettivo / volumeBreve(*suono);
            amplifica(guadagno);
        }
    }
    sfuma(*suono);
    // A sound that needed no limiting still reaches the ceiling.
    const double finale = Tetto / picco(suono->campioni);
    for (double &x : suono->campioni)
        x *= finale;
    if (!scriviWav(argv[2], *suono)) {
        std::fprintf(stderr, "livella: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("%.1f\n", 20 * std::log10(volumeBreve(*suono)));
    return 0;
}
