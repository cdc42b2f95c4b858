#pragma once
#include <QString>

namespace calvetra {

// Writes the user manual, built from the program's own help texts, as a PDF.
bool writeManual(const QString &path);

}
