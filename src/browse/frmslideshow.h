#pragma once
#include "browse/slide.h"
#include "cards/categorie.h"

#include <QDialog>

class QLabel;
class QTimer;

namespace calvetra {

class Picture;

// The slide show of one catalogue: its cards' photos full screen, one every
// six seconds in card order, starting again after the last card; a click on
// the photo or around it ends the show.
class TfrmSlideshow : public QDialog {
    Q_OBJECT
public:
    TfrmSlideshow(QWidget *owner, TCategoria category);
    ~TfrmSlideshow() override;

    const TDescrittoreCategoria &descriptor() const { return m_descriptor; }

    QWidget *panContainer;
    Picture *imgFoto;
    Picture *imgBianco;  // never shown: the picture before the first photo and for a photo that cannot be read
    Picture *cmdAvanti;  // never shown: its click is the advance step
    QLabel *lblPosizione; // never shown: the number of the card on screen
    QTimer *Timer;

public slots:
    void FormCreate();
    void FormShow();
    void TimerTimer();
    void cmdAvantiClick();
    void subApriFoto();
    void imgFotoClick();
    void panContainerClick();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void showBlank();
    void prepareAhead(qint64 cardNumber);

    const TDescrittoreCategoria &m_descriptor;
    SlideAhead m_ahead;
};

}
