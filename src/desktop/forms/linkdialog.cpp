/*
 * Wires a link dialog's close button and link text to its slots. Pressing the link, or the picture
 * paired with it, gives the link its pressed look and releasing takes it away. A click puts the
 * link back at rest and then calls the subclass's openLink.
 */
#include "desktop/forms/linkdialog.h"

#include "desktop/forms/formbuilder.h"
#include "desktop/forms/linktext.h"

#include <QPushButton>

namespace calvetra {

QPushButton *LinkDialog::placeCloseButton(QWidget *parent, const QRect &geometry)
{
    // The button is kept in btnChiudi as well as returned, so the slots and subclasses can reach
    // it after placement.
    btnChiudi = placeButton(parent, "btnChiudi", geometry, QStringLiteral("Chiudi"));
    connect(btnChiudi, &QPushButton::clicked, this, &LinkDialog::btnChiudiClick);
    return btnChiudi;
}

LinkText *LinkDialog::placeLink(QWidget *parent, const QPoint &position, const QString &text, Picture *picture)
{
    lnkWeb = place<LinkText>(parent, "lnkWeb", position.x(), position.y());
    // The text is set before pairWith, because pairWith names the picture after the link's text as
    // it stands at that moment.
    lnkWeb->setText(text);
    lnkWeb->adjustSize();
    lnkWeb->pairWith(picture);
    connect(lnkWeb, &LinkText::clicked, this, &LinkDialog::lnkWebClick);
    connect(lnkWeb, &LinkText::pressed, this, &LinkDialog::lnkWebMouseDown);
    connect(lnkWeb, &LinkText::released, this, &LinkDialog::lnkWebMouseUp);
    return lnkWeb;
}

void LinkDialog::btnChiudiClick()
{
    close();
}

void LinkDialog::lnkWebClick()
{
    // The look is reset here as well as on release, so the link is at rest before openLink runs,
    // whichever of released and clicked arrives first.
    lnkWeb->setPressedLook(false);
    openLink();
}

void LinkDialog::lnkWebMouseDown()
{
    lnkWeb->setPressedLook(true);
}

void LinkDialog::lnkWebMouseUp()
{
    lnkWeb->setPressedLook(false);
}

}
