/*
 * Declares the splash dialog built for an owner: its globe picture, web link and Chiudi button,
 * and slots for the button and link events.
 */
#pragma once
#include <QDialog>

class QPushButton;

namespace calvetra {

class LinkText;
class Picture;

// The splash window: the maker's picture and web page.
class TfrmSplash : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget *owner);

    Picture *imgWeb;
    LinkText *lnkWeb;
    QPushButton *btnChiudi;

public slots:
    void btnChiudiClick();
    void lnkWebClick();
    void lnkWebMouseDown();
    void lnkWebMouseUp();

protected:
    void showEvent(QShowEvent *event) override;
};

}
