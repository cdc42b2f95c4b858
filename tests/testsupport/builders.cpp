/*
 * Builds coin cards, card files and pictures in memory for the tests. coin fills the five shown
 * fields, and cardWith, wanted and listed pass their own fixed or blank values to it. cardRecords
 * joins the encoded cards into one byte array. The image builders make opaque RGB32 pictures, and
 * jpegBytes encodes them through an in-memory buffer.
 */
#include "testsupport/builders.h"

#include <QBuffer>
#include <QImageWriter>

namespace calvetra::test {

TSchedaMoneta coin(const QString &codice, const QString &descrizione, const QString &nazione, const QString &anno,
                   const QString &mancolista)
{
    TSchedaMoneta card;
    card.Codice = codice;
    card.Descrizione = descrizione;
    card.Nazione = nazione;
    card.Anno = anno;
    card.Mancolista = mancolista;
    return card;
}

TSchedaMoneta cardWith(const QString &descrizione, const QString &mancolista)
{
    // The code comes from the description, so "Moneta 3" gets code "C-Moneta 3", and different
    // descriptions give different codes.
    return coin(QStringLiteral("C-") + descrizione, descrizione, QStringLiteral("Italia"), QStringLiteral("2002"),
                mancolista);
}

TSchedaMoneta wanted(const QString &codice, const QString &flag)
{
    return coin(codice, QStringLiteral("Moneta ") + codice, QStringLiteral("Italia"), QStringLiteral("2002"), flag);
}

TSchedaMoneta listed(const QString &codice, const QString &descrizione, const QString &nazione, const QString &catalogo,
                     const QString &anno)
{
    // The want-list flag is left blank here rather than taking coin's default.
    TSchedaMoneta card = coin(codice, descrizione, nazione, anno, QString());
    card.Catalogo = catalogo;
    return card;
}

QByteArray cardRecords(int count)
{
    QByteArray bytes;
    // A count of zero or less gives an empty array; otherwise the records follow one another in
    // order.
    for (int i = 1; i <= count; ++i)
        bytes += cardWith(QStringLiteral("Moneta %1").arg(i)).encode();
    return bytes;
}

QImage solidImage(QColor colour, QSize size)
{
    // RGB32 carries no alpha, so every filled or set colour is opaque.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QImage noisyImage(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7) % 256, (y * 13) % 256, (x * y) % 256));
    return image;
}

QImage detailedPicture(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb((x * 255) / size.width(), (y * 255) / size.height(), ((x ^ y) * 7) & 255);
    }
    return image;
}

QByteArray jpegBytes(const QImage &image, JpegOptions options)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(options.quality);
    writer.setProgressiveScanWrite(options.progressive);
    // The transformation is handed to the writer as the file's orientation, apart from the pixels
    // themselves.
    writer.setTransformation(options.turned);
    writer.write(image);
    return bytes;
}

QByteArray jpegBytes(QSize size, JpegOptions options)
{
    // The picture comes from detailedPicture, so the JPEG has detail throughout.
    return jpegBytes(detailedPicture(size), options);
}

}
