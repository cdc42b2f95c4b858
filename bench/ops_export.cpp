// The export window: its grid loaded with the whole catalogue through the
// window's own load, and the export document written from that grid as the
// export command writes it. The grid is held against cat of the card file,
// its memory against the file's size; the document against dd
// conv=fdatasync of as many bytes as it holds.
#include "bench/bench.h"
#include "bench/measure.h"
#include "bench/references.h"
#include "bench/session.h"
#include "cards/foglioesportazione.h"
#include "output/exportgridmodel.h"
#include "output/frmexp.h"

#include <memory>
#include <stdexcept>

namespace calvetra::bench {
namespace {

constexpr double kMiB = 1024.0 * 1024.0;

// The targets hold for a large catalogue: a small one is read in far less
// time than a window takes to do anything at all.
constexpr int kTargetCards = 100000;

void expectWholeGrid(const TfrmExp &window, const Catalogue &c)
{
    if (window.records().cardCount() != c.cards)
        throw std::runtime_error("the grid holds " + std::to_string(window.records().cardCount()) + " cards, not "
                                 + std::to_string(c.cards));
}

// Only the largest catalogue's row is held to the target.
AcrossSizes targetAtLargeCatalogue()
{
    return [](const std::vector<Row *> &rows) {
        for (Row *row : rows) {
            if (row->cards.value_or(0) < kTargetCards)
                row->meets.reset();
        }
    };
}

}

void registerExport(Registry &registry)
{
    Operation grid;
    grid.name = QStringLiteral("export: grid loaded with the whole catalogue");
    grid.reference = QStringLiteral("cat of the card file");
    grid.calvetra = [](Session &s, Row &row) {
        const Catalogue &c = s.catalogue();
        const TCategoria categoria = s.categoria().Categoria;
        std::unique_ptr<TfrmExp> window;
        row.calvetra.time = timeRuns(
            s.timing(),
            [&] {
                window->show();
                untilAnswering();
            },
            [&] { window = std::make_unique<TfrmExp>(nullptr, categoria); },
            [&] {
                expectWholeGrid(*window, c);
                window.reset();
            },
            &row.calvetra.peakMiB);
        row.note = QStringLiteral("a new window's first showing, which loads the grid, until the window answers; "
                                  "memory: the grid's peak rise against the card file's %1 MiB")
                       .arg(double(c.bytes) / kMiB, 0, 'f', 1);
    };
    grid.machine = [](Session &s, Row &row) {
        rawReadOfCardFile()(s, row);
        row.machine.peakMiB = double(s.catalogue().bytes) / kMiB;
    };
    grid.target = QStringLiteral("≤ 3× cat, memory ≤ 0.2× file, from 100,000 cards");
    grid.check = [](const Row &row) {
        return row.ratio() && *row.ratio() <= 3 && row.memoryRatio() && *row.memoryRatio() <= 0.2;
    };
    grid.acrossSizes = targetAtLargeCatalogue();
    registry.add(std::move(grid));

    Operation document;
    document.name = QStringLiteral("export: document written");
    document.reference = QStringLiteral("dd conv=fdatasync of the document's bytes");
    document.calvetra = [](Session &s, Row &row) {
        const Catalogue &c = s.catalogue();
        TfrmExp window(nullptr, s.categoria().Categoria);
        window.FormShow();
        expectWholeGrid(window, c);
        const ExportGridModel &records = window.records();
        const QString path = exportFilePath(window.descriptor());
        row.calvetra.time = timeRuns(
            s.timing(),
            [&] {
                writeExportDocument(path, window.descriptor(),
                                    [&](FoglioEsportazione &document) { records.writeRows(document); });
            },
            {}, {}, &row.calvetra.peakMiB);
        row.note = QStringLiteral("from the loaded grid, as the export command writes it; %1 MiB; "
                                  "peak memory: rise during the write")
                       .arg(double(fileSize(path)) / kMiB, 0, 'f', 1);
    };
    // The document is on the disk before it takes the old one's place, so
    // the limit is writing as many bytes and waiting for the disk, as dd
    // conv=fdatasync does; plain dd never waits and is shown beside.
    document.machine = [](Session &s, Row &row) {
        const QString path = exportFilePath(s.categoria());
        rawWriteLike(s, row.machine, path, true);
        Figure plain;
        rawWriteLike(s, plain, path);
        if (row.calvetra.time && plain.time && plain.time->median > 0)
            row.note += QStringLiteral("; reference: the same bytes written and synced, as the document must be "
                                       "before it replaces the old one; against plain dd (%1 ms): %2×")
                            .arg(plain.time->median, 0, 'f', 1)
                            .arg(row.calvetra.time->median / plain.time->median, 0, 'f', 2);
        noteReference(row, QStringLiteral("dd"));
    };
    document.target = QStringLiteral("≤ 2× dd conv=fdatasync from 100,000 cards");
    document.check = [](const Row &row) { return row.ratio() && *row.ratio() <= 2; };
    document.acrossSizes = targetAtLargeCatalogue();
    registry.add(std::move(document));
}

}
