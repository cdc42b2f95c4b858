// The card editor, driven through its real command slots over the
// catalogue's card file. Each command opens the file, reads or writes one
// record and closes it again; the reference does the same with the bare
// system calls. The cards have no photos: loading a photo is measured on
// its own.
#include "archive/frmarchivio.h"
#include "bench/bench.h"
#include "bench/measure.h"
#include "bench/references.h"
#include "bench/session.h"
#include "cards/archiviofoto.h"
#include "platform/files.h"

#include <QLabel>
#include <QWidget>

#include <memory>
#include <stdexcept>

namespace calvetra::bench {
namespace {

constexpr qint64 kRecord = TSchedaMoneta::RecordSize;
const QString kOneRecord = QStringLiteral("record read at its offset");

void expectPosition(const TfrmArchivio &editor, int card)
{
    if (editor.lblPosizione->text() != QString::number(card))
        throw std::runtime_error("the editor shows card " + editor.lblPosizione->text().toStdString() + ", not "
                                 + std::to_string(card));
}

// A navigation command: where it starts from (the card-number label), the
// command, and the card it must show.
struct Move {
    const char *name;
    void (TfrmArchivio::*command)();
    QString (*start)(const Catalogue &);
    int (*shows)(const Catalogue &);
};

// Next and previous run from the middle of the catalogue; with one card,
// from an empty label, the only start from which they read a card.
const Move kMoves[] = {
    {"card editor: first", &TfrmArchivio::cmdPrimoClick, [](const Catalogue &c) { return QString::number(c.middle); },
     [](const Catalogue &) { return 1; }},
    {"card editor: last", &TfrmArchivio::cmdUltimoClick, [](const Catalogue &c) { return QString::number(c.middle); },
     [](const Catalogue &c) { return c.cards; }},
    {"card editor: next", &TfrmArchivio::cmdAvantiClick,
     [](const Catalogue &c) { return c.cards == 1 ? QString() : QString::number(c.middle); },
     [](const Catalogue &c) { return c.cards == 1 ? 1 : c.middle + 1; }},
    {"card editor: previous", &TfrmArchivio::cmdIndietroClick,
     [](const Catalogue &c) { return c.cards == 1 ? QString() : QString::number(c.middle + 1); },
     [](const Catalogue &c) { return c.cards == 1 ? 1 : c.middle; }},
};

Operation moveOperation(const Move &move)
{
    Operation op;
    op.name = QString::fromLatin1(move.name);
    op.reference = kOneRecord;
    op.calvetra = [move](Session &s, Row &row) {
        TfrmArchivio &editor = s.editor();
        s.showEditor();
        const Catalogue &c = s.catalogue();
        row.calvetra.time = timeRuns(
            s.timing(), [&] { (editor.*move.command)(); },
            [&] {
                editor.lblPosizione->setText(move.start(c));
                settle();
            },
            [&] { expectPosition(editor, move.shows(c)); });
    };
    op.machine = [move](Session &s, Row &row) {
        const Catalogue &c = s.catalogue();
        const qint64 offset = (move.shows(c) - 1) * kRecord;
        row.machine.time = timeRuns(s.timing(), [&] { readAt(c.cardFile, offset, kRecord); });
    };
    op.target = QStringLiteral("< 1 ms, flat");
    op.check = medianUnder(1.0);
    op.acrossSizes = staysFlat();
    return op;
}

}

void registerCardEditor(Registry &registry)
{
    // The start-up builds every editor; the main menu shows one. The first
    // time a catalogue's editor is shown it is painted whole; shown again,
    // it is painted again from the same controls.
    Operation first;
    first.name = QStringLiteral("card editor: first shown (painted)");
    first.scope = Scope::Once;
    first.reference = QStringLiteral("new empty window, same size");
    first.calvetra = [](Session &s, Row &row) {
        Wiring wiring;
        std::unique_ptr<TfrmArchivio> editor;
        row.calvetra.time = timeRuns(
            s.timing(), [&] { showAndWaitPainted(*editor); },
            [&] { editor = std::make_unique<TfrmArchivio>(TCategoria::Euro_01, wiring); },
            [&] {
                editor.reset();
                settle();
            });
        row.note = QStringLiteral("an editor built as the start-up builds it, shown for the first time");
    };
    first.machine = [](Session &s, Row &row) {
        const QSize size = s.editor().size();
        std::unique_ptr<QWidget> empty;
        row.machine.time = timeRuns(
            s.timing(), [&] { showAndWaitPainted(*empty); },
            [&] {
                empty = std::make_unique<QWidget>();
                empty->resize(size);
            },
            [&] {
                empty.reset();
                settle();
            });
    };
    registry.add(std::move(first));

    Operation open;
    open.name = QStringLiteral("card editor: shown again (painted)");
    open.scope = Scope::Once;
    open.reference = QStringLiteral("empty window, same size, shown again");
    open.calvetra = [](Session &s, Row &row) {
        TfrmArchivio &editor = s.editor();
        row.calvetra.time = timeRuns(
            s.timing(), [&] { showAndWaitPainted(editor); },
            [&] {
                editor.hide();
                settle();
            });
    };
    open.machine = [](Session &s, Row &row) {
        QWidget empty;
        empty.resize(s.editor().size());
        row.machine.time = timeRuns(
            s.timing(), [&] { showAndWaitPainted(empty); },
            [&] {
                empty.hide();
                settle();
            });
    };
    registry.add(std::move(open));

    for (const Move &move : kMoves)
        registry.add(moveOperation(move));

    Operation append;
    append.name = QStringLiteral("card editor: save by append");
    append.reference = QStringLiteral("record appended at the end");
    append.calvetra = [](Session &s, Row &row) {
        TfrmArchivio &editor = s.editor();
        s.showEditor();
        const Catalogue &c = s.catalogue();
        row.calvetra.time = timeRuns(
            s.timing(), [&] { editor.cmdSalvaClick(); },
            [&] {
                editor.MostraScheda(c.middleCard, c.middle);
                editor.lblPosizione->clear();
                settle();
            },
            [&] {
                expectPosition(editor, c.cards + 1);
                truncateFile(c.cardFile, c.bytes);
            });
        row.note = QStringLiteral("the save also stores the photo on screen (here the placeholder) as a JPEG");
    };
    append.machine = [](Session &s, Row &row) {
        const Catalogue &c = s.catalogue();
        const QByteArray record = c.middleCard.encode();
        row.machine.time = timeRuns(
            s.timing(), [&] { writeAt(c.cardFile, c.bytes, record); }, {},
            [&] { truncateFile(c.cardFile, c.bytes); });
    };
    append.target = QStringLiteral("< 1 ms, flat");
    append.check = medianUnder(1.0);
    append.acrossSizes = staysFlat();
    registry.add(std::move(append));

    Operation overwrite;
    overwrite.name = QStringLiteral("card editor: save by overwrite");
    overwrite.reference = QStringLiteral("record written in place");
    overwrite.calvetra = [](Session &s, Row &row) {
        TfrmArchivio &editor = s.editor();
        s.showEditor();
        const Catalogue &c = s.catalogue();
        row.calvetra.time = timeRuns(
            s.timing(), [&] { editor.cmdSalvaClick(); },
            [&] {
                editor.MostraScheda(c.middleCard, c.middle);
                settle();
            },
            [&] { expectPosition(editor, c.middle); });
        row.note = QStringLiteral("the save also stores the photo on screen (here the placeholder) as a JPEG");
    };
    overwrite.machine = [](Session &s, Row &row) {
        const Catalogue &c = s.catalogue();
        const QByteArray record = c.middleCard.encode();
        row.machine.time
            = timeRuns(s.timing(), [&] { writeAt(c.cardFile, (c.middle - 1) * kRecord, record); });
    };
    overwrite.target = QStringLiteral("< 1 ms, flat");
    overwrite.check = medianUnder(1.0);
    overwrite.acrossSizes = staysFlat();
    registry.add(std::move(overwrite));

    // What of a save is the photo's: the picture on screen encoded and
    // written to the photo store, as the save does after the record.
    Operation photo;
    photo.name = QStringLiteral("card editor: the save's photo store");
    photo.reference = QStringLiteral("dd of the JPEG's bytes");
    photo.calvetra = [](Session &s, Row &row) {
        TfrmArchivio &editor = s.editor();
        s.showEditor();
        const QString path = PercorsoFoto(s.categoria(), QString::number(s.catalogue().middle));
        makeFolder(photoFolder());
        const QImage picture = editor.photo();
        row.calvetra.time = timeRuns(s.timing(), [&] { writePicture(picture, path); });
        row.note = QStringLiteral("the placeholder on screen, %1 × %2 pixels, encoded and stored")
                       .arg(picture.width())
                       .arg(picture.height());
    };
    photo.machine = [](Session &s, Row &row) {
        rawWriteLike(s, row.machine, PercorsoFoto(s.categoria(), QString::number(s.catalogue().middle)));
    };
    registry.add(std::move(photo));
}

}
