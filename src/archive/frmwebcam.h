#pragma once
#include "desktop/camera/framesource.h"

#include <QDialog>
#include <QImage>
#include <memory>

class QLabel;
class QPushButton;

namespace calvetra {

class GradientBox;
class Picture;
class TfrmArchivio;
class Wiring;

// The webcam window of every catalogue: the camera's live picture, a still
// frozen from it, saved to a file on request or imported as the photo on
// screen of the card editor that the category token in lblMemory names.
class TfrmWebCam : public QDialog {
    Q_OBJECT
public:
    // The system's camera unless another source is given.
    TfrmWebCam(QWidget *owner, const Wiring &wiring, std::unique_ptr<FrameSource> camera = nullptr);
    // Switches the camera off first: no frame reaches a window that is going.
    ~TfrmWebCam() override;

    FrameSource *camCamera;
    GradientBox *panCamera;
    Picture *imgCamera;
    GradientBox *panTarget;
    Picture *imgTarget;
    Picture *imgBianco;
    QLabel *lblMemory;
    QPushButton *btnAccendi;
    QPushButton *btnSpegni;
    QPushButton *btnCattura;
    QPushButton *btnSalvaFotogramma;
    QPushButton *btnImportaFoto;
    QPushButton *btnClose;
    // The line over the preview that says why there is no live picture.
    QLabel *lblCameraStatus;

    // The latest frame at its full size, kept for the next capture; null
    // before the first frame.
    QImage latestFrame() const { return m_latest; }

    static QString noCameraMessage();
    static QString cameraFailedMessage();
    static QString saveFailedMessage();

    // Every way out (the buttons, Esc, a close) switches the camera off and
    // stops its frames before the window closes.
    void done(int result) override;

public slots:
    void btnAccendiClick();
    void btnSpegniClick();
    void btnCatturaClick();
    void btnSalvaFotogrammaClick();
    void btnImportaFotoClick();
    void btnCloseClick();
    // Draws a frame handed over by the camera, while the camera is on.
    void MostraFotogramma(const QImage &frame);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildForm();
    void shutDownCamera();
    void showCameraFailure();
    void importInto(TfrmArchivio &editor);

    const Wiring &m_wiring;
    std::unique_ptr<FrameSource> m_camera;
    QImage m_latest;
};

}
