#include "output/reportscheda.h"

#include "platform/formats.h"
#include "platform/text.h"
#include "resources/pictures.h"

#include <QPainter>
#include <QSvgRenderer>

namespace calvetra {

const std::array<QString, NumeroValoriScheda> &memoValoriScheda()
{
    static const std::array<QString, NumeroValoriScheda> names = {
        QStringLiteral("txtDescrizione"), QStringLiteral("txtCodice"),      QStringLiteral("txtNazione"),
        QStringLiteral("txtAnno"),        QStringLiteral("txtZecca"),       QStringLiteral("txtPeriodo"),
        QStringLiteral("txtTiratura"),    QStringLiteral("txtTipologia"),   QStringLiteral("txtMateriale"),
        QStringLiteral("txtQuotazione"),  QStringLiteral("txtRaffigurazione"), QStringLiteral("txtDisegnatore"),
        QStringLiteral("txtCatalogo"),    QStringLiteral("txtLuogo"),       QStringLiteral("txtColori"),
        QStringLiteral("txtContorno"),    QStringLiteral("txtPossessore"),  QStringLiteral("txtDritto"),
        QStringLiteral("txtVerso"),       QStringLiteral("txtRarita"),      QStringLiteral("txtCondizioni"),
        QStringLiteral("txtPeso"),        QStringLiteral("txtDiametro"),    QStringLiteral("txtSpessore"),
        QStringLiteral("txtNote"),
    };
    return names;
}

report::Report reportSchedaMoneta()
{
    return report::Report::load(QStringLiteral(":/reports/scheda_moneta.json"));
}

QImage logoStampa()
{
    QSvgRenderer renderer(picturePath(u"logo_stampa"));
    QImage logo(297, 184, QImage::Format_ARGB32_Premultiplied);
    logo.fill(Qt::white);
    QPainter painter(&logo);
    renderer.render(&painter, QRectF(logo.rect()));
    return logo;
}

QString testoCalce(const QDate &data, const QTime &ora)
{
    return QStringLiteral("Stampa eseguita in data ") + formatShortDate(data) + QStringLiteral(" alle ore ")
        + formatLongTime(ora);
}

void riempiSchedaMoneta(report::Report &scheda, const std::array<QString, NumeroValoriScheda> &valori,
                        const QImage &foto, const QDate &data, const QTime &ora)
{
    scheda.page(u"Page1").setOrientation(QPageLayout::Portrait);
    scheda.picture(u"imgLogo").setPicture(foto.isNull() ? logoStampa() : foto);
    for (std::size_t i = 0; i < valori.size(); ++i)
        scheda.memo(memoValoriScheda()[i]).setText(trimControls(valori[i]));
    scheda.memo(u"txtCalce").setText(testoCalce(data, ora));
}

}
