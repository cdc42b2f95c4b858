#pragma once
#include "desktop/report/report.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace calvetra {

// The list report "Riepilogo dati": a title, every line of a list in one
// Courier New memo that splits over as many A4 landscape pages as it needs,
// and the date of printing after the last line.

// The height of one printed line, in report units: the list memo's line
// spacing and the factor its height is sized by.
inline constexpr long double kListLineHeight = 12.822L;

report::Report listReportDesign();

// Puts the title and the lines into the report and sizes the list memo and
// its band to the lines. Throws report::ReportError when the design lacks
// one of the objects.
void fillListReport(report::Report &listReport, const QString &title, const QStringList &lines);

// Prints the list through the print dialog. A failure is told to the user
// as an error; nothing is printed when the dialog is cancelled.
void printList(QWidget *parent, const QString &title, const QStringList &lines);

}
