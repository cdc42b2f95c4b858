// Printing to PDF: the list print of every card of the catalogue, and the
// card report of the card on screen, each as its print command lays it out
// (design, fill, prepare) and then written by the report engine's PDF
// output. The reference writes as many bytes as the PDF holds.
#include "archive/frmarchivio.h"
#include "bench/bench.h"
#include "bench/measure.h"
#include "bench/references.h"
#include "bench/session.h"
#include "browse/stampalista.h"
#include "cards/archiviofoto.h"
#include "output/reportscheda.h"

#include <QDate>
#include <QTime>

#include <stdexcept>

namespace calvetra::bench {
namespace {

const QString kPdfWrite = QStringLiteral("dd of the PDF's bytes");

QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MiB");
}

void printCard(Session &s, Row &row, const QImage &photo, const QString &pdf)
{
    TfrmArchivio &editor = s.editor();
    s.showEditor();
    const Catalogue &c = s.catalogue();
    editor.MostraScheda(c.middleCard, c.middle);
    settle();
    int pages = 0;
    row.calvetra.time = timeRuns(
        s.timing(),
        [&] {
            std::array<QString, CardValueCount> values;
            for (int i = 0; i < CardValueCount; ++i)
                values[std::size_t(i)] = editor.fieldText(i);
            report::Report scheda = cardReportDesign();
            fillCardReport(scheda, values, photo, QDate::currentDate(), QTime::currentTime());
            scheda.prepare();
            scheda.exportPdf(pdf);
            pages = scheda.prepared().pageCount();
        },
        {}, {}, &row.calvetra.peakMiB);
    if (pages != 1)
        throw std::runtime_error("the card report is not one page");
    row.note = QStringLiteral("PDF %1; peak memory: rise during the print").arg(megabytes(fileSize(pdf)));
}

}

void registerPrinting(Registry &registry)
{
    Operation list;
    list.name = QStringLiteral("list print of every card to PDF");
    list.reference = kPdfWrite;
    list.calvetra = [](Session &s, Row &row) {
        const Catalogue &c = s.catalogue();
        const QString pdf = s.scratch(QStringLiteral("riepilogo.pdf"));
        const QString title = s.categoria().searchPrintTitle();
        int pages = 0;
        row.calvetra.time = timeRuns(
            s.timing(),
            [&] {
                report::Report riepilogo = listReportDesign();
                fillListReport(riepilogo, title, c.lines);
                riepilogo.prepare();
                riepilogo.exportPdf(pdf);
                pages = riepilogo.prepared().pageCount();
            },
            {}, {}, &row.calvetra.peakMiB);
        row.note = QStringLiteral("%1 %2, PDF %3; peak memory: rise during the print")
                       .arg(withThousands(pages), pages == 1 ? QStringLiteral("page") : QStringLiteral("pages"),
                            megabytes(fileSize(pdf)));
    };
    list.machine = [](Session &s, Row &row) { rawWriteLike(s, row.machine, s.scratch(QStringLiteral("riepilogo.pdf"))); };
    list.target = QStringLiteral("memory per page");
    // The lines themselves are the list's, held before the print starts;
    // what the print adds must not grow with the number of pages.
    list.acrossSizes = [](const std::vector<Row *> &rows) {
        const Row *smallest = rows.front();
        if (!smallest->calvetra.peakMiB)
            return;
        for (Row *row : rows) {
            if (!row->calvetra.peakMiB)
                continue;
            row->meets = *row->calvetra.peakMiB <= 2 * *smallest->calvetra.peakMiB + 8;
        }
    };
    registry.add(std::move(list));

    Operation card;
    card.name = QStringLiteral("card report to PDF, card without photo");
    card.scope = Scope::Once;
    card.reference = kPdfWrite;
    card.calvetra = [](Session &s, Row &row) {
        printCard(s, row, s.editor().photo(), s.scratch(QStringLiteral("scheda.pdf")));
    };
    card.machine = [](Session &s, Row &row) { rawWriteLike(s, row.machine, s.scratch(QStringLiteral("scheda.pdf"))); };
    registry.add(std::move(card));

    Operation photo;
    photo.name = QStringLiteral("card report to PDF, 24-megapixel photo");
    photo.scope = Scope::Once;
    photo.reference = kPdfWrite;
    photo.calvetra = [](Session &s, Row &row) {
        const QImage image = readPicture(s.largePhoto());
        if (image.isNull())
            throw std::runtime_error("the large photo cannot be read");
        printCard(s, row, image, s.scratch(QStringLiteral("scheda_foto.pdf")));
    };
    photo.machine = [](Session &s, Row &row) {
        rawWriteLike(s, row.machine, s.scratch(QStringLiteral("scheda_foto.pdf")));
    };
    registry.add(std::move(photo));
}

}
