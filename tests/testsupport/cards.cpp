#include "testsupport/cards.h"

namespace calvetra::test {

TSchedaMoneta cardWith(const QString &descrizione, const QString &mancolista)
{
    TSchedaMoneta s;
    s.Descrizione = descrizione;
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

}
