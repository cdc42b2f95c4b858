#include "cards/riepilogo.h"

#include "cards/recordscan.h"
#include "platform/cp1252.h"
#include "platform/text.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace calvetra {
namespace {

// The trimmed value cut to its column, or filled with blanks up to it.
QString column(const QString &value, quint16 width)
{
    return PrimiCaratteri(trimControls(value) + QString(width, u' '), width);
}

char16_t foldedUp(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
}

char16_t foldedDown(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
}

QString line(const QString &codice, const QString &descrizione, const QString &nazione, const QString &catalogo,
             const QString &anno)
{
    QString result;
    result.reserve(166);
    result += QStringLiteral("Cod. ") + column(codice, 18) + QStringLiteral("  ") + column(descrizione, 50)
        + QStringLiteral("  Nazione: ") + column(nazione, 18) + QStringLiteral("  Catalogo: ") + column(catalogo, 22)
        + QStringLiteral("  Anno: ") + trimControls(anno);
    return result;
}

}

QString PrimiCaratteri(const QString &s, quint16 n)
{
    return s.left(n);
}

QString RigaRiepilogo(const TSchedaMoneta &card)
{
    return line(card.Codice, card.Descrizione, card.Nazione, card.Catalogo, card.Anno);
}

namespace {


// A column of the line in bytes: the value cut to its width, or filled with blanks up to it.
char *putColumn(char *out, QByteArrayView value, qsizetype width)
{
    const qsizetype taken = std::min(value.size(), width);
    out = std::copy_n(value.data(), taken, out);
    return std::fill_n(out, width - taken, ' ');
}

char *put(char *out, std::string_view literal)
{
    return std::copy(literal.begin(), literal.end(), out);
}

}

QString RigaRiepilogo(const RecordView &record)
{
    QByteArray line;
    appendRigaRiepilogo(record, line);
    return decodeCp1252(line);
}

void appendRigaRiepilogo(const RecordView &record, QByteArray &line)
{
    // Straight from the stored bytes: the code page gives one character a
    // byte, so the columns are cut and filled in bytes.
    static const CardField &codice = fieldOf(&TSchedaMoneta::Codice);
    static const CardField &descrizione = fieldOf(&TSchedaMoneta::Descrizione);
    static const CardField &nazione = fieldOf(&TSchedaMoneta::Nazione);
    static const CardField &catalogo = fieldOf(&TSchedaMoneta::Catalogo);
    static const CardField &anno = fieldOf(&TSchedaMoneta::Anno);
    const QByteArrayView year = trimmedControlBytes(record.bytes(anno));
    const qsizetype start = line.size();
    line.resize(start + 146 + year.size());
    char *out = line.data() + start;
    out = put(out, "Cod. ");
    out = putColumn(out, trimmedControlBytes(record.bytes(codice)), 18);
    out = put(out, "  ");
    out = putColumn(out, trimmedControlBytes(record.bytes(descrizione)), 50);
    out = put(out, "  Nazione: ");
    out = putColumn(out, trimmedControlBytes(record.bytes(nazione)), 18);
    out = put(out, "  Catalogo: ");
    out = putColumn(out, trimmedControlBytes(record.bytes(catalogo)), 22);
    out = put(out, "  Anno: ");
    std::copy_n(year.data(), year.size(), out);
}

int compareSummaryLines(QStringView a, QStringView b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t x = foldedUp(a[i].unicode());
        const char16_t y = foldedUp(b[i].unicode());
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool lineContainsKey(QStringView line, QStringView key)
{
    if (key.isEmpty() || key.size() > line.size())
        return false;
    // Folding on the fly spares a lowered copy of every line.
    for (qsizetype start = 0; start + key.size() <= line.size(); ++start) {
        qsizetype i = 0;
        while (i < key.size() && foldedDown(line[start + i].unicode()) == key[i].unicode())
            ++i;
        if (i == key.size())
            return true;
    }
    return false;
}

int findInList(const QStringList &lines, int selected, const QString &typed, QString &lastKey)
{
    const int count = int(lines.size());
    if (count == 0)
        return -1;
    if (selected < 0 || selected >= count)
        selected = 0;
    const QString key = lowerAsciiLetters(typed);

    // The same key again goes on after the selected line, which is tested
    // last; a new key starts from the first line, which is tested first.
    const bool again = key == lastKey;
    lastKey = key;
    if (key.isEmpty())
        return selected;
    const int start = again ? selected : 0;
    if (!again && lineContainsKey(lines.at(0), key))
        return 0;
    for (int step = 1; step <= count; ++step) {
        const int i = (start + step) % count;
        if (lineContainsKey(lines.at(i), key))
            return i;
        if (i == start)
            break;
    }
    return selected;
}

QString &UltimaChiave(ListWindow window, TCategoria categoria)
{
    // Outside every window instance: a window opened again finds its key,
    // until its own showing empties it.
    static std::array<std::array<QString, kCategories.size()>, 2> keys;
    return keys[std::size_t(window)][std::size_t(categoria)];
}

}
