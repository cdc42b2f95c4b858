#pragma once
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace calvetra {

class LinkText;
class Picture;

// The help window: a title and a long read-only text, with a link to the PDF manual.
class TfrmGuida : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGuida(QWidget *owner);

    QLabel *lblTitolo;
    QPlainTextEdit *txtGuida;
    Picture *imgPDF;
    LinkText *lnkWeb;
    QPushButton *btnChiudi;

public slots:
    void btnChiudiClick();
    void lnkWebClick();
    void lnkWebMouseDown();
    void lnkWebMouseUp();

protected:
    void showEvent(QShowEvent *event) override;
};

// Opens a new help window owned by the owner with this title and text, modally.
void MostraGuida(QWidget *owner, const QString &titolo, const QString &testo);

}
