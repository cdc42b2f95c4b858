#pragma once
#include "output/cardprintdialog.h"

namespace calvetra {

// The card preview window of one catalogue: shows the card its card editor
// shows in the report's preview window, from which it can be printed.
class TfrmAnteprima : public CardPrintDialog {
    Q_OBJECT
public:
    TfrmAnteprima(QWidget *owner, TfrmArchivio &editor);

    Picture *imgSezione04;
    Picture *icoInf02;
    GradientBox *shpSepara;
    Picture *imgLogo01;
    Picture *icoInf01;

protected:
    void runReport() override;
};

}
