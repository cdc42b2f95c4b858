#include "resources/pictures.h"

namespace calvetra {
QString picturePath(QStringView name)
{
    return QStringLiteral(":/pictures/") + name.toString() + QStringLiteral(".svg");
}
}
