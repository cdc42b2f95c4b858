#pragma once
#include <QByteArray>
#include <QString>

namespace calvetra {

// The Windows-1252 code page, exact both ways for all 256 byte values: the five
// codes the code page leaves undefined map to the control characters of the
// same number, so every byte read is written back unchanged.
QString decodeCp1252(QByteArrayView bytes);

// A character the code page lacks becomes "?".
QByteArray encodeCp1252(QStringView text);

// True when every character of the text has a code in Windows-1252.
bool fitsCp1252(QStringView text);

}
