/*
 * Builds the fixed-size information dialog: a logo in a container, a Chiudi button and, below the
 * container, the contact mail address as a link with an e-mail icon. Clicking the link opens the
 * quoted mailto link that mailLink builds, while pressing and releasing it only change the link's
 * look.
 */
#include "shell/help/frminfo.h"

#include "platform/buildsettings.h"
#include "platform/formbuilder.h"
#include "platform/gradientbox.h"
#include "platform/linktext.h"
#include "platform/picture.h"
#include "resources/pictures.h"
#include "shell/help/openurl.h"

#include <QPushButton>

namespace calvetra {

TfrmInfo::TfrmInfo(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("frmInfo"));
    makeFixedDialog(this, QStringLiteral(" Informazioni su Calvetra"), 473, 579);
    setFont(defaultFont());
    fillBackground(this, Qt::black, Qt::white);

    // Unlike the other windows, the container sits at a fixed 15, 15 offset and is not kept
    // centred.
    auto *panContainer = place<QWidget>(this, "panContainer", 15, 15, 442, 490);
    auto *shpSfondo = place<GradientBox>(panContainer, "shpSfondo", 8, 8, 425, 72);
    shpSfondo->setFill(Qt::white);
    auto *imgLogo = place<Picture>(panContainer, "imgLogo", 24, 16, 392, 54);
    imgLogo->setSource(picturePath(u"info_logo"));

    // The button stands below the container's lower edge; as a child of the
    // window it stays visible where the container would clip it.
    btnChiudi = place<QPushButton>(this, "btnChiudi", 15 + 280, 15 + 504, 161, 41);
    btnChiudi->setText(QStringLiteral("Chiudi"));
    btnChiudi->setFont(uiFont(QStringLiteral("Verdana"), 12));
    btnChiudi->setCursor(Qt::PointingHandCursor);
    btnChiudi->setAutoDefault(false);

    // Link and icon are also children of the window, at y 528 and 531, below the container's
    // bottom edge at 15 + 490 = 505.
    lnkWeb = place<LinkText>(this, "lnkWeb", 46, 528);
    lnkWeb->setText(QString::fromLatin1(settings::contactMail));
    lnkWeb->adjustSize();
    imgEmail = place<Picture>(this, "imgEmail", 15, 531, 23, 16);
    imgEmail->setSource(picturePath(u"icon_email"));
    lnkWeb->pairWith(imgEmail);

    btnChiudi->setFocus();
    connect(btnChiudi, &QPushButton::clicked, this, &TfrmInfo::btnChiudiClick);
    connect(lnkWeb, &LinkText::clicked, this, &TfrmInfo::lnkWebClick);
    connect(lnkWeb, &LinkText::pressed, this, &TfrmInfo::lnkWebMouseDown);
    connect(lnkWeb, &LinkText::released, this, &TfrmInfo::lnkWebMouseUp);
}

QString TfrmInfo::mailLink()
{
    // Joins mailto:, the contact address, ?subject= and &body= with their plain Italian texts, all
    // inside one pair of double quotes.
    return u'"' + QStringLiteral("mailto:") + QString::fromLatin1(settings::contactMail)
        + QStringLiteral("?subject=") + QStringLiteral("Software Calvetra") + QStringLiteral("&body=")
        + QStringLiteral("Salve, desidererei avere le seguenti informazioni sul software in oggetto:") + u'"';
}

void TfrmInfo::showEvent(QShowEvent *event)
{
    centreOnScreen(this);
    QDialog::showEvent(event);
}

void TfrmInfo::btnChiudiClick()
{
    close();
}

void TfrmInfo::lnkWebClick()
{
    lnkWeb->setPressedLook(false);
    TMisc::Open(mailLink());
}

void TfrmInfo::lnkWebMouseDown()
{
    lnkWeb->setPressedLook(true);
}

void TfrmInfo::lnkWebMouseUp()
{
    lnkWeb->setPressedLook(false);
}

}
