#pragma once
#include <QImage>
#include <QSize>
#include <QString>

namespace calvetra::drawings {

// The program's own drawings look the same wherever they are shown: the ten
// card editors carry the same command pictures. Each drawing is read when it
// is first shown and rendered once per size; every control showing it at
// that size shares the one image.

// The drawing at a resource path, fitted into `size` keeping its proportions
// and centred, on a transparent image of that size (in device pixels at the
// given ratio). A null image when the resource is no drawing or the size is empty.
QImage rendered(const QString &resourcePath, const QSize &size, qreal devicePixelRatio = 1);

}
