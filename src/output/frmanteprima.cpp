#include "output/frmanteprima.h"

#include "platform/forms/formbuilder.h"
#include "platform/forms/gradientbox.h"
#include "platform/forms/palette.h"
#include "platform/forms/picture.h"
#include "resources/pictures.h"

namespace calvetra {

TfrmAnteprima::TfrmAnteprima(QWidget *owner, TfrmArchivio &editor)
    : CardPrintDialog(owner, editor, QStringLiteral("frmAnteprima"), QStringLiteral(" Anteprima di stampa"),
                      QStringLiteral("Mostra anteprima"))
{
    imgSezione04 = place<Picture>(this, "imgSezione04", 30, 142, 66, 69);
    imgSezione04->setSource(picturePath(u"anteprima_icona"));
    icoInf02 = place<Picture>(this, "icoInf02", 112, 142, 209, 67);
    icoInf02->setSource(picturePath(u"anteprima_testo02"));
    shpSepara = place<GradientBox>(this, "shpSepara", 26, 122, 311, 6);
    shpSepara->setGradient(palette::kSeparatorBlue, Qt::white);
    shpSepara->setOutline(Qt::white);
    imgLogo01 = place<Picture>(this, "imgLogo01", 280, 31, 51, 81);
    imgLogo01->setSource(picturePath(u"anteprima_figura"));
    icoInf01 = place<Picture>(this, "icoInf01", 28, 28, 225, 83);
    icoInf01->setSource(picturePath(u"anteprima_testo01"));
}

void TfrmAnteprima::runReport()
{
    // The preview lays the page out again from the filled objects.
    repDocumento.showReport(this);
}

}
