// The slide show's photo change: a catalogue of a few cards, each with a
// 24-megapixel camera photo in its photo folder, stepped on by the window's
// own advance step once the next slide has been prepared ahead, as the six
// seconds between two slides leave it. Held against Qt's JPEG reader
// decoding the same photo alone; its memory too, which a slide fitted to
// the screen keeps far below the photo's.
#include "bench/bench.h"
#include "bench/catalogue.h"
#include "bench/measure.h"
#include "bench/references.h"
#include "bench/session.h"
#include "browse/frmslideshow.h"
#include "cards/archiviofoto.h"
#include "desktop/forms/picturebox.h"
#include "platform/programfolder.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>

#include <stdexcept>

namespace calvetra::bench {
namespace {

constexpr int kShowCards = 3;

// The show's own catalogue in its own program folder, for as long as it
// lives; the catalogue being measured is the program folder again after.
class ShowCatalogue {
public:
    explicit ShowCatalogue(Session &s) : m_session(s)
    {
        const QString folder = s.scratch(QStringLiteral("slideshow/"));
        QDir(folder).removeRecursively();
        if (!QDir().mkpath(folder))
            throw std::runtime_error("cannot make the slide show's folder");
        makeCatalogue(folder, s.categoria(), kShowCards, s.options().seed);
        testing::setProgramFolderOverride(folder);
        QDir().mkpath(photoFolder());
        for (int card = 1; card <= kShowCards; ++card) {
            const QString path = PercorsoFoto(s.categoria(), QString::number(card));
            QFile::remove(path);
            if (!QFile::copy(s.largePhoto(), path))
                throw std::runtime_error("cannot copy the photo into the photo folder");
        }
        m_folder = folder;
    }
    ~ShowCatalogue()
    {
        testing::setProgramFolderOverride(m_session.catalogue().folder);
        QDir(m_folder).removeRecursively();
    }
    ShowCatalogue(const ShowCatalogue &) = delete;
    ShowCatalogue &operator=(const ShowCatalogue &) = delete;

private:
    Session &m_session;
    QString m_folder;
};

}

void registerSlideShow(Registry &registry)
{
    Operation next;
    next.name = QStringLiteral("slide show: next photo (24 megapixels)");
    next.scope = Scope::Once;
    next.reference = QStringLiteral("Qt's JPEG reader alone");
    next.calvetra = [](Session &s, Row &row) {
        ShowCatalogue catalogue(s);
        TfrmSlideshow window(nullptr, s.categoria().Categoria);
        window.show();
        settle();
        // The bench steps the show itself, not the six-second timer.
        window.Timer->stop();
        const QSize photoSize = QImageReader(s.largePhoto()).size();
        const auto waitAhead = [] { QThreadPool::globalInstance()->waitForDone(); };
        int shown = 0;
        row.calvetra.time = timeRuns(
            s.timing(), [&] { window.cmdAvantiClick(); },
            [&] {
                waitAhead();
                // After the last card the show starts again without a change
                // of photo: that step is taken here, untimed.
                if (window.lblPosizione->text().toInt() >= kShowCards) {
                    window.cmdAvantiClick();
                    waitAhead();
                }
            },
            [&] {
                shown = window.lblPosizione->text().toInt();
                if (shown < 1 || window.imgFoto->size().isEmpty())
                    throw std::runtime_error("the show shows no card");
            },
            &row.calvetra.peakMiB);

        // A whole cycle's memory: the change and the decode of the slide after it.
        std::optional<double> cycleMiB;
        {
            waitAhead();
            if (window.lblPosizione->text().toInt() >= kShowCards)
                window.cmdAvantiClick();
            waitAhead();
            const PeakMemory peak;
            window.cmdAvantiClick();
            waitAhead();
            cycleMiB = peak.riseMiB();
        }
        // The show's memory is the larger of the two: the decode ahead is part of every change.
        row.calvetra.peakMiB = std::max(row.calvetra.peakMiB.value_or(0), *cycleMiB);
        row.note = QStringLiteral("cmdAvantiClick over %1 cards with %2 × %3 photos, the next slide prepared "
                                  "ahead; slide %4 × %5; peak memory: the rise over one change and the "
                                  "next slide's decode (%6 MiB)")
                       .arg(kShowCards)
                       .arg(photoSize.width())
                       .arg(photoSize.height())
                       .arg(window.imgFoto->width())
                       .arg(window.imgFoto->height())
                       .arg(*cycleMiB, 0, 'f', 1);
        window.close();
    };
    next.machine = qtDecodeOfLargePhoto();
    next.target = QStringLiteral("< 100 ms, memory below the reader's");
    next.check = [](const Row &row) {
        return row.calvetra.time && row.calvetra.time->median < 100 && row.memoryRatio() && *row.memoryRatio() < 1;
    };
    registry.add(std::move(next));
}

}
