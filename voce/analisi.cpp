// SPDX-License-Identifier: GPL-3.0-or-later
#include "analisi.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>

namespace analisi {

namespace {

// Reads a little-endian 32-bit value; each byte goes through uint8_t first, so a negative char
// cannot sign-extend into the higher bits.
std::uint32_t leggi32(const char *p)
{
    return std::uint32_t(std::uint8_t(p[0])) | std::uint32_t(std::uint8_t(p[1])) << 8
           | std::uint32_t(std::uint8_t(p[2])) << 16 | std::uint32_t(std::uint8_t(p[3])) << 24;
}

std::uint16_t leggi16(const char *p)
{
    // Same little-endian assembly for 16 bits; callers cast the result to int16_t where it is a
    // signed sample.
    return std::uint16_t(std::uint8_t(p[0]) | std::uint8_t(p[1]) << 8);
}

void scrivi16(std::string &out, std::uint16_t v)
{
    // Low byte first, as every RIFF field is little-endian.
    out += char(v & 0xFF);
    out += char(v >> 8);
}

void scrivi32(std::string &out, std::uint32_t v)
{
    // Low half, then high half, so the four bytes land in little-endian order.
    scrivi16(out, std::uint16_t(v & 0xFFFF));
    scrivi16(out, std::uint16_t(v >> 16));
}

// One second-order section, direct form I.
struct Biquadro
{
    double b0, b1, b2, a1, a2;

