#pragma once
#include <QString>

namespace calvetra::test {

// The text of a PDF file, laid out as on the page (poppler's pdftotext).
QString pdfText(const QString &path);

}
