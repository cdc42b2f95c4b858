#pragma once
#include <QString>
#include <QUrl>

namespace calvetra {

// The address the desktop opens for a command text: a quoted file path, a bare
// web address or a quoted mail link. One pair of surrounding double quotes is
// stripped; no command line is ever built from the text.
QUrl urlForCommand(const QString &command);

// Hands the command to the desktop's opener and returns at once; the outcome
// is neither waited for nor reported.
void openCommand(const QString &command);

}
