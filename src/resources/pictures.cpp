/*
 * Builds resource paths from a base name: drawings as SVG under one prefix, build-time renders as
 * PNG under another.
 */
#include "resources/pictures.h"

namespace calvetra {
QString picturePath(QStringView name)
{
    return QStringLiteral(":/pictures/") + name.toString() + QStringLiteral(".svg");
}

QString prerenderedPicturePath(QStringView name)
{
    return QStringLiteral(":/prerendered/") + name.toString() + QStringLiteral(".png");
}
}
