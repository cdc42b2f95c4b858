#include "archive/frmzoom.h"

#include "platform/formats.h"
#include "platform/forms/formbuilder.h"
#include "platform/forms/palette.h"
#include "platform/forms/picture.h"

#include <QGuiApplication>
#include <QScreen>

namespace calvetra {

TfrmZoom::TfrmZoom(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("frmZoom"));
    setWindowTitle(QStringLiteral(" Fai clic sulla foto per chiudere questa finestra"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    resize(1016, 713);
    fillBackground(this, palette::kSteelBlue, Qt::white);

    panContainer = place<QWidget>(this, "panContainer", 0, 0, 995, 692);
    keepCentred(panContainer);
    onLeftClick(panContainer, [this] { panContainerClick(); });
    imgFoto = place<Picture>(panContainer, "imgFoto", 13, 11, 969, 669);
    keepCentred(imgFoto);
    imgFoto->setClickable(true);
    imgFoto->setCursor(Qt::ArrowCursor);
    // The caption says what the picture does.
    imgFoto->setAccessibleName(windowTitle().trimmed());
    connect(imgFoto, &Picture::clicked, this, &TfrmZoom::imgFotoClick);
    FormCreate();
}

void TfrmZoom::FormCreate()
{
    ImpostaFormati();
}

void TfrmZoom::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        if (QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
            setGeometry(screen->availableGeometry());
        setWindowState(windowState() | Qt::WindowMaximized);
        FormShow();
    }
    QDialog::showEvent(event);
}

void TfrmZoom::FormShow()
{
    if (const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        const int w = screen->size().width();
        const int h = screen->size().height();
        panContainer->resize(w - 60, h - 90);
        imgFoto->resize(w - 60, h - 90);
    }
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
