#pragma once
#include "desktop/forms/linkdialog.h"

class QLabel;
class QPlainTextEdit;

namespace calvetra {

class Picture;

// The help window: a title and a long read-only text, with a link to the PDF manual.
class TfrmGuida : public LinkDialog {
    Q_OBJECT
public:
    explicit TfrmGuida(QWidget *owner);

    QLabel *lblTitolo;
    QPlainTextEdit *txtGuida;
    Picture *imgPDF;

protected:
    void showEvent(QShowEvent *event) override;
    void openLink() override;
};

// Opens a new help window owned by the owner with this title and text, modally.
void MostraGuida(QWidget *owner, const QString &title, const QString &text);

}
