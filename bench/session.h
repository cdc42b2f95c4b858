#pragma once
// One run of the benchmark: its options and timing, its temporary program
// folder, the catalogue being measured, and what the operations share (the
// card editor, the large photo).
#include "archive/wiring.h"
#include "bench/catalogue.h"
#include "bench/measure.h"
#include "shell/startup.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class QWidget;

namespace calvetra {
class TfrmArchivio;
}

namespace calvetra::bench {

struct Options {
    QList<int> sizes{1, 1000, 100000};
    bool quick = false;
    QString outDir;
    QString only; // only the operations whose name holds one of these texts, comma-separated
    quint64 seed = kDefaultSeed;
};

// The line on the standard error that says how far the run is.
class Progress {
public:
    void setTotal(int steps) { m_total = steps; }
    void step(const QString &what);
    void message(const QString &line);
    void finish();

private:
    void draw();
    int m_total = 0;
    int m_done = 0;
    QString m_what;
    QElapsedTimer m_clock;
    bool m_drawn = false;
};

class Session {
public:
    Session(const Options &options, Progress &progress);
    ~Session();

    const Options &options() const { return m_options; }
    const Timing &timing() const { return m_timing; }
    Progress &progress() { return m_progress; }

    // A file in the run's own folder, outside every program folder.
    QString scratch(const QString &name) const;
    // A program next to the benchmark (the start-up probes).
    QString sibling(const QString &name) const;
    QString root() const { return m_root.path() + u'/'; }

    // The catalogue measured: its folder is the program folder meanwhile.
    const TDescrittoreCategoria &categoria() const;
    void setCatalogue(Catalogue catalogue);
    const Catalogue &catalogue() const { return m_catalogue; }
    void dropCatalogue();

    // The catalogue's card editor, built once, as the start-up builds it.
    TfrmArchivio &editor();
    // The editor on screen and painted, as the main menu leaves it.
    void showEditor();
    void hideEditor();

    // A 24-megapixel camera photo as a JPEG file, made on first use.
    const QString &largePhoto();
    // Puts that photo into the photo store as the middle card's photo, and
    // gives the stored file's path.
    QString storeLargePhotoForMiddleCard();

private:
    Options m_options;
    Timing m_timing;
    Progress &m_progress;
    QTemporaryDir m_root;
    Catalogue m_catalogue;
    Wiring m_wiring{catalogueWindowOpeners()};
    std::unique_ptr<TfrmArchivio> m_editor;
    QString m_largePhoto;
};

// Shows a window (maximised, as the main menu opens a card editor) and
// returns once it has been painted.
void showAndWaitPainted(QWidget &window);
// Lets the event loop deliver what is pending (paints of changed controls).
void settle();
// Returns once the window's thread has handled an event posted now, as the
// next key or click would be: what a command left queued for later (a
// zero-time timer, a layout, a paint) is then done. A row ends here, when
// the window answers again, not when the handler returns.
void untilAnswering();

// "1,000"
QString withThousands(qint64 n);

}
