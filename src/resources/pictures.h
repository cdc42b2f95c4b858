#pragma once
#include <QString>

namespace calvetra {
// Resource path of one of the program's own pictures, by its base name ("cmd_salva").
QString picturePath(QStringView name);
}
