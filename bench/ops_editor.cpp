// The card editor, driven through its real command slots over the
// catalogue's card file. Each command opens the file, reads or writes one
// record and closes it again; the reference does the same with the bare
// system calls. The cards have no photos, but for the saves: loading a
// large photo is measured on its own.
#include "archive/frmarchivio.h"
#include "bench/bench.h"
#include "bench/measure.h"
#include "bench/references.h"
#include "bench/session.h"
#include "cards/archiviofoto.h"
#include "cards/cardphoto.h"
#include "platform/files.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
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

// The middle card on screen as the editor's commands show a card: its
// fields, then its photo from the store.
void showMiddleCard(Session &s)
{
    const Catalogue &c = s.catalogue();
    s.editor().showCard(c.middleCard, c.middle);
}

// The middle card saved once with the photo on screen (the placeholder), as
// a card saved with a photo has it in the store; gives the photo's path.
QString storeMiddlePhoto(Session &s)
{
    const QString path = PercorsoFoto(s.categoria(), QString::number(s.catalogue().middle));
    makeFolder(photoFolder());
    CardPhoto photo = CardPhoto::fromPicture(s.editor().photo());
    writePhoto(photo, path);
    return path;
}

// The middle card back without a photo, and the editor showing none.
void dropMiddlePhoto(Session &s)
{
    QFile::remove(PercorsoFoto(s.categoria(), QString::number(s.catalogue().middle)));
    showMiddleCard(s);
}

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
        noteReferenceHere(row, QStringLiteral("the one-record read"));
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
        Wiring wiring{catalogueWindowOpeners()};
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
        noteReferenceHere(row, QStringLiteral("the empty window"));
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
        noteReferenceHere(row, QStringLiteral("the empty window"));
    };
    registry.add(std::move(open));

    for (const Move &move : kMoves)
        registry.add(moveOperation(move));

    Operation append;
    append.name = QStringLiteral("card editor: save by append");
    append.reference = QStringLiteral("record appended at the end, synced");
    append.calvetra = [](Session &s, Row &row) {
        TfrmArchivio &editor = s.editor();
        s.showEditor();
        const Catalogue &c = s.catalogue();
        const QString stored = storeMiddlePhoto(s);
        const QString added = PercorsoFoto(s.categoria(), QString::number(c.cards + 1));
        row.calvetra.time = timeRuns(
            s.timing(), [&] { editor.cmdSalvaClick(); },
            [&] {
                showMiddleCard(s);
                editor.lblPosizione->clear();
                settle();
            },
            [&] {
                expectPosition(editor, c.cards + 1);
                if (fileSize(added) != fileSize(stored))
                    throw std::runtime_error("the new card's photo is not the one shown");
                truncateFile(c.cardFile, c.bytes);
                QFile::remove(added);
            });
        dropMiddlePhoto(s);
        row.note = QStringLiteral("the card shown, with its stored photo, saved as a new card: the record "
                                  "appended and the photo's JPEG bytes written for it as they are");
    };
    append.machine = [](Session &s, Row &row) {
        const Catalogue &c = s.catalogue();
        const QByteArray record = c.middleCard.encode();
        row.machine.time = timeRuns(
            s.timing(), [&] { writeAt(c.cardFile, c.bytes, record); }, {},
            [&] { truncateFile(c.cardFile, c.bytes); });
        noteReferenceHere(row, QStringLiteral("the one-record write"));
    };
    // The record is on the disk before the save says so: the disk's flush
    // is part of every save.
    append.target = QStringLiteral("< 2 ms, flat");
    append.check = medianUnder(2.0);
    append.acrossSizes = staysFlat();
    registry.add(std::move(append));

    Operation overwrite;
    overwrite.name = QStringLiteral("card editor: save by overwrite");
    overwrite.reference = QStringLiteral("record written in place, synced");
    overwrite.calvetra = [](Session &s, Row &row) {
        TfrmArchivio &editor = s.editor();
        s.showEditor();
        const Catalogue &c = s.catalogue();
        const QString stored = storeMiddlePhoto(s);
        const QDateTime written = QFileInfo(stored).lastModified();
        row.calvetra.time = timeRuns(
            s.timing(), [&] { editor.cmdSalvaClick(); },
            [&] {
                showMiddleCard(s);
                settle();
            },
            [&] { expectPosition(editor, c.middle); });
        if (QFileInfo(stored).lastModified() != written)
            throw std::runtime_error("the save wrote the unchanged photo again");
        dropMiddlePhoto(s);
        row.note = QStringLiteral("the card shown as read, its stored photo unchanged: the record alone is written");
    };
    overwrite.machine = [](Session &s, Row &row) {
        const Catalogue &c = s.catalogue();
        const QByteArray record = c.middleCard.encode();
        row.machine.time
            = timeRuns(s.timing(), [&] { writeAt(c.cardFile, (c.middle - 1) * kRecord, record); });
        noteReferenceHere(row, QStringLiteral("the one-record write"));
    };
    overwrite.target = QStringLiteral("< 2 ms, flat");
    overwrite.check = medianUnder(2.0);
    overwrite.acrossSizes = staysFlat();
    registry.add(std::move(overwrite));

    // What a save adds when the photo changed to a picture that is not a
    // JPEG file (a camera still, or the placeholder once the photo is
    // deleted): the picture encoded once and written to the photo store.
    Operation photo;
    photo.name = QStringLiteral("card editor: the save's photo store, photo changed");
    photo.reference = QStringLiteral("dd of the JPEG's bytes");
    photo.calvetra = [](Session &s, Row &row) {
        TfrmArchivio &editor = s.editor();
        s.showEditor();
        showMiddleCard(s);
        makeFolder(photoFolder());
        const QImage picture = editor.photo();
        row.calvetra.time = timeRuns(
            s.timing(),
            [&] {
                if (!editor.SalvaFotoScheda())
                    throw std::runtime_error("the photo store cannot write the photo");
            },
            [&] { editor.setPhoto(picture); });
        row.note = QStringLiteral("the editor's own store of the photo: a %1 × %2 picture (the placeholder) "
                                  "encoded and written")
                       .arg(picture.width())
                       .arg(picture.height());
    };
    photo.machine = [](Session &s, Row &row) {
        rawWriteLike(s, row.machine, PercorsoFoto(s.categoria(), QString::number(s.catalogue().middle)));
        noteReference(row, QStringLiteral("dd"));
        dropMiddlePhoto(s);
    };
    registry.add(std::move(photo));
}

}
