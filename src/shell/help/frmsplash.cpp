/*
 * Builds the fixed-size splash dialog: the maker's picture, a globe icon paired with a link that
 * shows the web address, and a Chiudi button that holds the focus. The link's press and release
 * switch its pressed look, and its click opens the address through TMisc::Open.
 */
#include "shell/help/frmsplash.h"

#include "platform/buildsettings.h"
#include "platform/formbuilder.h"
#include "platform/linktext.h"
#include "platform/picture.h"
#include "resources/pictures.h"
#include "shell/help/openurl.h"

#include <QPushButton>

namespace calvetra {

TfrmSplash::TfrmSplash(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("frmSplash"));
    makeFixedDialog(this, QStringLiteral(" Calvetra - un programma di Calvetra Software"), 661, 467);
    setFont(defaultFont());
    fillBackground(this, Qt::white, QColor(0x35, 0x25, 0x25));

    auto *panContainer = place<QWidget>(this, "panContainer", 0, 0, 642, 448);
    keepCentred(panContainer);
    auto *imgLogo = place<Picture>(panContainer, "imgLogo", 8, 8, 625, 380);
    imgLogo->setSource(picturePath(u"splash_logo"));
    imgWeb = place<Picture>(panContainer, "imgWeb", 8, 400, 39, 36);
    imgWeb->setSource(picturePath(u"icon_globe"));
    lnkWeb = place<LinkText>(panContainer, "lnkWeb", 54, 409);
    lnkWeb->setText(QString::fromLatin1(settings::webAddress));
    lnkWeb->adjustSize();
    lnkWeb->pairWith(imgWeb);

    btnChiudi = place<QPushButton>(panContainer, "btnChiudi", 473, 402, 160, 34);
    btnChiudi->setText(QStringLiteral("Chiudi"));
    btnChiudi->setCursor(Qt::PointingHandCursor);
    // With autoDefault off, the focused Chiudi does not become the default button that Enter
    // presses.
    btnChiudi->setAutoDefault(false);
    btnChiudi->setFocus();

    connect(btnChiudi, &QPushButton::clicked, this, &TfrmSplash::btnChiudiClick);
    connect(lnkWeb, &LinkText::clicked, this, &TfrmSplash::lnkWebClick);
    connect(lnkWeb, &LinkText::pressed, this, &TfrmSplash::lnkWebMouseDown);
    connect(lnkWeb, &LinkText::released, this, &TfrmSplash::lnkWebMouseUp);
}

void TfrmSplash::showEvent(QShowEvent *event)
{
    // Centred on its owner, whereas the help and information windows centre on the screen.
    centreOnOwner(this);
    QDialog::showEvent(event);
}

void TfrmSplash::btnChiudiClick()
{
    close();
}

void TfrmSplash::lnkWebClick()
{
    lnkWeb->setPressedLook(false);
    // The web address goes to the opener as it stands, without the double quotes that the help and
    // information windows add.
    TMisc::Open(QString::fromLatin1(settings::webAddress));
}

void TfrmSplash::lnkWebMouseDown()
{
    lnkWeb->setPressedLook(true);
}

void TfrmSplash::lnkWebMouseUp()
{
    lnkWeb->setPressedLook(false);
}

}
