#include "output/cardprintdialog.h"

#include "archive/frmarchivio.h"
#include "desktop/forms/formbuilder.h"
#include "desktop/forms/gradientbox.h"
#include "desktop/forms/palette.h"
#include "desktop/forms/perusewindow.h"
#include "desktop/forms/picturebox.h"
#include "desktop/report/printing.h"
#include "output/reportscheda.h"
#include "platform/formats.h"
#include "resources/pictures.h"

#include <QKeyEvent>
#include <QPushButton>

namespace calvetra {
namespace {

// The design is compiled in; should it still not load, the report stays
// empty and the first fill reports the failure like any other.
report::Report cardReport()
{
    try {
        return cardReportDesign();
    } catch (...) {
        return report::Report();
    }
}

QPushButton *button(QWidget *form, const char *name, int x, const QString &text)
{
    const QFont font = defaultFont();
    return placeButton(form, name, {x, 243, 145, 28}, text, &font);
}

}

CardPrintDialog::CardPrintDialog(QWidget *owner, TfrmArchivio &editor, const QString &kind, const QString &caption,
                                 const QString &buttonText)
    : QDialog(owner), repDocumento(cardReport()), m_editor(editor)
{
    setObjectName(kind + editor.descriptor().NomeCategoria);
    makeFixedDialog(this, caption, 364, 287);
    fillBackground(this, palette::kSteelBlue, Qt::white);

    shpSfondo = place<GradientBox>(this, "shpSfondo", 18, 18, 326, 215);
    shpSfondo->setFill(Qt::white);
    shpSfondo->setOutline(Qt::white);
    imgLogo = place<Picture>(this, "imgLogo", 352, 256, 297, 184);
    imgLogo->setSource(picturePath(u"logo_stampa"));
    imgLogo->hide();
    btnAnnulla = button(this, "btnAnnulla", 18, QStringLiteral("Annulla"));
    btnStampa = button(this, "btnStampa", 200, buttonText);
    imgTemp = place<Picture>(this, "imgTemp", 352, 248, 297, 184);
    imgTemp->setSource(picturePath(u"logo_stampa"));
    imgTemp->hide();
    setTabOrder(btnAnnulla, btnStampa);

    connect(btnAnnulla, &QPushButton::clicked, this, &CardPrintDialog::btnAnnullaClick);
    connect(btnStampa, &QPushButton::clicked, this, &CardPrintDialog::btnStampaClick);
    FormCreate();
}

void CardPrintDialog::FormCreate()
{
    ImpostaFormati();
}

void CardPrintDialog::showEvent(QShowEvent *event)
{
    placeOnShow(this, event, ShowPlace::OwnerCentre, [this] { FormShow(); });
    QDialog::showEvent(event);
}

void CardPrintDialog::keyPressEvent(QKeyEvent *event)
{
    // Neither button is the cancel button, so Esc closes nothing here.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CardPrintDialog::FormShow()
{
    // The photo is decoded at the size its box prints at, so a camera photo
    // of any size prints sharp and costs the same memory.
    constexpr double kPhotoDotsPerInch = 300; // as fine as a photo print shows
    QImage photo;
    try {
        const QSizeF box = repDocumento.picture(u"imgLogo").geometry.size() / report::kUnitsPerMm / 25.4
                           * kPhotoDotsPerInch;
        photo = m_editor.cardPhoto().picture(box.toSize());
    } catch (...) {
        photo = QImage();
    }
    imgLogo->setImage(photo.isNull() ? imgTemp->image() : photo);
}

void CardPrintDialog::btnAnnullaClick()
{
    close();
}

void CardPrintDialog::btnStampaClick()
{
    const bool done = report::guardPrinting(this, [this] {
        std::array<QString, CardValueCount> values;
        for (int i = 0; i < CardValueCount; ++i)
            values[std::size_t(i)] = m_editor.fieldText(i);
        const QDate date = QDate::currentDate();
        const QTime time = QTime::currentTime();
        fillCardReport(repDocumento, values, imgLogo->image(), date, time);
        repDocumento.prepare();
        runReport();
    });
    // After a failure the window stays open, as the user left it.
    if (done)
        close();
}

}
