#pragma once
#include <QString>

namespace calvetra {
// Resource path of one of the program's own pictures, by its base name ("cmd_salva").
QString picturePath(QStringView name);
// Resource path of a drawing rendered at build time at the one size it is shown at.
QString prerenderedPicturePath(QStringView name);
}
