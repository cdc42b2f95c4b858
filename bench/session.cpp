/*
 * Holds the shared machinery of one benchmark run: number formatting, the progress line on
 * standard error, and helpers that drive the Qt event loop until a window is painted or answers
 * again. The Session owns the temporary folder, the measured catalogue, the card editor and the
 * large photo. setCatalogue points the program-folder override at the catalogue's folder, and the
 * destructor drops the editor before clearing that override. The editor and the large photo are
 * both made on first use and reused afterwards.
 */
#include "bench/session.h"

#include "archive/frmarchivio.h"
#include "cards/archiviofoto.h"
#include "desktop/forms/formbuilder.h"
#include "platform/files.h"
#include "platform/programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QImageWriter>
#include <QLocale>
#include <QPainter>
#include <QRadialGradient>
#include <QWidget>

#include <cstdio>
#include <stdexcept>
#include <unistd.h>

namespace calvetra::bench {

QString withThousands(qint64 n)
{
    QString digits = QString::number(n);
    // Commas go in every three digits counted from the right. For example, "1234567" gets one at
    // index 4, then at index 1, giving "1,234,567".
    for (int i = int(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(i, u',');
    return digits;
}

// ---- progress -------------------------------------------------------------

void Progress::step(const QString &what)
{
    // The clock starts at the first step, so the time shown counts from there, not from
    // construction.
    if (!m_clock.isValid())
        m_clock.start();
    ++m_done;
    m_what = what;
    draw();
}

void Progress::message(const QString &line)
{
    // On a terminal, a drawn progress line is erased first so the message gets a line of its own.
    // The progress line is then redrawn, but only while a step is under way.
    if (m_drawn && isatty(STDERR_FILENO))
        std::fputs("\r\033[K", stderr);
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    m_drawn = false;
    if (!m_what.isEmpty())
        draw();
}

void Progress::draw()
{
    // Elapsed time shows as minutes and zero-padded seconds, with the step count padded to two.
    // For example, 125000 ms at step 3 of 12 reads "[ 3/12 2:05]".
    const qint64 s = m_clock.isValid() ? m_clock.elapsed() / 1000 : 0;
    const QString line = QStringLiteral("[%1/%2 %3:%4] %5")
                             .arg(m_done, 2)
                             .arg(m_total)
                             .arg(s / 60)
                             .arg(s % 60, 2, 10, QLatin1Char('0'))
                             .arg(m_what);
    // On a terminal the line is redrawn in place; in a log each step has its own.
    if (isatty(STDERR_FILENO))
        std::fprintf(stderr, "\r\033[K%s", line.toLocal8Bit().constData());
    else
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
    m_drawn = true;
}

void Progress::finish()
{
    // Only a terminal needs the line erased; in a log, every drawn line already ended with a
    // newline. Clearing m_what stops later messages from redrawing.
    if (m_drawn && isatty(STDERR_FILENO))
        std::fputs("\r\033[K", stderr);
    m_drawn = false;
    m_what.clear();
}

// ---- windows --------------------------------------------------------------

namespace {
// Notes any paint of the object it filters, and never stops the event.
class PaintWatcher : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};
}

void showAndWaitPainted(QWidget &window)
{
    PaintWatcher watcher;
    window.installEventFilter(&watcher);
    showMaximised(&window);
    QElapsedTimer limit;
    limit.start();
    // Events are processed in slices of up to 50 ms, for at most 10 seconds in all.
    while (!watcher.painted && limit.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // The filter comes off before the local watcher is destroyed, whether or not a paint came.
    window.removeEventFilter(&watcher);
    if (!watcher.painted)
        throw std::runtime_error("the window was never painted");
}

void settle()
{
    QCoreApplication::processEvents();
}

void untilAnswering()
{
    bool answered = false;
    QObject marker;
    // The queued call is posted as an event to the marker. The loop blocks for events until it is
    // delivered, which means everything posted earlier has been handled.
    QMetaObject::invokeMethod(&marker, [&answered] { answered = true; }, Qt::QueuedConnection);
    while (!answered)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    // Timers that fell due meanwhile come after the posted events.
    QCoreApplication::processEvents();
}

// ---- session --------------------------------------------------------------

Session::Session(const Options &options, Progress &progress)
    : m_options(options),
      m_timing(options.quick ? quickTiming() : normalTiming()),
      m_progress(progress),
      m_root(QDir::tempPath() + QStringLiteral("/calvetra-bench-XXXXXX"))
{
    // QTemporaryDir fills in the XXXXXX template with a unique name; if it cannot create the
    // folder, the session cannot start.
    if (!m_root.isValid())
        throw std::runtime_error("cannot make the benchmark's temporary folder");
}

Session::~Session()
{
    // The editor is destroyed while the override still points at the catalogue's folder.
    m_editor.reset();
    testing::setProgramFolderOverride(QString());
}

QString Session::scratch(const QString &name) const
{
    // root() already ends in '/', so the name is appended directly.
    return root() + name;
}

QString Session::sibling(const QString &name) const
{
    return QCoreApplication::applicationDirPath() + u'/' + name;
}

const TDescrittoreCategoria &Session::categoria() const
{
    return calvetra::descriptor(TCategoria::Euro_02);
}

void Session::setCatalogue(Catalogue catalogue)
{
    m_catalogue = std::move(catalogue);
    testing::setProgramFolderOverride(m_catalogue.folder);
}

void Session::dropCatalogue()
{
    // The folder is deleted only when one was set; the catalogue is reset either way. The
    // program-folder override is left as it was.
    if (!m_catalogue.folder.isEmpty())
        QDir(m_catalogue.folder).removeRecursively();
    m_catalogue = Catalogue();
}

TfrmArchivio &Session::editor()
{
    // The editor is built with the session's wiring, and what is returned is the editor the wiring
    // hands out, not m_editor itself.
    if (!m_editor)
        m_editor = std::make_unique<TfrmArchivio>(TCategoria::Euro_02, m_wiring);
    // Reached as the catalogue's other windows reach it: its controls built.
    return *m_wiring.cardEditor(TCategoria::Euro_02);
}

void Session::showEditor()
{
    TfrmArchivio &e = editor();
    // The window is shown and awaited only when hidden; pending events are settled either way.
    if (!e.isVisible())
        showAndWaitPainted(e);
    settle();
}

void Session::hideEditor()
{
    if (m_editor)
        m_editor->hide();
    settle();
}

QString Session::storeLargePhotoForMiddleCard()
{
    // The store path comes from the middle card's number. Any file already there is removed first,
    // because QFile::copy does not overwrite.
    const QString stored = PercorsoFoto(categoria(), QString::number(m_catalogue.middle));
    makeFolder(photoFolder());
    QFile::remove(stored);
    if (!QFile::copy(largePhoto(), stored))
        throw std::runtime_error("the photo cannot be put in the photo store");
    return stored;
}

const QString &Session::largePhoto()
{
    // After the first call, the cached path is returned without drawing anything.
    if (!m_largePhoto.isEmpty())
        return m_largePhoto;
    // A coin on a cloth, with a camera's grain: the grain keeps the JPEG
    // as large as a real photo of this size, which a smooth drawing would not be.
    QImage photo(6000, 4000, QImage::Format_RGB32);
    {
        QPainter painter(&photo);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient cloth(0, 0, 0, photo.height());
        cloth.setColorAt(0, QColor(34, 52, 86));
        cloth.setColorAt(1, QColor(14, 22, 40));
        painter.fillRect(photo.rect(), cloth);
        QRadialGradient metal(QPointF(2800, 1800), 1900);
        metal.setColorAt(0, QColor(236, 214, 150));
        metal.setColorAt(0.55, QColor(196, 160, 86));
        metal.setColorAt(0.56, QColor(200, 200, 205));
        metal.setColorAt(1, QColor(120, 120, 128));
        painter.setBrush(metal);
        painter.setPen(QPen(QColor(90, 80, 60), 24));
        painter.drawEllipse(QPointF(3000, 2000), 1700, 1700);
    }
    // A fixed-seed linear congruential generator, so every run makes the same photo. The top five
    // bits minus 16 give an offset from -16 to 15, added equally to all three channels and clamped
    // to 0–255.
    quint32 grain = 0x2545F491u;
    for (int y = 0; y < photo.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            grain = grain * 1664525u + 1013904223u;
            const int d = int(grain >> 27) - 16;
            const QRgb p = line[x];
            line[x] = qRgb(qBound(0, qRed(p) + d, 255), qBound(0, qGreen(p) + d, 255), qBound(0, qBlue(p) + d, 255));
        }
    }
    const QString path = scratch(QStringLiteral("foto_24mp.jpg"));
    QImageWriter writer(path, "jpg");
    writer.setQuality(92);
    if (!writer.write(photo))
        throw std::runtime_error("cannot write the large photo");
    // The path is cached only after a successful write, so a failed write is retried on the next
    // call.
    m_largePhoto = path;
    return m_largePhoto;
}

}
