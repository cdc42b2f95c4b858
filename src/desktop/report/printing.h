#pragma once
#include "desktop/report/report.h"

#include <QString>
#include <memory>
#include <utility>

class QPrinter;
class QWidget;

namespace calvetra::report {

// Prints a prepared report through the print dialog, with the system's
// default printer preselected, one copy, collated, all pages, on the
// report's paper. False when the user cancelled; throws ReportError when
// the printer or the file fails.
bool printReport(QWidget *parent, const PreparedReport &report);

// Sends every page to a printer the print dialog has set up; print to file
// goes through writePdf, so a file that cannot be written is reported.
void renderToPrinter(const PreparedReport &report, QPrinter &printer);

// Writes the pages as a PDF file; an earlier file of that name stays whole
// when writing fails.
void writePdf(const PreparedReport &report, const QString &path);

QImage renderPageImage(const PreparedReport &report, int page, double dotsPerInch);

// The modal preview window over a prepared report.
void showPreview(QWidget *parent, std::shared_ptr<const PreparedReport> report);

// What the user is told when printing or previewing fails.
QString printFailureMessage();
void reportPrintFailure(QWidget *parent);

// Runs one print or preview command. A failure in it never leaves the
// command: the user sees the error message and the caller carries on.
// True when the work ran to its end.
template <class Work>
bool guardPrinting(QWidget *parent, Work &&work)
{
    try {
        std::forward<Work>(work)();
        return true;
    } catch (...) {
    }
    reportPrintFailure(parent);
    return false;
}

}
