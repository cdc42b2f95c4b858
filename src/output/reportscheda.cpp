#include "output/reportscheda.h"

#include "platform/formats.h"
#include "platform/text.h"

namespace calvetra {

const std::array<QString, CardValueCount> &cardValueMemos()
{
    static const std::array<QString, CardValueCount> names = [] {
        std::array<QString, CardValueCount> memos;
        for (std::size_t i = 0; i < memos.size(); ++i)
            memos[i] = descriptiveFields()[i].controlName();
        return memos;
    }();
    return names;
}

report::Report cardReportDesign()
{
    return report::Report::load(QStringLiteral(":/reports/scheda_moneta.json"));
}

QString footerText(const QDate &data, const QTime &ora)
{
    return QStringLiteral("Stampa eseguita in data ") + formatShortDate(data) + QStringLiteral(" alle ore ")
        + formatLongTime(ora);
}

void fillCardReport(report::Report &scheda, const std::array<QString, CardValueCount> &valori,
                        const QImage &foto, const QDate &data, const QTime &ora)
{
    scheda.page(u"Page1").setOrientation(QPageLayout::Portrait);
    scheda.picture(u"imgLogo").setPicture(foto);
    for (std::size_t i = 0; i < valori.size(); ++i)
        scheda.memo(cardValueMemos()[i]).setText(trimControls(valori[i]));
    scheda.memo(u"txtCalce").setText(footerText(data, ora));
}

}
