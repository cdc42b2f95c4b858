#pragma once
#include <QDialog>

namespace calvetra {

class Picture;

// The photo on screen, enlarged to fill the screen; a click closes it.
class TfrmZoom : public QDialog {
    Q_OBJECT
public:
    explicit TfrmZoom(QWidget *owner);

    QWidget *panContainer;
    Picture *imgFoto;

public slots:
    void FormCreate();
    void FormShow();
    void imgFotoClick();
    void panContainerClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

}
