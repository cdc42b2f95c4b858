#pragma once
#include <QDateTime>
#include <QFuture>
#include <QImage>
#include <QSize>
#include <QString>

namespace calvetra {

// A photo as one slide of the show: decoded and fitted, proportions kept,
// into the picture's bounds, so the screen never draws more pixels than it
// shows. A null image when the photo is missing or unreadable.
QImage decodeSlide(const QString &path, const QSize &bounds);

// The next slide, decoded on a worker thread while the current one is on
// screen, so that a photo change costs no decoding. One decode runs at a time.
class SlideAhead {
public:
    SlideAhead() = default;
    ~SlideAhead();
    SlideAhead(const SlideAhead &) = delete;
    SlideAhead &operator=(const SlideAhead &) = delete;

    void prepare(const QString &path, const QSize &bounds);

    // The slide of this photo: the one prepared ahead when it is for this
    // photo, these bounds and the file as it is now; otherwise decoded here.
    QImage take(const QString &path, const QSize &bounds);

private:
    struct Stamp {
        bool exists = false;
        qint64 size = 0;
        QDateTime modified;
        bool operator==(const Stamp &) const = default;
    };
    static Stamp stampOf(const QString &path);

    QString m_path;
    QSize m_bounds;
    Stamp m_stamp;
    QFuture<QImage> m_slide;
};

}
