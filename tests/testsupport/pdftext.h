#pragma once
#include <QString>
#include <QTest>

namespace calvetra::test {

// The text of a PDF file, laid out as on the page (poppler's pdftotext).
QString pdfText(const QString &path);

// Whether poppler's pdftotext can be run here.
bool hasPdfText();

}

// Skips the running test where pdftotext is missing (a test that reads a PDF's text).
#define SKIP_WITHOUT_PDFTOTEXT()                                                                    \
    do {                                                                                            \
        if (!calvetra::test::hasPdfText())                                                          \
            QSKIP("pdftotext is not installed");                                                    \
    } while (false)
