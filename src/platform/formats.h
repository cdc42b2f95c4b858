#pragma once
#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

namespace calvetra {

// The process-wide formatting settings. The short date pattern's "/" stands
// for the date separator of the system's regional settings, which the program
// never changes.
struct FormatSettings {
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
    QChar decimalSeparator = u'.';
    QChar dateSeparator = u'/';
    QString longTimeFormat = QStringLiteral("HH:mm:ss");
};

FormatSettings &formatSettings();

// Sets the short date format to "dd/mm/yyyy" and the decimal separator to ",".
void ImpostaFormati();

// Reads the date separator and long time format from the regional settings
// (the system's locale at start-up).
void takeRegionalSettings(const QLocale &locale);

// The visible separator a locale's short date format puts between day, month
// and year ("/" where it shows none); direction marks around it do not count.
QChar dateSeparatorOf(const QLocale &locale);

// The locale's long time format without its time-zone part, the brackets
// around the zone and the blanks or comma that joined it to the rest.
QString longTimeFormatOf(const QLocale &locale);

QString formatShortDate(const QDate &date);
QString formatLongTime(const QTime &time);

}
