#include "output/frmstampa.h"

#include "desktop/forms/formbuilder.h"
#include "desktop/forms/picturebox.h"

namespace calvetra {

TfrmStampa::TfrmStampa(QWidget *owner, TfrmArchivio &editor)
    : CardPrintDialog(owner, editor, QStringLiteral("frmStampa"), QStringLiteral(" Stampa scheda"),
                      QStringLiteral("Stampa"))
{
    imgLogo01 = placePicture(this, "imgLogo01", {22, 26, 317, 198}, QStringLiteral("stampa_info"));
}

void TfrmStampa::runReport()
{
    // Cancelling the print dialog is no failure: the window closes all the same.
    repDocumento.print(this);
}

}
