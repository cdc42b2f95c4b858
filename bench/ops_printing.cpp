// Printing to PDF: the list print of every card of the catalogue, and the
// card report of the card on screen, each as its print command runs it after
// the print dialog (design, fill, prepare, the engine's PDF output). The
// reference is a bare QPdfWriter drawing the same content in the same run,
// in turns with the program.
#include "archive/frmarchivio.h"
#include "bench/barepdf.h"
#include "bench/bench.h"
#include "bench/measure.h"
#include "bench/references.h"
#include "bench/session.h"
#include "browse/stampalista.h"
#include "desktop/forms/picturebox.h"
#include "output/frmstampa.h"
#include "output/reportscheda.h"

#include <QDate>
#include <QFile>
#include <QTime>

#include <stdexcept>

namespace calvetra::bench {
namespace {

const QString kBarePdf = QStringLiteral("bare QPdfWriter, same content");

QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MiB");
}

// The print window's own path once the user presses its button: the window
// decodes the photo at the size it prints at (300 dpi) when it is shown, then
// the report is filled from the card editor, prepared and written. The bare
// program draws the same page; with a JPEG photo it first decodes it with
// Qt's own reader at the same size, since the picture to draw has to come
// from the file in both.
void printCard(Session &s, Row &row, const QString &pdf, const QString &jpeg)
{
    TfrmArchivio &editor = s.editor();
    s.showEditor();
    const Catalogue &c = s.catalogue();
    editor.showCard(c.middleCard, c.middle);
    settle();
    TfrmStampa window(&editor, editor);
    const auto print = [&] {
        window.FormShow();
        std::array<QString, CardValueCount> values;
        for (int i = 0; i < CardValueCount; ++i)
            values[std::size_t(i)] = editor.fieldText(i);
        fillCardReport(window.repDocumento, values, window.imgLogo->image(), QDate::currentDate(),
                       QTime::currentTime());
        window.repDocumento.prepare();
        window.repDocumento.exportPdf(pdf);
    };
    print();
    if (window.repDocumento.prepared().pageCount() != 1)
        throw std::runtime_error("the card report is not one page");
    const QSize printed = window.imgLogo->image().size();
    BareContent bare = bareContent(window.repDocumento.prepared());
    BareItem *photo = bare.item(QStringLiteral("imgLogo"), BareItem::Image);
    if (!photo)
        throw std::runtime_error("the card report prints no photo");
    const QString barePdf = s.scratch(QStringLiteral("scheda_bare.pdf"));
    // The photo comes from the file in both: the bare writer decodes it itself.
    if (!jpeg.isEmpty())
        photo->image = QImage();
    const auto [calvetra, machine] = timeInTurns(s.timing(), inThisProcess(print),
                                                 barePdfWriter(s, bare, barePdf, jpeg, printed),
                                                 &row.calvetra.peakMiB, &row.machine.peakMiB);
    row.calvetra.time = calvetra;
    row.machine.time = machine;
    row.note = QStringLiteral("photo printed at %1 × %2; PDF %3 (bare %4); peak memory: rise during the print; %5")
                   .arg(printed.width())
                   .arg(printed.height())
                   .arg(megabytes(fileSize(pdf)), megabytes(fileSize(barePdf)), kOwnProcess);
    QFile::remove(barePdf);
}

}

void registerPrinting(Registry &registry)
{
    Operation list;
    list.name = QStringLiteral("list print of every card to PDF");
    list.reference = kBarePdf;
    list.calvetra = [](Session &s, Row &row) {
        const Catalogue &c = s.catalogue();
        const QString pdf = s.scratch(QStringLiteral("riepilogo.pdf"));
        const QString barePdf = s.scratch(QStringLiteral("riepilogo_bare.pdf"));
        const QString title = s.categoria().searchPrintTitle();
        const auto print = [&] {
            report::Report riepilogo = listReportDesign();
            fillListReport(riepilogo, title, c.lines);
            riepilogo.prepare();
            riepilogo.exportPdf(pdf);
            return riepilogo.prepared().pageCount();
        };
        // The bare program is given the pages as the report lays them out.
        report::Report laidOut = listReportDesign();
        fillListReport(laidOut, title, c.lines);
        laidOut.prepare();
        const BareContent bare = bareContent(laidOut.prepared());
        const int pages = laidOut.prepared().pageCount();
        const auto [calvetra, machine] =
            timeInTurns(s.timing(), inThisProcess([&] { print(); }), barePdfWriter(s, bare, barePdf),
                        &row.calvetra.peakMiB, &row.machine.peakMiB);
        row.calvetra.time = calvetra;
        row.machine.time = machine;
        row.note = QStringLiteral("%1 %2, PDF %3 (bare %4); the bare program draws each line with one drawText "
                                  "in the same fonts on the same pages, none of the engine's own work, so no "
                                  "print can be faster; peak memory: rise during the print; %5")
                       .arg(withThousands(pages), pages == 1 ? QStringLiteral("page") : QStringLiteral("pages"),
                            megabytes(fileSize(pdf)), megabytes(fileSize(barePdf)), kOwnProcess);
        QFile::remove(barePdf);
    };
    list.target = QStringLiteral("≤ 1.15× bare at 100,000 cards, memory per page");
    // The lines themselves are the list's, held before the print starts;
    // what the print adds must not grow with the number of pages.
    list.acrossSizes = [](const std::vector<Row *> &rows) {
        const Row *smallest = rows.front();
        for (Row *row : rows) {
            const bool flat = !smallest->calvetra.peakMiB || !row->calvetra.peakMiB
                || *row->calvetra.peakMiB <= 2 * *smallest->calvetra.peakMiB + 8;
            if (row->cards.value_or(0) < 100000)
                row->meets = flat;
            else
                row->meets = flat && row->ratio() && *row->ratio() <= 1.15;
        }
    };
    registry.add(std::move(list));

    Operation card;
    card.name = QStringLiteral("card report to PDF, card without photo");
    card.scope = Scope::Once;
    card.reference = kBarePdf;
    card.calvetra = [](Session &s, Row &row) {
        printCard(s, row, s.scratch(QStringLiteral("scheda.pdf")), QString());
        row.note = QStringLiteral("the print window's path with the placeholder picture; the bare program draws "
                                  "the same 79 objects, none of the engine's work; ")
            + row.note;
    };
    card.target = QStringLiteral("≤ 1.15× bare");
    card.check = [](const Row &row) { return row.ratio() && *row.ratio() <= 1.15; };
    registry.add(std::move(card));

    Operation photo;
    photo.name = QStringLiteral("card report to PDF, 24-megapixel photo");
    photo.scope = Scope::Once;
    photo.reference = QStringLiteral("Qt's JPEG reader at the printed size, then bare QPdfWriter");
    photo.calvetra = [](Session &s, Row &row) {
        const QString source = s.largePhoto();
        const QString stored = s.storeLargePhotoForMiddleCard();
        try {
            printCard(s, row, s.scratch(QStringLiteral("scheda_foto.pdf")), source);
        } catch (...) {
            QFile::remove(stored);
            throw;
        }
        QFile::remove(stored);
        s.editor().CaricaFotoScheda();
        row.note = QStringLiteral("the print window's path: the photo in the store decoded at 300 dpi when the "
                                  "window shows, then the report; the reference decodes the same file to the "
                                  "same size with Qt's reader and draws the same page bare, which no print of "
                                  "the photo can undercut; ")
            + row.note;
    };
    registry.add(std::move(photo));
}

}
