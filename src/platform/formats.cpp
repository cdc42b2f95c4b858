#include "platform/formats.h"

namespace calvetra {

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
        if (!quoted && !c.isLetter() && !c.isSpace())
            return c;
    }
    return u'/';
}

QString longTimeFormatOf(const QLocale &locale)
{
    QString pattern = locale.timeFormat(QLocale::LongFormat);
    // Qt's long format ends with the time zone ("t"), which a clock time never shows.
    pattern.remove(u't');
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
