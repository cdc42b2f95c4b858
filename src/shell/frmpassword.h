#pragma once
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace calvetra {

class GradientBox;

// The login window: the program's main window, asking for the installation's password.
class TfrmPassword : public QWidget {
    Q_OBJECT
public:
    explicit TfrmPassword(QWidget *parent = nullptr);

    GradientBox *effPassword;
    QLineEdit *txtPassword;
    QPushButton *cmdOK;
    QPushButton *cmdEsci;
    QPushButton *btnCambiaPassword;

public slots:
    void FormShow();
    void txtPasswordEnter();
    void txtPasswordExit();
    void txtPasswordChange();
    void txtPasswordKeyUp();
    void txtPasswordKeyDown(int key);
    void cmdOKClick();
    void btnCambiaPasswordClick();
    void cmdEsciClick();

signals:
    // The password was accepted: the main menu is to be shown.
    void accessGranted();
    void changePasswordRequested();
    void exitRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateOK();
};

}
