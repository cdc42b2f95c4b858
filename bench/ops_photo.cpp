// Loading a card's photo: a 24-megapixel camera JPEG in the photo store,
// loaded by the card editor as it loads a card's photo, against Qt's own
// reader decoding the same file to the size the editor shows.
#include "archive/frmarchivio.h"
#include "bench/bench.h"
#include "bench/measure.h"
#include "bench/references.h"
#include "bench/session.h"
#include "cards/cardphoto.h"

#include <QFile>
#include <QImage>
#include <QLabel>

#include <stdexcept>

namespace calvetra::bench {

void registerPhoto(Registry &registry)
{
    Operation op;
    op.name = QStringLiteral("photo load, 24-megapixel JPEG");
    op.scope = Scope::Once;
    op.reference = QStringLiteral("Qt's JPEG reader at the shown size");
    // Each run takes long enough for the machine's load to change in
    // between, so the two readers take turns.
    op.calvetra = [](Session &s, Row &row) {
        TfrmArchivio &editor = s.editor();
        s.showEditor();
        const Catalogue &c = s.catalogue();
        const QString source = s.largePhoto();
        const QString stored = s.storeLargePhotoForMiddleCard();
        // The reader is given the size the editor decodes at, learnt from one load.
        editor.showCard(c.middleCard, c.middle);
        QSize whole = editor.cardPhoto().size();
        QSize shown = editor.cardPhoto().shown().size();
        if (shown.isEmpty())
            throw std::runtime_error("the card editor cannot read the photo");
        const auto [calvetra, qt] = timeInTurns(s.timing(), inThisProcess([&] {
                                                    editor.CaricaFotoScheda();
                                                    if (!editor.cardPhoto().isJpegFile())
                                                        throw std::runtime_error("the card editor cannot read the photo");
                                                    whole = editor.cardPhoto().size();
                                                    shown = editor.cardPhoto().shown().size();
                                                }),
                                                qtDecode(s, source, shown), &row.calvetra.peakMiB, &row.machine.peakMiB);
        QFile::remove(stored);
        editor.CaricaFotoScheda();
        row.calvetra.time = calvetra;
        row.machine.time = qt;
        row.note = QStringLiteral("the card editor's own load: a %1 × %2 photo (%3 MiB file) read from the store "
                                  "and decoded at the frame's %4 × %5, against Qt's reader decoding the "
                                  "same file to the same size: the decode alone, which the load cannot "
                                  "undercut; peak memory: rise during the load")
                       .arg(whole.width())
                       .arg(whole.height())
                       .arg(double(fileSize(source)) / (1024.0 * 1024.0), 0, 'f', 1)
                       .arg(shown.width())
                       .arg(shown.height());
        noteReference(row, QStringLiteral("Qt's reader"));
    };
    registry.add(std::move(op));
}

}
