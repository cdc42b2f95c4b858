/*
 * Builds the information window: a logo header in a bordered container, a close button below it,
 * and the contact address as a mail link. Its openLink hands mailLink's text to the desktop.
 */
#include "help/frminfo.h"

#include "platform/buildsettings.h"
#include "desktop/forms/formbuilder.h"
#include "desktop/forms/gradientbox.h"
#include "desktop/forms/picturebox.h"
#include "help/openurl.h"


#include <QPushButton>

namespace calvetra {

TfrmInfo::TfrmInfo(QWidget *owner)
    : LinkDialog(owner)
{
    setObjectName(QStringLiteral("frmInfo"));
    makeFixedDialog(this, QStringLiteral(" Informazioni su Calvetra"), 473, 579);
    setFont(defaultFont());
    fillBackground(this, Qt::black, Qt::white);

    auto *panContainer = place<QWidget>(this, "panContainer", 15, 15, 442, 490);
    auto *shpSfondo = place<GradientBox>(panContainer, "shpSfondo", 8, 8, 425, 72);
    shpSfondo->setFill(Qt::white);
    placePicture(panContainer, "imgLogo", {24, 16, 392, 54}, QStringLiteral("info_logo"));

    // The button stands below the container's lower edge; as a child of the
    // window it stays visible where the container would clip it.
    placeCloseButton(this, {15 + 280, 15 + 504, 161, 41})->setFont(uiFont(QStringLiteral("Verdana"), 12));
    imgEmail = placePicture(this, "imgEmail", {15, 531, 23, 16}, QStringLiteral("icon_email"));
    placeLink(this, {46, 528}, QString::fromLatin1(settings::contactMail), imgEmail);
    chainCommands(this, btnChiudi);
    btnChiudi->setFocus();
}

QString TfrmInfo::mailLink()
{
    // Gives a quoted mailto link with subject and body fields, such as
    // "mailto:<address>?subject=Software Calvetra&body=Salve, ...", where the address is
    // settings::contactMail read as Latin-1.
    return u'"' + QStringLiteral("mailto:") + QString::fromLatin1(settings::contactMail)
        + QStringLiteral("?subject=") + QStringLiteral("Software Calvetra") + QStringLiteral("&body=")
        + QStringLiteral("Salve, desidererei avere le seguenti informazioni sul software in oggetto:") + u'"';
}

void TfrmInfo::showEvent(QShowEvent *event)
{
    // The window is centred on the screen, not on its owner, each time it is shown and before the
    // base show handling runs.
    centreOnScreen(this);
    QDialog::showEvent(event);
}

void TfrmInfo::openLink()
{
    TMisc::Open(mailLink());
}

}
