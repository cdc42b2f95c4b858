/*
 * Builds the login window and checks the typed password against the stored one. A yellow box
 * appears behind the edit while it has focus, and OK is enabled only while the trimmed text is
 * non-empty; Return or Enter then acts like OK. A match emits accessGranted and hides the window,
 * a mismatch shows a warning and empties the edit, and a read failure shows an error. Cambia
 * password emits changePasswordRequested and hides the window, while Esci closes it, and its close
 * event emits exitRequested.
 */
#include "shell/frmpassword.h"

#include "desktop/forms/dialogservice.h"
#include "desktop/forms/formbuilder.h"
#include "desktop/forms/gradientbox.h"
#include "desktop/forms/palette.h"
#include "desktop/forms/picturebox.h"
#include "passwords/passwordstore.h"
#include "platform/text.h"
#include "resources/pictures.h"

#include <QCloseEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace calvetra {
namespace {
}

TfrmPassword::TfrmPassword(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPassword"));
    setWindowTitle(QStringLiteral(" Calvetra - Accesso"));
    // CustomizeWindowHint turns off the default title-bar hints, so only the title hint listed
    // here is requested: no minimise, maximise or close buttons.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(388, 405);
    setFont(defaultFont());
    fillBackground(this, palette::kSteelBlue, Qt::white);

    auto *panContainer = place<QWidget>(this, "panContainer", 0, 0, 360, 378);
    keepCentred(panContainer);

    auto *shpSfondo = place<GradientBox>(panContainer, "shpSfondo", 8, 8, 344, 265);
    shpSfondo->setGradient(palette::kSteelBlue, Qt::white);
    shpSfondo->setOutline(Qt::white);
    // The first window on screen: its logo comes finished, its text laid out at build time.
    place<Picture>(panContainer, "imgLogo", 16, 16, 328, 160)->setImage(QImage(prerenderedPicturePath(u"login_logo")));
    auto *shpTitolo = place<GradientBox>(panContainer, "shpTitolo", 16, 184, 328, 81);
    shpTitolo->setGradient(palette::kMidBlue, Qt::white);
    shpTitolo->setOutline(Qt::white);
    auto *lblRigo05 = place<QLabel>(panContainer, "lblRigo05", 36, 200);
    lblRigo05->setFont(uiFont(QStringLiteral("Verdana"), 12));
    lblRigo05->setText(QStringLiteral("Immetti la password e premi OK."));
    lblRigo05->adjustSize();

    // The box frames the edit placed below it with 4 pixels on each side: 32 + 4 = 36, 238 - 8 =
    // 230 wide and 30 - 8 = 22 high. It stays hidden until the edit gains focus.
    effPassword = place<GradientBox>(panContainer, "effPassword", 32, 218, 238, 30);
    effPassword->setFill(palette::kFocusYellow);
    effPassword->setOutlineGradient(palette::kFocusYellow, Qt::white, 2);
    effPassword->hide();

    txtPassword = place<QLineEdit>(panContainer, "txtPassword", 36, 222, 230, 22);
    txtPassword->setFont(uiFont(QStringLiteral("Verdana"), 14, true));
    txtPassword->setEchoMode(QLineEdit::Password);
    // Routes the edit's focus and key events through eventFilter to the txtPassword handlers.
    txtPassword->installEventFilter(this);
    lblRigo05->setBuddy(txtPassword);

    cmdOK = placeButton(panContainer, "cmdOK", {280, 216, 49, 33}, QStringLiteral("OK"));
    cmdOK->setEnabled(false);
    cmdEsci = placeButton(panContainer, "cmdEsci", {8, 338, 146, 32}, QStringLiteral("Esci"));
    btnCambiaPassword = placeButton(panContainer, "btnCambiaPassword", {205, 338, 146, 32},
                                    QStringLiteral("Cambia password"));
    setTabOrder(txtPassword, cmdOK);
    setTabOrder(cmdOK, cmdEsci);
    setTabOrder(cmdEsci, btnCambiaPassword);

    // textChanged also fires on clear(), so a rejected password disables OK again.
    connect(txtPassword, &QLineEdit::textChanged, this, &TfrmPassword::txtPasswordChange);
    connect(cmdOK, &QPushButton::clicked, this, &TfrmPassword::cmdOKClick);
    connect(cmdEsci, &QPushButton::clicked, this, &TfrmPassword::cmdEsciClick);
    connect(btnCambiaPassword, &QPushButton::clicked, this, &TfrmPassword::btnCambiaPasswordClick);
}

bool TfrmPassword::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtPassword) {
        switch (event->type()) {
        case QEvent::FocusIn: txtPasswordEnter(); break;
        case QEvent::FocusOut: txtPasswordExit(); break;
        case QEvent::KeyPress: txtPasswordKeyDown(static_cast<QKeyEvent *>(event)->key()); break;
        case QEvent::KeyRelease: txtPasswordKeyUp(); break;
        default: break;
        }
    }
    // The filter never consumes an event: the edit still receives every key, after
    // txtPasswordKeyDown has run.
    return QWidget::eventFilter(watched, event);
}

void TfrmPassword::showEvent(QShowEvent *event)
{
    centreOnScreen(this);
    QWidget::showEvent(event);
    // FormShow runs after the base handler, once the window is being shown.
    FormShow();
}

void TfrmPassword::closeEvent(QCloseEvent *event)
{
    // The login window is the main window: closing it ends the program.
    event->accept();
    // WindowSet connects exitRequested to its terminate function, which by default quits the
    // application.
    emit exitRequested();
}

void TfrmPassword::FormShow()
{
    activateWindow();
    txtPassword->setFocus();
}

void TfrmPassword::txtPasswordEnter()
{
    effPassword->show();
}

void TfrmPassword::txtPasswordExit()
{
    effPassword->hide();
}

void TfrmPassword::updateOK()
{
    cmdOK->setEnabled(!trimControls(txtPassword->text()).isEmpty());
}

void TfrmPassword::txtPasswordChange()
{
    updateOK();
}

void TfrmPassword::txtPasswordKeyUp()
{
    updateOK();
}

void TfrmPassword::txtPasswordKeyDown(int key)
{
    // Uses the same emptiness test as updateOK, so Enter never submits what OK would refuse.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !trimControls(txtPassword->text()).isEmpty())
        cmdOKClick();
}

void TfrmPassword::cmdOKClick()
{
    try {
        const QString stored = readPassword();
        // The stored value was normalised when it was written, so ASCII case is ignored here:
        // typed abc matches a stored ABC.
        const QString typed = normalisePassword(txtPassword->text());
        if (typed != stored) {
            dialogs().showMessage(this, QStringLiteral("Attenzione: password errata."));
            // Clearing fires textChanged, which disables OK until something is typed.
            txtPassword->clear();
            txtPassword->setFocus();
            return;
        }
        emit accessGranted();
        hide();
    } catch (const std::exception &) {
        dialogs().showMessage(this, QStringLiteral("Attenzione: si è verificato un errore durante la procedura di "
                                                   "lettura della password. Si consiglia di reinstallare il "
                                                   "software."));
    }
}

void TfrmPassword::btnCambiaPasswordClick()
{
    // WindowSet shows the change-password window; when that window closes, the login window comes
    // back with an empty password.
    emit changePasswordRequested();
    hide();
}

void TfrmPassword::cmdEsciClick()
{
    close();
}

}
