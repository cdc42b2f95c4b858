/*
 * Decodes photos at the size they are shown and keeps one decode ahead on a QtConcurrent worker.
 * prepare starts a decode for a path and bounds; take hands it over when path, bounds and the
 * file's stamp still match, else decodes on the calling thread. The stamp, existence, size and
 * modification time, catches a file changed between prepare and take.
 */
#include "browse/slide.h"

#include "cards/archiviofoto.h"

#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

namespace calvetra {

QImage decodeSlide(const QString &path, const QSize &bounds)
{
    // Decoded at the slide's size: memory stays the same whatever the photo's size.
    return readPicture(path, bounds);
}

SlideAhead::~SlideAhead()
{
    // A decode still running must finish before the future it fills is destroyed.
    m_slide.waitForFinished();
}

SlideAhead::Stamp SlideAhead::stampOf(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return {true, info.size(), info.lastModified()};
}

void SlideAhead::prepare(const QString &path, const QSize &bounds)
{
    if (m_slide.isValid() && path == m_path && bounds == m_bounds && stampOf(path) == m_stamp)
        return;
    // Only one decode runs: the previous one ends before a new one replaces it.
    m_slide.waitForFinished();
    m_path = path;
    m_bounds = bounds;
    m_stamp = stampOf(path);
    m_slide = QtConcurrent::run(decodeSlide, path, bounds);
}

QImage SlideAhead::take(const QString &path, const QSize &bounds)
{
    if (m_slide.isValid() && path == m_path && bounds == m_bounds && stampOf(path) == m_stamp)
        return m_slide.result();
    m_slide.waitForFinished();
    // Dropping the stale future lets a later prepare for the same path start a fresh decode
    // instead of matching it.
    m_slide = QFuture<QImage>();
    return decodeSlide(path, bounds);
}

}
