#pragma once
#include "cards/schedamoneta.h"
#include "desktop/report/report.h"

#include <QDate>
#include <QImage>
#include <QString>
#include <QTime>
#include <array>

namespace calvetra {

// The card report "Scheda Moneta": one A4 page with the card's 25 values,
// its photo and the date and time of printing.
inline constexpr int CardValueCount = kDescriptiveFieldCount;

// The value memos, named after the card editor's fields, in record order.
const std::array<QString, CardValueCount> &cardValueMemos();

// The design, as stored.
report::Report cardReportDesign();

// "Stampa eseguita in data " + date + " alle ore " + time, in the program's
// short date format and the system's long time format.
QString footerText(const QDate &date, const QTime &time);

// Fills the report: portrait page, the photo (a null picture leaves its box
// white), each value trimmed of blanks and control characters at both ends
// and otherwise as it is, and the footer. Throws report::ReportError when
// the design lacks one of the objects.
void fillCardReport(report::Report &cardReport, const std::array<QString, CardValueCount> &values,
                        const QImage &photo, const QDate &date, const QTime &time);

}
