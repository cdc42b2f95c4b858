#pragma once
#include "desktop/forms/linkdialog.h"

namespace calvetra {

class Picture;

// The splash window: the maker's picture and web page.
class TfrmSplash : public LinkDialog {
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget *owner);

    Picture *imgWeb;

protected:
    void showEvent(QShowEvent *event) override;
    void openLink() override;
};

}
