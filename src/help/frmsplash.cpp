/*
 * Builds the splash window: the maker's picture, a web link with its globe icon, and a close
 * button that takes the focus, all in a centred container. Its openLink hands settings::webAddress
 * to the desktop without quotes.
 */
#include "help/frmsplash.h"

#include "platform/buildsettings.h"
#include "desktop/forms/formbuilder.h"
#include "desktop/forms/palette.h"
#include "desktop/forms/picturebox.h"
#include "help/openurl.h"


#include <QPushButton>

namespace calvetra {

TfrmSplash::TfrmSplash(QWidget *owner)
    : LinkDialog(owner)
{
    setObjectName(QStringLiteral("frmSplash"));
    makeFixedDialog(this, QStringLiteral(" Calvetra - un programma di Calvetra Software"), 661, 467);
    setFont(defaultFont());
    fillBackground(this, Qt::white, palette::kSplashBrown);

    auto *panContainer = place<QWidget>(this, "panContainer", 0, 0, 642, 448);
    keepCentred(panContainer);
    placePicture(panContainer, "imgLogo", {8, 8, 625, 380}, QStringLiteral("splash_logo"));
    imgWeb = placePicture(panContainer, "imgWeb", {8, 400, 39, 36}, QStringLiteral("icon_globe"));
    placeLink(panContainer, {54, 409}, QString::fromLatin1(settings::webAddress), imgWeb);
    placeCloseButton(panContainer, {473, 402, 160, 34})->setFocus();
    chainCommands(this, btnChiudi);
}

void TfrmSplash::showEvent(QShowEvent *event)
{
    // Unlike the help and information windows, this one is centred on its owner rather than on the
    // screen.
    centreOnOwner(this);
    QDialog::showEvent(event);
}

void TfrmSplash::openLink()
{
    TMisc::Open(QString::fromLatin1(settings::webAddress));
}

}
