#pragma once
#include "output/cardprintdialog.h"

namespace calvetra {

// The card print window of one catalogue: prints the card its card editor
// shows through the print dialog.
class TfrmStampa : public CardPrintDialog {
    Q_OBJECT
public:
    TfrmStampa(QWidget *owner, TfrmArchivio &editor);

    Picture *imgLogo01;

protected:
    void runReport() override;
};

}
