#pragma once
#include <QDialog>

class QPushButton;

namespace calvetra {

class LinkText;
class Picture;

// The information window, with the maker's contact mail link.
class TfrmInfo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInfo(QWidget *owner);

    Picture *imgEmail;
    LinkText *lnkWeb;
    QPushButton *btnChiudi;

    // The mail link handed to the desktop, quoted.
    static QString mailLink();

public slots:
    void btnChiudiClick();
    void lnkWebClick();
    void lnkWebMouseDown();
    void lnkWebMouseUp();

protected:
    void showEvent(QShowEvent *event) override;
};

}
