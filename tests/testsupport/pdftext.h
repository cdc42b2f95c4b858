#pragma once
#include <QString>
#include <QTest>

namespace calvetra::test {

// The text of a PDF file, laid out as on the page (poppler's pdftotext).
QString pdfText(const QString &path);

// Whether poppler's pdftotext can be run here.
bool hasPdfText();

// Every word of a PDF file where pdftotext -bbox places it, one a line:
// "page xMin yMin xMax yMax word", pages from 1, in points from the page's
// top-left corner, in the order pdftotext gives them.
QString pdfWordPlaces(const QString &path);

// Where two such listings differ by more than toleranceMm, or in their
// words or pages, one difference a line; empty when they agree.
QString differentPlaces(const QString &expected, const QString &actual, double toleranceMm);
// The same for a PDF file against a listing recorded in a fixture file.
QString placesDifferingFrom(const QString &fixture, const QString &pdf, double toleranceMm);

}

// Skips the running test where pdftotext is missing (a test that reads a PDF's text).
#define SKIP_WITHOUT_PDFTOTEXT()                                                                    \
    do {                                                                                            \
        if (!calvetra::test::hasPdfText())                                                          \
            QSKIP("pdftotext is not installed");                                                    \
    } while (false)
