#pragma once
#include "cards/schedamoneta.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageIOHandler>
#include <QSize>

// Builders of the cards and pictures the suites work on, without windows.
namespace calvetra::test {

// A card with the fields the lists show and the want-list flag.
TSchedaMoneta coin(const QString &codice, const QString &descrizione, const QString &nazione = QStringLiteral("Italia"),
                   const QString &anno = QStringLiteral("2002"), const QString &mancolista = wantListNo());

// A card the card editor would save: the description and the other three
// required fields (code, country, year) set, with the given want-list flag.
TSchedaMoneta cardWith(const QString &descrizione, const QString &mancolista = wantListNo());

// The card "Moneta <codice>" with the given want-list flag.
TSchedaMoneta wanted(const QString &codice, const QString &flag = wantListYes());

// A card with the five fields of its summary line, the rest blank.
TSchedaMoneta listed(const QString &codice, const QString &descrizione, const QString &nazione = QString(),
                     const QString &catalogo = QString(), const QString &anno = QString());

// A card file of count records, the cards "Moneta 1" to "Moneta <count>".
QByteArray cardRecords(int count);

// A picture of one colour, to tell photos apart by their colour and size.
QImage solidImage(QColor colour, QSize size = QSize(40, 30));

// A picture that JPEG cannot compress much, for photo files of some size.
QImage noisyImage(QSize size);

// A picture with detail in every block, so its JPEG is as large as a
// photo's and any re-encoding shows in the bytes.
QImage detailedPicture(QSize size);

struct JpegOptions {
    int quality = 90;
    bool progressive = false;
    QImageIOHandler::Transformations turned = QImageIOHandler::TransformationNone; // as a camera records it
};

QByteArray jpegBytes(const QImage &image, JpegOptions options = {});
QByteArray jpegBytes(QSize size, JpegOptions options = {});

}
