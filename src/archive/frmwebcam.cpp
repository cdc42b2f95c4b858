/*
 * Builds and drives the webcam dialog. The frame source pushes each frame through frameReady into
 * MostraFotogramma, which keeps it at full size and draws a scaled copy in the preview. A capture
 * copies that frame into the still on the right. From there it is saved as a JPEG, or handed to
 * the card editor that Wiring finds from the token in lblMemory. The dialog owns the source in
 * m_camera and reaches it through camCamera. Both done and the destructor run shutDownCamera,
 * which switches the source off and drops its connections to this dialog.
 */
#include "archive/frmwebcam.h"

#include "archive/frmarchivio.h"
#include "archive/photodialogs.h"
#include "archive/wiring.h"
#include "cards/archiviofoto.h"
#include "desktop/camera/camerasource.h"
#include "desktop/forms/dialogservice.h"
#include "desktop/forms/formbuilder.h"
#include "desktop/forms/gradientbox.h"
#include "desktop/forms/palette.h"
#include "desktop/forms/perusewindow.h"
#include "desktop/forms/picturebox.h"

#include <QLabel>
#include <QPushButton>

namespace calvetra {
namespace {

// One button's layout: the public member it is stored into, its object name, caption, geometry and
// click slot. buildForm walks kButtons in array order, so this table also fixes the tab chain.
struct ButtonForm {
    QPushButton *TfrmWebCam::*member;
    const char *name;
    const char *text;
    QRect geometry;
    void (TfrmWebCam::*handler)();
};

// In tab order.
const ButtonForm kButtons[] = {
    {&TfrmWebCam::btnAccendi, "btnAccendi", "Accendi webcam", {16, 312, 382, 34}, &TfrmWebCam::btnAccendiClick},
    {&TfrmWebCam::btnCattura, "btnCattura", "Cattura foto", {408, 312, 188, 34}, &TfrmWebCam::btnCatturaClick},
    {&TfrmWebCam::btnSalvaFotogramma, "btnSalvaFotogramma", "Salva foto su disco", {603, 312, 188, 34},
     &TfrmWebCam::btnSalvaFotogrammaClick},
    {&TfrmWebCam::btnSpegni, "btnSpegni", "Spegni webcam", {16, 352, 382, 34}, &TfrmWebCam::btnSpegniClick},
    {&TfrmWebCam::btnImportaFoto, "btnImportaFoto", "Importa foto in scheda", {408, 352, 188, 34},
     &TfrmWebCam::btnImportaFotoClick},
    {&TfrmWebCam::btnClose, "btnClose", "Annulla", {603, 352, 188, 34}, &TfrmWebCam::btnCloseClick},
};

// The two light-blue boxes share y, size and colours; only the name and x differ, 16 for the
// preview and 408 for the still.
GradientBox *panel(QWidget *parent, const char *name, int x)
{
    return placeShape(parent, {name, {x, 16, 382, 290}, palette::kPaleBlue, palette::kPaleBlue, palette::kLightBlue, 4});
}

}

// A null camera means the system's CameraFrameSource; any other FrameSource can be passed in its
// place. m_camera is set in the initialiser list, so it exists before the body aliases it.
TfrmWebCam::TfrmWebCam(QWidget *owner, const Wiring &wiring, std::unique_ptr<FrameSource> camera)
    : QDialog(owner), m_wiring(wiring), m_camera(camera ? std::move(camera) : std::make_unique<CameraFrameSource>())
{
    setObjectName(QStringLiteral("frmWebCam"));
    // A plain alias: m_camera keeps ownership for the dialog's whole life.
    camCamera = m_camera.get();
    // Must come before the check below, which writes to lblCameraStatus and the buttons that
    // buildForm creates.
    buildForm();
    // Connected only after buildForm, because MostraFotogramma draws into imgCamera.
    connect(camCamera, &FrameSource::frameReady, this, &TfrmWebCam::MostraFotogramma);
    connect(camCamera, &FrameSource::failed, this, &TfrmWebCam::showCameraFailure);

    // Without a camera nothing here could give a still, and importing the
    // start picture would only throw the card's photo away.
    if (!camCamera->hasCamera()) {
        lblCameraStatus->setText(noCameraMessage());
        lblCameraStatus->show();
        // btnClose is left out, so the dialog can still be left.
        for (QPushButton *b : {btnAccendi, btnSpegni, btnCattura, btnSalvaFotogramma, btnImportaFoto})
            b->setEnabled(false);
    }
}

TfrmWebCam::~TfrmWebCam()
{
    // Runs even after done has already switched the source off; m_camera is still held here, so
    // the source is stopped before it is destroyed with the dialog.
    shutDownCamera();
}

void TfrmWebCam::buildForm()
{
    makeFixedDialog(this, QStringLiteral(" Cattura foto con webcam"), 807, 405);
    setFont(defaultFont());
    fillBackground(this, palette::kWebcamBlue, Qt::white);

    panCamera = panel(this, "panCamera", 16);
    imgCamera = placePicture(panCamera, "imgCamera", {8, 8, 366, 274}, QStringLiteral("webcam_anteprima"));
    // Never shown: btnImportaFotoClick reads its text as the category token of the card editor to
    // fill.
    lblMemory = place<QLabel>(panCamera, "lblMemory", 8, 8);
    lblMemory->setText(QStringLiteral("lblMemory"));
    lblMemory->hide();
    // The status line sits at the bottom of the preview: y 246 plus height 36 is 282, which is 8
    // plus 274, the picture's lower edge.
    lblCameraStatus = place<QLabel>(panCamera, "lblCameraStatus", 8, 246, 366, 36);
    lblCameraStatus->setAlignment(Qt::AlignCenter);
    lblCameraStatus->setWordWrap(true);
    lblCameraStatus->setFont(uiFont(QStringLiteral("Verdana"), 12, true));
    lblCameraStatus->setStyleSheet(QStringLiteral("color: white; background-color: rgba(31, 58, 95, 210);"));
    lblCameraStatus->hide();

    panTarget = panel(this, "panTarget", 408);
    imgTarget = placePicture(panTarget, "imgTarget", {8, 8, 366, 274}, QStringLiteral("webcam_foto"));
    // Hidden. It is placed on the form itself at 24,24, which is where imgCamera lies (panel x 16
    // plus 8, panel y 16 plus 8).
    imgBianco = placePicture(this, "imgBianco", {24, 24, 366, 274}, QStringLiteral("webcam_anteprima"));
    imgBianco->hide();

    const QFont font = defaultFont();
    QPushButton *previous = nullptr;
    for (const ButtonForm &form : kButtons) {
        // The same font object serves every button.
        QPushButton *b = placeButton(this, form.name, form.geometry, QString::fromUtf8(form.text), &font);
        connect(b, &QPushButton::clicked, this, form.handler);
        // Writes the new button into the member the entry names, for example btnAccendi, so the
        // slots can reach it by name.
        this->*form.member = b;
        // Chains each button after the one before it, giving tab order Accendi, Cattura, Salva,
        // Spegni, Importa, Annulla.
        if (previous)
            setTabOrder(previous, b);
        previous = b;
    }
}

QString TfrmWebCam::noCameraMessage()
{
    return QStringLiteral("Non è stata trovata nessuna webcam.");
}

QString TfrmWebCam::cameraFailedMessage()
{
    return QStringLiteral("Non è stato possibile accendere la webcam.");
}

QString TfrmWebCam::saveFailedMessage()
{
    return QStringLiteral("Attenzione: non è stato possibile salvare la foto su disco.");
}

void TfrmWebCam::showEvent(QShowEvent *event)
{
    // Centred on the owner before the base class shows the dialog.
    placeOnShow(this, event, ShowPlace::OwnerCentre);
    QDialog::showEvent(event);
}

void TfrmWebCam::shutDownCamera()
{
    // Returns at once if no source is held.
    if (!m_camera)
        return;
    m_camera->setActive(false);
    // Drops every connection from the source to this dialog, so later frames or failures reach
    // neither MostraFotogramma nor showCameraFailure.
    disconnect(m_camera.get(), nullptr, this, nullptr);
}

void TfrmWebCam::done(int result)
{
    // Accept, reject and close all end here, so the camera is off before the dialog goes.
    shutDownCamera();
    QDialog::done(result);
}

void TfrmWebCam::showCameraFailure()
{
    // Also used when switching the camera on fails.
    lblCameraStatus->setText(cameraFailedMessage());
    lblCameraStatus->show();
}

void TfrmWebCam::btnAccendiClick()
{
    // setActive reports whether the camera started. On success any earlier message over the
    // preview is hidden; on failure the failure message replaces it.
    if (camCamera->setActive(true))
        lblCameraStatus->hide();
    else
        showCameraFailure();
}

void TfrmWebCam::btnSpegniClick()
{
    // The preview keeps the last frame it drew.
    camCamera->setActive(false);
}

void TfrmWebCam::MostraFotogramma(const QImage &frame)
{
    // Frames that arrive while the camera is off are dropped, so the preview and m_latest keep the
    // last frame drawn while it was on. Null frames are ignored.
    if (!camCamera->isActive() || frame.isNull())
        return;
    m_latest = frame;
    // The preview holds only what its control shows; the full frame waits
    // for a capture.
    imgCamera->setImage(frame.scaled(imgCamera->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TfrmWebCam::btnCatturaClick()
{
    // Whatever the preview shows: the latest frame, the last one before the
    // camera went off, or the start picture when it never ran.
    imgTarget->setImage(m_latest.isNull() ? imgCamera->image() : m_latest);
}

// The still is written as it is in imgTarget, not the live frame.
void TfrmWebCam::btnSalvaFotogrammaClick()
{
    // The same JPEG request the card editor uses, proposing Foto.jpg and asking before
    // overwriting.
    const FileDialogRequest request = jpegSaveRequest();
    const QString path = dialogs().saveFile(this, request).path;
    // An empty path means the save dialog was cancelled; nothing is written.
    if (path.isEmpty())
        return;
    try {
        // writePicture reports failure by throwing. Whether the warning is answered with OK or
        // Cancel, the dialog stays open.
        writePicture(imgTarget->image(), path);
    } catch (const std::exception &) {
        // The still stays, so it can be saved elsewhere or imported.
        dialogs().messageDlg(this, saveFailedMessage(), MsgDlgType::Warning, MsgDlgButtons::OkCancel);
    }
}

void TfrmWebCam::importInto(TfrmArchivio &editor)
{
    // The editor receives the still as its photo; nothing is written to disk here.
    editor.setPhoto(imgTarget->image());
}

void TfrmWebCam::btnImportaFotoClick()
{
    // Switched off before the lookup, so the camera is off even when no editor is found and the
    // dialog stays open.
    camCamera->setActive(false);
    TfrmArchivio *editor = m_wiring.cardEditor(lblMemory->text());
    // When the token names no registered editor, the dialog stays open with its still.
    if (!editor)
        return;
    importInto(*editor);
    // accept passes through done, which stops the camera for good.
    accept();
}

void TfrmWebCam::btnCloseClick()
{
    // reject also passes through done.
    reject();
}

}
