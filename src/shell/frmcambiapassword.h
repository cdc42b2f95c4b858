/*
 * Declares the change-password window: old, new and confirmation password edits, each paired with
 * a gradient box, plus Esci and OK buttons. WindowSet shows it when the login window asks for it,
 * and when this window emits closed it brings the login window back with an emptied password.
 */
#pragma once
#include <QWidget>

class QLineEdit;
class QPushButton;

namespace calvetra {

class GradientBox;

// The change-password window, reached from the login window only.
class TfrmCambiaPassword : public QWidget {
    Q_OBJECT
public:
    explicit TfrmCambiaPassword(QWidget *parent = nullptr);

    GradientBox *effPasswordOld;
    QLineEdit *txtPasswordOld;
    GradientBox *effPasswordNew;
    QLineEdit *txtPasswordNew;
    GradientBox *effConferma;
    QLineEdit *txtConferma;
    QPushButton *cmdEsci;
    QPushButton *cmdOK;

public slots:
    void FormShow();
    void cmdOKClick();
    void cmdEsciClick();

signals:
    // Whenever the window closes: the login window comes back.
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateOK();
    GradientBox *highlightOf(QObject *edit) const;
    QLineEdit *nextInCycle(QObject *edit) const;
};

}
