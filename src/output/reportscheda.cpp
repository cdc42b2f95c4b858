/*
 * Builds the parts of the card report. The memo names are taken from the descriptive fields'
 * control names, and the stored design is loaded from the resources. The fill writes page
 * orientation, photo, values and footer into the named objects of a loaded design.
 */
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

QString footerText(const QDate &date, const QTime &time)
{
    return QStringLiteral("Stampa eseguita in data ") + formatShortDate(date) + QStringLiteral(" alle ore ")
        + formatLongTime(time);
}

void fillCardReport(report::Report &cardReport, const std::array<QString, CardValueCount> &values,
                        const QImage &photo, const QDate &date, const QTime &time)
{
    cardReport.page(u"Page1").setOrientation(QPageLayout::Portrait);
    cardReport.picture(u"imgLogo").setPicture(photo);
    // Value i goes to memo i, so the values must come in the descriptive fields' order.
    for (std::size_t i = 0; i < values.size(); ++i)
        cardReport.memo(cardValueMemos()[i]).setText(trimControls(values[i]));
    cardReport.memo(u"txtCalce").setText(footerText(date, time));
}

}
