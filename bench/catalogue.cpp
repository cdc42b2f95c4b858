/*
 * Generates deterministic benchmark cards and writes them as a catalogue's card file. makeCard
 * seeds a fresh Random from the seed and the card number, then draws every field in a fixed order
 * from the tables. makeCatalogue encodes each card, decodes it back to build its list line and
 * keep the middle card, and writes the records in 4 MiB chunks. Finally it sorts the lines.
 */
#include "bench/catalogue.h"

#include "platform/text.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace calvetra::bench {
namespace {

// splitmix64: small, fast and the same on every compiler, unlike the
// standard library's distributions.
class Random {
public:
    explicit Random(quint64 state)
        : m_state(state)
    {
    }
    // Each call advances the state by a fixed step and mixes it, so the sequence depends only on
    // the starting state.
    quint64 next()
    {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Reduces modulo n, giving 0 to n − 1; n must be at least 1.
    int below(int n) { return int(next() % quint64(n)); }
    // True for 70 of the 100 possible values when percent is 70.
    bool chance(int percent) { return below(100) < percent; }
    // The array's size is deduced from its type, so every table can be passed without a separate
    // count.
    template <std::size_t N> QString pick(const char *const (&items)[N]) { return QString::fromUtf8(items[below(N)]); }

private:
    quint64 m_state;
};

struct Country {
    const char *name;
    const char *code;
    const char *mint;
};

const Country kCountries[] = {
    {"Italia", "IT", "Istituto Poligrafico e Zecca dello Stato (Roma)"},
    {"San Marino", "SM", "Istituto Poligrafico e Zecca dello Stato (Roma)"},
    {"Città del Vaticano", "VA", "Istituto Poligrafico e Zecca dello Stato (Roma)"},
    {"Francia", "FR", "Monnaie de Paris (Pessac)"},
    {"Germania", "DE", "Staatliche Münze Berlin (A)"},
    {"Spagna", "ES", "Real Casa de la Moneda (Madrid)"},
    {"Portogallo", "PT", "Imprensa Nacional-Casa da Moeda (Lisbona)"},
    {"Grecia", "GR", "Zecca di Stato (Atene)"},
    {"Austria", "AT", "Münze Österreich (Vienna)"},
    {"Belgio", "BE", "Monnaie Royale de Belgique (Bruxelles)"},
    {"Paesi Bassi", "NL", "Koninklijke Nederlandse Munt (Utrecht)"},
    {"Lussemburgo", "LU", "Koninklijke Nederlandse Munt (Utrecht)"},
    {"Finlandia", "FI", "Suomen Rahapaja (Vantaa)"},
    {"Irlanda", "IE", "Central Bank of Ireland (Sandyford)"},
    {"Principato di Monaco", "MC", "Monnaie de Paris (Pessac)"},
    {"Slovenia", "SI", "Suomen Rahapaja (Vantaa)"},
    {"Malta", "MT", "Monnaie de Paris (Pessac)"},
    {"Croazia", "HR", "Hrvatski novčarski zavod (Zagabria)"},
};

const char *const kThemes[] = {
    "60° anniversario dei Trattati di Roma",
    "Bicentenario della nascita di Camillo Benso conte di Cavour",
    "XX Giochi Olimpici Invernali di Torino",
    "Centenario della morte di Giovanni Pascoli",
    "750° anniversario della nascita di Dante Alighieri",
    "Decennale dell'Unione economica e monetaria",
    "150° anniversario dell'Unità d'Italia",
    "Bicentenario della fondazione dell'Arma dei Carabinieri",
    "Anno europeo della creatività e dell'innovazione",
    "Programma alimentare mondiale delle Nazioni Unite",
    "Sede vacante: Camera apostolica",
    "Pontificato di Papa Francesco, anno di conio",
    "500° anniversario della morte di Raffaello Sanzio",
    "Città d'arte: Basilica di San Marco a Venezia",
    "Le avventure di Pinocchio di Carlo Collodi",
    "Tutela della biodiversità: l'ape e il fiore di cappero",
};

const char *const kDepictions[] = {
    "Uomo vitruviano di Leonardo da Vinci",
    "Castel del Monte in Puglia",
    "Mole Antonelliana di Torino",
    "Le Tre Torri del Monte Titano",
    "Stemma di Sua Santità",
    "Ritratto di Dante Alighieri di Raffaello",
    "Nascita di Venere di Sandro Botticelli",
    "Anfiteatro Flavio (Colosseo)",
    "Statua equestre di Marco Aurelio",
    "Albero della vita e motto «Liberté, égalité, fraternité»",
    "Porta di Brandeburgo",
    "Cattedrale di Santiago de Compostela",
};

const char *const kDesigners[] = {
    "Laura Cretara", "Maria Angela Cassol", "Luciana De Simoni", "Ettore Lorenzo Frapiccini",
    "Uliana Pernazza", "Claudia Momoni", "Maria Carmela Colaneri", "Daniela Longo", "Silvia Petrassi",
    "Roberto Mauri",
};

const char *const kOwners[] = {
    "Niccolò Ferrè", "Ilaria Brambilla", "Pietro Galbiati", "Gioele Lucà", "Francesca Dell'Olio",
    "Famiglia Santoriello", "Annalisa Perù", "Michele D'Angelo", "Rosalìa Caruso",
};

const char *const kPlaces[] = {
    "Album blu", "Raccoglitore Leuchtturm", "Cassetta di sicurezza in banca", "Vassoio in velluto",
    "Capsula nel cofanetto di legno",
};

const char *const kColours[] = {
    "Bimetallica: argento e oro", "Oro nordico", "Rame", "Colorata a tampografia", "Argento brunito",
};

const char *const kObverses[] = {
    "Ritratto di profilo e dicitura REPUBBLICA ITALIANA, dodici stelle",
    "Stemma dello Stato con le dodici stelle dell'Unione e l'anno di conio",
    "Effigie del Sovrano, iniziali dell'incisore e segno di zecca",
    "Raffigurazione del tema commemorativo e nome del Paese emittente",
};

const char *const kReverses[] = {
    "Valore nominale e carta d'Europa (nuovo disegno dal 2007)",
    "Valore nominale e mappa dell'Europa a quindici Stati",
    "Valore nominale, linee parallele e le dodici stelle",
};

const char *const kNotes[] = {
    "Acquistata al convegno numismatico di Verona, già periziata.",
    "Proveniente da rotolino di banca; qualità più che buona.",
    "Da verificare l'autenticità: patina più scura del consueto.",
    "Scambiata con un collezionista di Trieste nel 2019 (doppione ceduto).",
    "Confezione originale in blister con certificato della Zecca.",
    "Leggero graffio sul dritto, visibile solo con la lente.",
};

// The combo edits' own lists, as the card editor offers them.
const char *const kTypes[] = {"Moneta circolante", "Moneta commemorativa", "Moneta da collezione"};
const char *const kMaterials[] = {"Nichelio", "Rame", "Argento", "Oro", "Bronzo", "Nichelio e ottone"};
const char *const kEdges[] = {"Zigrinato", "Liscio", "Godronatura continua", "Iscrizione in rilievo",
                              "Liscio con scanalatura", "Smerli fini", "Liscio a fiore spagnolo"};
const char *const kRarities[] = {"Moneta comune (C)", "Moneta non comune (NC)", "Moneta rara (R)",
                                 "Moneta molto rara (R2)", "Moneta rarissima (R3)"};
const char *const kStates[] = {"Bello (B)", "Molto Bello (MB)", "Bellissimo (BB)", "Splendido (SPL)",
                               "Fior di Conio (FDC)", "Fondo Specchio (FS)"};

QString decimal(int hundredths)
{
    // Formats hundredths with a decimal comma and two decimals: 1234 becomes "12,34", 5 becomes
    // "0,05".
    return QStringLiteral("%1,%2").arg(hundredths / 100).arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

QString thousands(int n)
{
    QString digits = QString::number(n);
    // Inserts a dot every three digits from the right. For 1234567, a dot goes in at 4
    // ("1234.567"), then at 1 ("1.234.567"). 100000 becomes "100.000".
    for (int i = int(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(i, u'.');
    return digits;
}

QString column(const QString &value, int width)
{
    // Truncates to the width, then pads with spaces to exactly that width, so the columns line up.
    // "IT" at width 18 becomes "IT" plus 16 spaces.
    return trimControls(value).left(width).leftJustified(width, u' ');
}

}

TSchedaMoneta makeCard(quint64 seed, int number)
{
    // Each card gets its own generator from the seed and its number, so card n never depends on
    // the cards before it. Every field below is drawn in a fixed order. Adding, removing or
    // reordering a draw changes every later field of every card.
    Random r(seed ^ (quint64(number) * 0xD1B54A32D192ED03ULL));
    const Country &country = kCountries[r.below(int(std::size(kCountries)))];
    // Years run from 1999 to 2025.
    const int year = 1999 + r.below(27);

    TSchedaMoneta c;
    c.Descrizione = QStringLiteral("Moneta da 2 euro – ") + r.pick(kThemes);
    // The code is country, year and the card number padded to six digits, e.g. "IT-2004-000042".
    c.Codice = QStringLiteral("%1-%2-%3").arg(QLatin1String(country.code)).arg(year).arg(number, 6, 10, QLatin1Char('0'));
    c.Nazione = QString::fromUtf8(country.name);
    c.Anno = QString::number(year);
    c.Zecca = QString::fromUtf8(country.mint);
    // 70% of cards have an open period; the rest end 1 to 6 years after the start.
    c.Periodo = r.chance(70) ? QStringLiteral("dal %1").arg(year)
                             : QStringLiteral("dal %1 al %2").arg(year).arg(year + 1 + r.below(6));
    // 80% have a mintage of 100.000 to 15.000.000 in steps of 100.000. The rest have a reduced
    // mintage of 1.000 to 30.000.
    c.Tiratura = r.chance(80) ? thousands(100000 * (1 + r.below(150)))
                              : QStringLiteral("ridotta: %1 esemplari").arg(thousands(1000 * (1 + r.below(30))));
    c.Tipologia = r.pick(kTypes);
    c.Materiale = r.pick(kMaterials);
    // 250 to 25249 hundredths: from "€ 2,50" to "€ 252,49".
    c.Quotazione = QStringLiteral("€ ") + decimal(250 + r.below(25000));
    c.Raffigurazione = r.pick(kDepictions);
    c.Disegnatore = r.pick(kDesigners);
    c.Catalogo = QStringLiteral("Unificato %1 n. %2").arg(2020 + r.below(6)).arg(1 + r.below(2400));
    c.Luogo = r.pick(kPlaces) + QStringLiteral(", pagina %1, tasca %2").arg(1 + r.below(80)).arg(1 + r.below(12));
    c.Colori = r.pick(kColours);
    c.Contorno = r.pick(kEdges);
    c.Possessore = r.pick(kOwners);
    c.Dritto = r.pick(kObverses);
    c.Verso = r.pick(kReverses);
    c.Rarita = r.pick(kRarities);
    c.Condizioni = r.pick(kStates);
    // Weight 7,50 to 8,69 g, diameter 24,00 to 25,99 mm, thickness 1,90 to 2,39 mm.
    c.Peso = decimal(750 + r.below(120)) + QStringLiteral(" g");
    c.Diametro = decimal(2400 + r.below(200)) + QStringLiteral(" mm");
    c.Spessore = decimal(190 + r.below(50)) + QStringLiteral(" mm");
    c.Note = r.chance(60) ? r.pick(kNotes) : QString();
    c.Mancolista = r.chance(15) ? wantListYes() : wantListNo();
    // About 5% of cards name an attached certificate file built from their code.
    if (r.chance(5)) {
        c.File01 = QStringLiteral("Certificato_%1.pdf").arg(c.Codice);
        c.Desc01 = QStringLiteral("Certificato di autenticità");
    }
    return c;
}

QString listLine(const TSchedaMoneta &card)
{
    // The code, description, country and catalogue columns are 18, 50, 18 and 22 characters wide;
    // the year comes last, unpadded.
    return QStringLiteral("Cod. ") + column(card.Codice, 18) + QStringLiteral("  ") + column(card.Descrizione, 50)
        + QStringLiteral("  Nazione: ") + column(card.Nazione, 18) + QStringLiteral("  Catalogo: ")
        + column(card.Catalogo, 22) + QStringLiteral("  Anno: ") + trimControls(card.Anno);
}

Catalogue makeCatalogue(const QString &folder, const TDescrittoreCategoria &categoria, int cards, quint64 seed)
{
    Catalogue out;
    out.cards = cards;
    // A trailing "/" is added, so the card file path can be joined by plain concatenation.
    out.folder = folder.endsWith(u'/') ? folder : folder + u'/';
    out.cardFile = out.folder + categoria.cardFileName();
    // The middle card is half the count, but at least 1: a 1-card catalogue uses card 1, 1000
    // cards use card 500.
    out.middle = std::max(1, cards / 2);
    if (!QDir().mkpath(out.folder))
        throw std::runtime_error("cannot make the catalogue's folder");

    QFile file(out.cardFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write the card file");
    QByteArray chunk;
    // Throws on a short write, which leaves the card file partly written.
    const auto flush = [&] {
        if (file.write(chunk) != chunk.size())
            throw std::runtime_error("cannot write the card file");
        chunk.clear();
    };
    out.lines.reserve(cards);
    for (int n = 1; n <= cards; ++n) {
        const QByteArray record = makeCard(seed, n).encode();
        // The line is made from the card as it reads back from its record.
        const TSchedaMoneta stored = TSchedaMoneta::decode(record);
        out.lines.append(listLine(stored));
        if (n == out.middle)
            out.middleCard = stored;
        chunk.append(record);
        // Records are gathered in memory and written about 4 MiB at a time, so 100,000 cards take
        // few write calls.
        if (chunk.size() >= 4 * 1024 * 1024)
            flush();
    }
    // Writes the last, partial chunk; an empty chunk writes nothing and passes the size check.
    flush();
    file.close();
    // Computed from the count and the fixed record size rather than from the file's actual size.
    out.bytes = qint64(cards) * TSchedaMoneta::RecordSize;
    // Sorted only once every line is in; the middle card was picked by number, before sorting.
    out.lines.sort();
    return out;
}

}
