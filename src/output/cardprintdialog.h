#pragma once
#include "desktop/report/report.h"

#include <QDialog>

class QPushButton;

namespace calvetra {

class GradientBox;
class Picture;
class TfrmArchivio;

// What the card print and card preview windows share: the card editor they
// read, the form's common controls and the filling of the card report. The
// two differ in their texts, their pictures and the report's last step.
class CardPrintDialog : public QDialog {
    Q_OBJECT
public:
    GradientBox *shpSfondo;
    Picture *imgLogo; // hidden: the copy of the card editor's photo
    QPushButton *btnAnnulla;
    QPushButton *btnStampa;
    Picture *imgTemp; // hidden: the logo printed when the photo cannot be copied
    report::Report repDocumento;

    TfrmArchivio &editor() const { return m_editor; }

public slots:
    void FormCreate();
    void FormShow();
    void btnAnnullaClick();
    void btnStampaClick();

protected:
    CardPrintDialog(QWidget *owner, TfrmArchivio &editor, const QString &kind, const QString &caption,
                    const QString &buttonText);

    // The report's last step once it is filled and prepared.
    virtual void runReport() = 0;

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    TfrmArchivio &m_editor;
};

}
