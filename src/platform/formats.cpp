#include "platform/formats.h"

namespace calvetra {
namespace {

// What joins the time-zone part to the rest of a time format: blanks and a comma.
bool joinsZone(QChar c)
{
    return c.isSpace() || c == u',';
}

}

FormatSettings &formatSettings()
{
    static FormatSettings settings = [] {
        FormatSettings s;
        const QLocale system = QLocale::system();
        s.dateSeparator = dateSeparatorOf(system);
        s.longTimeFormat = longTimeFormatOf(system);
        return s;
    }();
    return settings;
}

void ImpostaFormati()
{
    FormatSettings &s = formatSettings();
    s.shortDateFormat = QStringLiteral("dd/mm/yyyy");
    s.decimalSeparator = u',';
}

void takeRegionalSettings(const QLocale &locale)
{
    FormatSettings &s = formatSettings();
    s.dateSeparator = dateSeparatorOf(locale);
    s.longTimeFormat = longTimeFormatOf(locale);
}

QChar dateSeparatorOf(const QLocale &locale)
{
    const QString pattern = locale.dateFormat(QLocale::ShortFormat);
    bool quoted = false;
    for (QChar c : pattern) {
        if (c == u'\'') {
            quoted = !quoted;
            continue;
        }
        // Right-to-left locales mark the direction around the separator
        // ("d\u200f/M\u200f/yyyy"): invisible format characters are no separator.
        if (!quoted && !c.isLetter() && !c.isSpace() && c.isPrint())
            return c;
    }
    return u'/';
}

QString longTimeFormatOf(const QLocale &locale)
{
    // Qt's long format holds the time zone ("t"), which a clock time never
    // shows. It goes with the brackets around it ("(t)", "[t]") and with
    // what joined it to the rest (" t", ", t", "t "); quoted text stays.
    QString pattern = locale.timeFormat(QLocale::LongFormat);
    for (;;) {
        qsizetype from = -1;
        bool quoted = false;
        for (qsizetype i = 0; i < pattern.size(); ++i) {
            if (pattern[i] == u'\'')
                quoted = !quoted;
            else if (!quoted && pattern[i] == u't') {
                from = i;
                break;
            }
        }
        if (from < 0)
            break;
        qsizetype to = from;
        while (to < pattern.size() && pattern[to] == u't')
            ++to;
        if (from > 0 && to < pattern.size()
            && ((pattern[from - 1] == u'(' && pattern[to] == u')') || (pattern[from - 1] == u'[' && pattern[to] == u']'))) {
            --from;
            ++to;
        }
        const qsizetype zoneStart = from;
        while (from > 0 && joinsZone(pattern[from - 1]))
            --from;
        if (from == zoneStart) {
            while (to < pattern.size() && joinsZone(pattern[to]))
                ++to;
        }
        pattern.remove(from, to - from);
    }
    pattern = pattern.trimmed();
    return pattern.isEmpty() ? QStringLiteral("HH:mm:ss") : pattern;
}

QString formatShortDate(const QDate &date)
{
    // "dd/mm/yyyy": two-digit day and month, four-digit year, in this order.
    const FormatSettings &s = formatSettings();
    QString pattern = s.shortDateFormat;
    pattern.replace(QStringLiteral("mm"), QStringLiteral("MM"));
    QString result;
    for (const QString &part : pattern.split(u'/')) {
        if (!result.isEmpty())
            result += s.dateSeparator;
        result += date.toString(part);
    }
    return result;
}

QString formatLongTime(const QTime &time)
{
    return QLocale::system().toString(time, formatSettings().longTimeFormat);
}

}
