#pragma once
#include "desktop/forms/linkdialog.h"

namespace calvetra {

class Picture;

// The information window, with the maker's contact mail link.
class TfrmInfo : public LinkDialog {
    Q_OBJECT
public:
    explicit TfrmInfo(QWidget *owner);

    Picture *imgEmail;

    // The mail link handed to the desktop, quoted.
    static QString mailLink();

protected:
    void showEvent(QShowEvent *event) override;
    void openLink() override;
};

}
