/*
 * Builds a full-screen photo viewer. The constructor makes the panel and photo and wires a left
 * click on either of them to close. Each showing fits the panel to the screen and then decodes the
 * stored CardPhoto at the photo control's pixel size. setPhoto must therefore be called before the
 * window is shown.
 */
#include "archive/frmzoom.h"

#include "desktop/forms/formbuilder.h"
#include "desktop/forms/perusewindow.h"
#include "desktop/forms/picturebox.h"
#include "platform/formats.h"

namespace calvetra {

TfrmZoom::TfrmZoom(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("frmZoom"));
    const PhotoPanel panel = makePhotoWindow(this, QStringLiteral(" Fai clic sulla foto per chiudere questa finestra"),
                                             QStringLiteral("Chiudi la foto ingrandita"));
    panContainer = panel.container;
    imgFoto = panel.photo;
    onLeftClick(panContainer, [this] { panContainerClick(); });
    connect(imgFoto, &Picture::clicked, this, &TfrmZoom::imgFotoClick);
    FormCreate();
}

void TfrmZoom::FormCreate()
{
    ImpostaFormati();
}

void TfrmZoom::showEvent(QShowEvent *event)
{
    placeOnShow(this, event, ShowPlace::WholeScreen, [this] { FormShow(); });
    QDialog::showEvent(event);
}

void TfrmZoom::FormShow()
{
    fitPhotoPanel(this, {panContainer, imgFoto});
    // A null photo leaves the control's picture as it was.
    if (!m_photo.isNull())
        imgFoto->setImage(m_photo.picture(imgFoto->pixelSize()));
}

void TfrmZoom::imgFotoClick()
{
    close();
}

void TfrmZoom::panContainerClick()
{
    close();
}

}
