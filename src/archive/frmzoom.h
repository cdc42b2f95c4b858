#pragma once
#include "cards/cardphoto.h"

#include <QDialog>

namespace calvetra {

class Picture;

// The photo on screen, enlarged to fill the screen; a click closes it.
class TfrmZoom : public QDialog {
    Q_OBJECT
public:
    explicit TfrmZoom(QWidget *owner);

    QWidget *panContainer;
    Picture *imgFoto;

    // The photo to show, decoded when the window is shown, at its size there.
    void setPhoto(const CardPhoto &photo) { m_photo = photo; }

public slots:
    void FormCreate();
    void FormShow();
    void imgFotoClick();
    void panContainerClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    CardPhoto m_photo;
};

}
