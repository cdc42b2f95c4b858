#pragma once
#include <QString>

namespace calvetra {

// The folder of the program file, with a trailing "/": every data file and
// folder of the program lives here. File names are appended to it directly.
QString CartellaProgramma();

namespace testing {
// Points the program folder elsewhere; for the test support only.
void setProgramFolderOverride(const QString &folder);
}

}
