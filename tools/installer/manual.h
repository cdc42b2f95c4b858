#pragma once
#include <QString>

namespace calvetra {

// Writes the user manual, built from the program's own help texts, as a PDF.
// False when the file could not be written whole; nothing is left at the path then.
bool writeManual(const QString &path);

}
