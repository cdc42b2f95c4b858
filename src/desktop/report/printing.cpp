/*
 * Sends a prepared report to a printer, a PDF file or an image, and opens its preview. printReport
 * sets up a printer, lets the user confirm it in the print dialog, then hands it to
 * renderToPrinter, which diverts PDF output to writePdf. Printer and PDF output both pass through
 * the paintPages template, which drives a QPrinter or a QPdfWriter alike. Device failures are
 * raised as ReportError through fail, and guardPrinting callers turn them into the message from
 * reportPrintFailure.
 */
#include "desktop/report/printing.h"

#include "desktop/forms/dialogservice.h"
#include "desktop/forms/keyboardreturn.h"
#include "desktop/report/previewwindow.h"
#include "platform/busycursor.h"
#include "platform/errors.h"
#include "platform/files.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace calvetra::report {
namespace {

[[noreturn]] void fail(const QString &what)
{
    throw ReportError(what.toStdString());
}

// Paints the pages one after the other on a paged device whose painter
// starts on the first page; each page gets its paper and orientation.
template <class Device>
void paintPages(const PreparedReport &report, Device &device)
{
    // Set before begin, because begin starts the first page. Later pages change the layout just
    // before newPage, so it applies to the page being started.
    device.setPageLayout(report.pageLayout(0));
    QPainter painter;
    if (!painter.begin(&device))
        fail(QStringLiteral("the printer or file could not be opened"));
    // QPdfWriter at 1200 dpi gives 1200 / 96 = 12.5 device pixels per report unit.
    const double scale = device.logicalDpiX() / 96.0;
    for (int page = 0; page < report.pageCount(); ++page) {
        if (page > 0) {
            device.setPageLayout(report.pageLayout(page));
            if (!device.newPage())
                fail(QStringLiteral("a new page could not be started"));
        }
        painter.save();
        painter.scale(scale, scale);
        report.paint(painter, page);
        painter.restore();
    }
    if (!painter.end())
        fail(QStringLiteral("the pages could not be finished"));
}

}

bool printReport(QWidget *parent, const PreparedReport &report)
{
    QPrinter printer(QPrinter::HighResolution); // the system's default printer
    printer.setDocName(report.name);
    printer.setFullPage(true);
    printer.setPageLayout(report.pageLayout(0));
    printer.setCopyCount(1);
    printer.setCollateCopies(true);
    printer.setPrintRange(QPrinter::AllPages);
    // When the dialog is cancelled, nothing is painted and no busy cursor shows.
    if (!dialogs().printDialog(parent, printer))
        return false;
    // A long list takes seconds to send; the dialog before it is the user's.
    const BusyCursor busy;
    // An exception from here propagates, and the busy cursor object is destroyed while the stack
    // unwinds.
    renderToPrinter(report, printer);
    return true;
}

void renderToPrinter(const PreparedReport &report, QPrinter &printer)
{
    // A print-to-file choice goes through writePdf, so a file that cannot be written raises an
    // error instead of failing silently.
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        writePdf(report, printer.outputFileName());
        return;
    }
    // The design's paper and orientation hold, whatever the dialog was left at.
    printer.setFullPage(true);
    paintPages(report, printer);
    // The state is checked once all pages are painted. Error and Aborted both count as failure.
    if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
        fail(QStringLiteral("the printer reported an error"));
}

void writePdf(const PreparedReport &report, const QString &path)
{
    if (path.isEmpty())
        fail(QStringLiteral("no PDF file name"));
    // Covers opening the replacement file and committing it; a FileError is reported again with
    // the path.
    try {
        FileReplacer file(path);
        {
            // The inner scope ends the writer before commit, so the device is committed only after
            // the writer is done with it.
            QPdfWriter writer(&file.device());
            writer.setResolution(1200);
            writer.setTitle(report.name);
            writer.setCreator(QStringLiteral("Calvetra"));
            paintPages(report, writer);
        }
        file.commit();
    } catch (const FileError &error) {
        fail(QStringLiteral("%1 cannot be written: %2").arg(path, QString::fromStdString(error.what())));
    }
}

QImage renderPageImage(const PreparedReport &report, int page, double dotsPerInch)
{
    // The size is the design page's whole paper in report units, margins included.
    const QSizeF paper = report.design.at(std::size_t(report.pages.at(std::size_t(page)).designPage)).paperSize();
    const double scale = dotsPerInch / 96.0;
    QImage image((paper * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    // Dots per inch divided by metres per inch: 300 dpi gives qRound(11811.02) = 11811.
    image.setDotsPerMeterX(qRound(dotsPerInch / 0.0254));
    image.setDotsPerMeterY(qRound(dotsPerInch / 0.0254));
    // A new QImage's pixels are not initialised; white gives the paper background.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    report.paint(painter, page);
    return image;
}

void showPreview(QWidget *parent, std::shared_ptr<const PreparedReport> report)
{
    // Built before the window and destroyed after it, since locals unwind in reverse order.
    const KeyboardReturn keyboard(parent);
    PreviewWindow window(std::move(report), parent);
    // exec blocks until the preview closes; the window is destroyed when this returns.
    window.exec();
}

QString printFailureMessage()
{
    return QStringLiteral("Attenzione: si è verificato un errore durante la stampa.");
}

void reportPrintFailure(QWidget *parent)
{
    dialogs().messageDlg(parent, printFailureMessage(), MsgDlgType::Error, MsgDlgButtons::OkCancel);
}

}