    // Each call starts from a zero state: x1 and x2 hold the last two inputs, y1 and y2 the last
    // two outputs. The same section can therefore be reused on another signal, and the output is
    // as long as the input.
    std::vector<double> filtra(const std::vector<double> &x) const
    {
        std::vector<double> y(x.size());
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (std::size_t i = 0; i < x.size(); ++i) {
            // The difference equation with a0 already divided into every coefficient; the feedback
            // terms a1 and a2 are subtracted.
            y[i] = b0 * x[i] + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = x[i];
            y2 = y1;
            y1 = y[i];
        }
        return y;
    }
};

Biquadro passaBasso(double taglio, double q, int frequenza)
{
    // w is the cutoff as an angle per sample, and alfa sets the resonance from q. For example, 400
    // Hz at 22050 Hz gives w ≈ 0.114.
    const double w = 2 * std::numbers::pi * taglio / frequenza, alfa = std::sin(w) / (2 * q);
    const double a0 = 1 + alfa, c = std::cos(w);
    // All five coefficients are divided by a0. b0 equals b2 and b1 is twice that, so the gain at 0
    // Hz works out to exactly 1.
    return {(1 - c) / 2 / a0, (1 - c) / a0, (1 - c) / 2 / a0, -2 * c / a0, (1 - alfa) / a0};
}

// The two stages of BS.1770's K filter, designed for any sampling rate.
std::vector<double> pesaK(const Suono &s)
{
    const double fs = s.frequenza;
    // k pre-warps each stage's f0 for the given rate, so the response is designed anew for
    // whatever frequenza the sound has.
    double f0 = 1681.974450955533, q = 0.7071752369554196;
    double k = std::tan(std::numbers::pi * f0 / fs);
    // vh is the shelf's high-frequency gain, turned from its dB value into a linear ratio; vb is
    // derived from it as a power.
    const double vh = std::pow(10.0, 3.999843853973347 / 20), vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1 + k / q + k * k;
    const Biquadro mensola{(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                           2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
    f0 = 38.13547087602444;
    q = 0.5003270373238773;
    k = std::tan(std::numbers::pi * f0 / fs);
    a0 = 1 + k / q + k * k;
    const Biquadro passaAlto{1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
    // The shelf runs first, then the high-pass, each from a zero state.
    return passaAlto.filtra(mensola.filtra(s.campioni));
}

double picco(const std::vector<double> &x)
{
    // The largest absolute sample; 0 for an empty or all-zero signal.
    double p = 0;
    for (const double v : x)
        p = std::max(p, std::abs(v));
    return p;
}

double rms(const std::vector<double> &x, std::size_t inizio, std::size_t n)
{
    double somma = 0;
    // Sums squares over [inizio, inizio + n); the caller must keep that range inside x.
    for (std::size_t i = inizio; i < inizio + n; ++i)
        somma += x[i] * x[i];
    return std::sqrt(somma / double(n));
}

// Takes a copy and sorts it, then interpolates linearly between neighbouring ranks. For example,
// {1,2,3,4} at p 0.9 gives posizione 2.7, sotto 2, sopra 3, and a result of 3 + 1·0.7 = 3.7.
double percentile(std::vector<double> valori, double p)
{
    std::sort(valori.begin(), valori.end());
    const double posizione = p * double(valori.size() - 1);
    const auto sotto = std::size_t(posizione);
    // sopra is clamped to the last index, so p = 1 lands exactly on the largest value.
    const std::size_t sopra = std::min(sotto + 1, valori.size() - 1);
    return valori[sotto] + (valori[sopra] - valori[sotto]) * (posizione - double(sotto));
}

// Lower-case ASCII letters and digits; an accented vowel (UTF-8 or Latin-1) becomes plain.
std::string lettere(std::string_view testo)
{
    std::string out;
    for (std::size_t i = 0; i < testo.size(); ++i) {
        auto c = static_cast<unsigned char>(testo[i]);
        // A 0xC3 lead byte is joined with its continuation byte: adding 0x40 turns 0xA0 into 0xE0,
        // the Latin-1 code of the same letter. Both encodings then share the tables below.
        if (c == 0xC3 && i + 1 < testo.size()) {
            c = static_cast<unsigned char>(testo[++i]) + 0x40; // UTF-8 à..ú to Latin-1
        }
        // Codes from 0xE0 index the first table and codes from 0xC0 the second; each position
        // gives the replacement character.
        if (c >= 0xE0) {
            static constexpr std::string_view Base = "aaaaaaaceeeeiiiidnooooo ouuuuyty";
            out += Base[c - 0xE0];
        } else if (c >= 0xC0 && c < 0xE0) {
            static constexpr std::string_view Base = "aaaaaaaceeeeiiiidnooooo ouuuuyts";
            out += Base[c - 0xC0];
        } else if (std::isalnum(c)) {
            out += char(std::tolower(c));
        } else {
            out += ' ';
        }
    }
    return out;
}

bool vocale(char c)
{
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}

} // namespace

std::optional<Suono> leggiWav(const std::string &percorso)
{
    // The whole file is read into memory; a missing or unreadable file leaves it empty, and the
    // size check then returns nullopt.
    std::ifstream in(percorso, std::ios::binary);
    const std::vector<char> dati{std::istreambuf_iterator<char>(in), {}};
    if (dati.size() < 12 || std::memcmp(dati.data(), "RIFF", 4) != 0 || std::memcmp(dati.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    Suono s;
    int bit = 0;
    bool virgola = false, mono = false;
    for (std::size_t pos = 12; pos + 8 <= dati.size();) {
        const char *blocco = dati.data() + pos;
        const std::size_t lunghezza = leggi32(blocco + 4);
        // A chunk claiming more bytes than remain ends the walk, and the result is nullopt.
        if (pos + 8 + lunghezza > dati.size())
            break;
        if (std::memcmp(blocco, "fmt ", 4) == 0 && lunghezza >= 16) {
            const std::uint16_t formato = leggi16(blocco + 8);
            // WAVE_FORMAT_EXTENSIBLE carries the real format in its sub-format GUID.
            const std::uint16_t vero = formato == 0xFFFE && lunghezza >= 26 ? leggi16(blocco + 32) : formato;
            mono = leggi16(blocco + 10) == 1;
            s.frequenza = int(leggi32(blocco + 12));
            bit = leggi16(blocco + 22);
            virgola = vero == 3;
            // Only 32-bit float (format 3) and 16-bit PCM (format 1) pass; any other fmt chunk
            // returns at once.
            if (!(vero == 3 && bit == 32) && !(vero == 1 && bit == 16))
                return std::nullopt;
        } else if (std::memcmp(blocco, "data", 4) == 0) {
            // A data chunk met before a mono fmt chunk stops reading here, because mono is still
            // false.
            if (!mono || s.frequenza <= 0)
                return std::nullopt;
            const std::size_t passo = std::size_t(bit / 8);
            // Trailing bytes that do not fill a whole sample are dropped by the integer division.
            s.campioni.resize(lunghezza / passo);
            for (std::size_t i = 0; i < s.campioni.size(); ++i) {
                const char *p = blocco + 8 + passo * i;
                if (virgola) {
                    float f;
                    std::memcpy(&f, p, 4);
                    s.campioni[i] = f;
                } else {
                    // Dividing by 32768 maps -32768 to exactly -1.
                    s.campioni[i] = std::int16_t(leggi16(p)) / 32768.0;
                }
            }
            return s;
        }
        // Chunks are padded to an even length, so an odd length skips one extra byte.
        pos += 8 + lunghezza + (lunghezza & 1);
    }
    return std::nullopt;
}

std::string wav16(const Suono &s)
{
    const auto byteDati = std::uint32_t(s.campioni.size() * 2);
    std::string out = "RIFF";
    // The RIFF size counts everything after its own eight bytes: 36 bytes of header fields plus
    // the sample data.
    scrivi32(out, 36 + byteDati);
    out += "WAVEfmt ";
    scrivi32(out, 16);
    scrivi16(out, 1); // PCM
    scrivi16(out, 1); // mono
    scrivi32(out, std::uint32_t(s.frequenza));
    // The byte rate for 16-bit mono is two bytes per sample; the block align written next is
    // likewise 2.
    scrivi32(out, std::uint32_t(s.frequenza * 2));
    scrivi16(out, 2);
    scrivi16(out, 16);
    out += "data";
    scrivi32(out, byteDati);
    for (const double x : s.campioni)
        scrivi16(out, std::uint16_t(std::int16_t(std::lround(std::clamp(x, -1.0, 1.0) * 32767))));
    return out;
}

bool scriviWav16(const std::string &percorso, const Suono &s)
{
    const std::string out = wav16(s);
    std::ofstream file(percorso, std::ios::binary);
    file.write(out.data(), std::streamsize(out.size()));
    // Opening and writing both leave their failure in the stream state, so this one test covers
    // either.
    return bool(file);
}

int sillabe(std::string_view testo)
{
    static constexpr std::string_view Numeri[] = {"zero", "uno", "due", "tre", "quattro",
                                                  "cinque", "sei", "sette", "otto", "nove"};
    std::string parole;
    // Each digit becomes its number word with spaces around it, so "12" reads as " uno  due " and
    // counts four nuclei.
    for (const char c : lettere(testo)) {
        if (c >= '0' && c <= '9')
            (parole += ' ') += std::string(Numeri[c - '0']) + ' ';
        else
            parole += c;
    }
    int nuclei = 0;
    for (std::size_t i = 0; i < parole.size(); ++i) {
        const char c = parole[i];
        if (!vocale(c))
            continue;
        const char prima = i > 0 ? parole[i - 1] : ' ';
        const bool primaDiVocale = i + 1 < parole.size() && vocale(parole[i + 1]);
        // A vowel is only a sign when another vowel follows it. For example, "ciao" skips its i
        // and counts a and o, giving 2; "quattro" skips the u, also giving 2.
        const bool segno = primaDiVocale
                           && ((c == 'i' && (prima == 'c' || prima == 'g' || (prima == 'l' && i > 1 && parole[i - 2] == 'g')))
                               || (c == 'u' && (prima == 'q' || prima == 'g')));
        if (!segno)
            ++nuclei;
    }
    return nuclei;
}

bool iniziaConOcclusiva(std::string_view testo)
{
    const std::string l = lettere(testo);
    // Leading spaces, where punctuation went, are skipped; an empty text gives false.
    const auto primo = l.find_first_not_of(' ');
    return primo != std::string::npos && std::string_view("ptcq").find(l[primo]) != std::string_view::npos;
}

Tratto attivo(const Suono &s)
{
    // The threshold is 39 dB under the peak, about 0.0112 of it. Excluding exact zeros lets an
    // all-silent sound, whose threshold is 0, give an empty Tratto.
    const double soglia = picco(s.campioni) * std::pow(10.0, -39.0 / 20);
    const auto forte = [&](double x) { return std::abs(x) >= soglia && x != 0; };
    const auto primo = std::find_if(s.campioni.begin(), s.campioni.end(), forte);
    if (primo == s.campioni.end())
        return {};
    const auto ultimo = std::find_if(s.campioni.rbegin(), s.campioni.rend(), forte);
    // fine is one past the last loud sample. In 10 samples whose last loud one is index 7, ultimo
    // is rbegin + 2, so 10 - 2 = 8.
    return {std::size_t(primo - s.campioni.begin()), std::size_t(s.campioni.rend() - ultimo)};
}

double msPerSillaba(const Suono &s, int sillabe)
{
    const Tratto t = attivo(s);
    return sillabe > 0 ? 1000 * s.secondi(t.fine - t.inizio) / sillabe : 0;
}

double movimentoTonale(const Suono &s)
{
    const Tratto t = attivo(s);
    // At 22050 Hz, frames are 882 samples with a step of 220, and lags run from 44 to 315 samples,
    // that is 500 Hz down to 70 Hz.
    const auto quadro = std::size_t(0.040 * s.frequenza), passo = std::size_t(0.010 * s.frequenza);
    const auto ritardoMin = std::size_t(s.frequenza / 500), ritardoMax = std::size_t(s.frequenza / 70);
    std::vector<double> f0;
    std::vector<double> x(quadro);
    for (std::size_t inizio = t.inizio; inizio + quadro <= t.fine; inizio += passo) {
        // Removing the frame's mean keeps a DC level from inflating every lag's correlation.
        double media = 0;
        for (std::size_t i = 0; i < quadro; ++i)
            media += s.campioni[inizio + i];
        media /= double(quadro);
        double energia = 0;
        for (std::size_t i = 0; i < quadro; ++i) {
            x[i] = s.campioni[inizio + i] - media;
            energia += x[i] * x[i];
        }
        if (energia <= 0)
            continue;
        double migliore = 0;
        std::size_t ritardo = 0;
        // The lag with the largest raw product sum wins; only a positive sum can replace the
        // starting 0.
        for (std::size_t r = ritardoMin; r <= ritardoMax && r < quadro; ++r) {
            double somma = 0;
            for (std::size_t i = 0; i + r < quadro; ++i)
                somma += x[i] * x[i + r];
            if (somma > migliore) {
                migliore = somma;
                ritardo = r;
            }
        }
        // A frame counts as voiced when its best lag correlates at least half as much as the
        // frame's own energy.
        if (ritardo > 0 && migliore / energia >= 0.5)
            f0.push_back(double(s.frequenza) / double(ritardo));
    }
    if (f0.size() < 2)
        return 0;
    // For example, a 90th percentile of 220 Hz over a 10th of 110 Hz gives 12 semitones.
    return 12 * std::log2(percentile(f0, 0.9) / percentile(f0, 0.1));
}

double Finestre::massimo() const
{
    // 0 when there are no windows, as for a sound shorter than 5 ms.
    return tutto.empty() ? 0 : *std::max_element(tutto.begin(), tutto.end());
}

Finestre finestre(const Suono &s)
{
    Finestre f;
    f.lunghezza = std::size_t(0.005 * s.frequenza);
    // At least 1, so the window loop always advances even at very low rates.
    f.passo = std::max<std::size_t>(1, std::size_t(0.001 * s.frequenza));
    // Two cascaded low-pass sections at 400 Hz give the band that fills the sotto series.
    const Biquadro primo = passaBasso(400, 0.5411961, s.frequenza), secondo = passaBasso(400, 1.3065630, s.frequenza);
    const std::vector<double> basso = secondo.filtra(primo.filtra(s.campioni));
    // Only windows lying wholly inside the sound are kept; tutto and sotto share each index.
    for (std::size_t inizio = 0; inizio + f.lunghezza <= s.campioni.size(); inizio += f.passo) {
        f.tutto.push_back(rms(s.campioni, inizio, f.lunghezza));
        f.sotto.push_back(rms(basso, inizio, f.lunghezza));
    }
    return f;
}

double mormorio(const Suono &s)
{
    const Finestre f = finestre(s);
    const double massimo = f.massimo();
    if (massimo <= 0)
        return 0;
    // A burst is broadband: a loud window mostly below 400 Hz is the murmur itself.
    std::size_t scoppio = 0;
    // Skips windows that are quiet (under a tenth of the loudest) or mostly low. scoppio stops at
    // the first loud broadband window, or at the end if there is none.
    while (scoppio < f.tutto.size() && (f.tutto[scoppio] < massimo * 0.1 || f.bassa(scoppio)))
        ++scoppio;
    std::size_t sonore = 0;
    for (std::size_t i = 0; i < scoppio; ++i) {
        // Counts windows before the burst that are at least a hundredth of the loudest (-40 dB)
        // and mostly below 400 Hz.
        if (f.tutto[i] >= massimo * 0.01 && f.bassa(i))
            ++sonore;
    }
    // Each counted window stands for one step of passo samples. For example, 12 windows at 22050
    // Hz are 264 samples, about 12 ms.
    return 1000 * s.secondi(sonore * f.passo);
}

double sonorita(const Suono &s)
{
    const Tratto t = attivo(s);
    // An empty or silent sound reports -70.
    if (t.fine <= t.inizio)
        return -70;
    // The whole sound is filtered, so samples before the active part feed the filter state; only
    // active samples are summed.
    const std::vector<double> k = pesaK(s);
    double somma = 0;
    for (std::size_t i = t.inizio; i < t.fine; ++i)
        somma += k[i] * k[i];
    // One channel and no gating; the mean square is floored at 1e-12, so the lowest possible
    // result is about -120.7.
    return -0.691 + 10 * std::log10(std::max(somma / double(t.fine - t.inizio), 1e-12));
}

double offset(const Suono &s)
{
    double somma = 0;
    for (const double x : s.campioni)
        somma += x;
    // An empty sound gives 0 rather than dividing by zero.
    return s.campioni.empty() ? 0 : somma / double(s.campioni.size());
}

double piccoDb(const Suono &s)
{
    // The floor of 1e-9 reports silence as -180 dBFS instead of minus infinity.
    return 20 * std::log10(std::max(picco(s.campioni), 1e-9));
}

double attacco(const Suono &s)
{
    const double soglia = std::pow(10.0, -40.0 / 20);
    const auto primo = std::find_if(s.campioni.begin(), s.campioni.end(), [&](double x) { return std::abs(x) >= soglia; });
    // If no sample reaches 0.01, primo is end and the whole length is returned.
    return s.secondi(std::size_t(primo - s.campioni.begin()));
}

double mediana(std::vector<double> valori)
{
    // percentile needs at least one value, hence the guard for an empty vector.
    return valori.empty() ? 0 : percentile(std::move(valori), 0.5);
}

Scheda misura(const Suono &s, std::string_view testo)
{
    Scheda m;
    m.sillabe = sillabe(testo);
    m.msPerSillaba = msPerSillaba(s, m.sillabe);
    m.movimento = movimentoTonale(s);
    m.sonorita = sonorita(s);
    m.offset = offset(s);
    m.picco = piccoDb(s);
    m.attacco = attacco(s);
    // For texts that do not start with a stop, mormorio stays nullopt.
    if (iniziaConOcclusiva(testo))
        m.mormorio = mormorio(s);
    return m;
}

std::vector<std::pair<std::string, std::string>> leggiTabella(const std::string &percorso)
{
    std::vector<std::pair<std::string, std::string>> righe;
    std::ifstream in(percorso);
    // A missing file simply yields no rows.
    for (std::string riga; std::getline(in, riga);) {
        const auto tab = riga.find('\t');
        // Lines without a tab are skipped; everything after the first tab, further tabs included,
        // becomes the text.
        if (riga.empty() || riga.front() == '#' || tab == std::string::npos)
            continue;
        righe.emplace_back(riga.substr(0, tab), riga.substr(tab + 1));
    }
    return righe;
}

} // namespace analisi
