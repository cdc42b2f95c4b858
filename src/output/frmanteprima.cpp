/*
 * Sets up the card preview window on the shared card print dialog, which takes its form name,
 * caption and button text, then adds its own pictures and a blue-to-white separator strip. Its
 * last report step opens the report's own preview window on the filled card, where the user can
 * look at the page and print it from there.
 */
#include "output/frmanteprima.h"

#include "desktop/forms/formbuilder.h"
#include "desktop/forms/gradientbox.h"
#include "desktop/forms/palette.h"
#include "desktop/forms/picturebox.h"

namespace calvetra {

TfrmAnteprima::TfrmAnteprima(QWidget *owner, TfrmArchivio &editor)
    : CardPrintDialog(owner, editor, QStringLiteral("frmAnteprima"), QStringLiteral(" Anteprima di stampa"),
                      QStringLiteral("Mostra anteprima"))
{
    imgSezione04 = placePicture(this, "imgSezione04", {30, 142, 66, 69}, QStringLiteral("anteprima_icona"));
    icoInf02 = placePicture(this, "icoInf02", {112, 142, 209, 67}, QStringLiteral("anteprima_testo02"));
    shpSepara = place<GradientBox>(this, "shpSepara", 26, 122, 311, 6);
    shpSepara->setGradient(palette::kSeparatorBlue, Qt::white);
    shpSepara->setOutline(Qt::white);
    imgLogo01 = placePicture(this, "imgLogo01", {280, 31, 51, 81}, QStringLiteral("anteprima_figura"));
    icoInf01 = placePicture(this, "icoInf01", {28, 28, 225, 83}, QStringLiteral("anteprima_testo01"));
}

void TfrmAnteprima::runReport()
{
    // The preview lays the page out again from the filled objects.
    repDocumento.showReport(this);
}

}
