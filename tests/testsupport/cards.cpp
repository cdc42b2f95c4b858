/*
 * Builds cards and pictures in memory for tests. cardWith fills the fields the editor requires,
 * cardRecords joins encoded cards, and the image builders make opaque RGB32 pictures.
 */
#include "testsupport/cards.h"

namespace calvetra::test {

TSchedaMoneta cardWith(const QString &descrizione, const QString &mancolista)
{
    TSchedaMoneta s;
    s.Descrizione = descrizione;
    // "Moneta 2" gets code "C-Moneta 2", so distinct descriptions give distinct codes.
    s.Codice = QStringLiteral("C-") + descrizione;
    s.Nazione = QStringLiteral("Italia");
    s.Anno = QStringLiteral("2002");
    s.Mancolista = mancolista;
    return s;
}

QByteArray cardRecords(int count)
{
    QByteArray bytes;
    for (int i = 1; i <= count; ++i)
        bytes += cardWith(QStringLiteral("Moneta %1").arg(i)).encode();
    return bytes;
}

QImage solidImage(QColor colour, QSize size)
{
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

}
