#pragma once
#include <QDialog>
#include <QRect>

class QPushButton;

namespace calvetra {

class LinkText;
class Picture;

// A small window with a "Chiudi" button and one link text beside a picture
// that shares its click: the help, information and splash windows. The link
// looks pressed while the mouse button is held on it.
class LinkDialog : public QDialog {
    Q_OBJECT
public:
    LinkText *lnkWeb = nullptr;
    QPushButton *btnChiudi = nullptr;

public slots:
    void btnChiudiClick();
    void lnkWebClick();
    void lnkWebMouseDown();
    void lnkWebMouseUp();

protected:
    using QDialog::QDialog;

    // The "Chiudi" button, which closes the window and starts with the focus.
    QPushButton *placeCloseButton(QWidget *parent, const QRect &geometry);
    // The link text at its place, paired with the picture beside it.
    LinkText *placeLink(QWidget *parent, const QPoint &position, const QString &text, Picture *picture);

    // Where the link leads, handed to the desktop.
    virtual void openLink() = 0;
};

}
