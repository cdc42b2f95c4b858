/*
 * A fixed-size window for changing the password, with three masked fields for the old password,
 * the new one and its confirmation. OK is enabled only while none of the three is blank after
 * trimming. An event filter on the fields shows a yellow box behind the focused one, moves focus
 * on Enter through the fields in a cycle, and rechecks OK on each key release. On OK the old
 * password is compared with the stored one and the new one with its confirmation; only then is the
 * new one written, and every outcome is reported in a message.
 */
#include "shell/frmcambiapassword.h"

#include "desktop/forms/dialogservice.h"
#include "desktop/forms/formbuilder.h"
#include "desktop/forms/gradientbox.h"
#include "desktop/forms/palette.h"
#include "desktop/forms/picturebox.h"
#include "passwords/passwordstore.h"
#include "platform/text.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace calvetra {
namespace {

// Sized to its text once the text is set, so the label needs no fixed width.
QLabel *caption(QWidget *parent, const char *name, int x, int y, const QString &text)
{
    auto *label = place<QLabel>(parent, name, x, y);
    label->setText(text);
    label->adjustSize();
    return label;
}

// Frames the field it backs by four pixels on each side (field at x 16 and width 353, box at x 12
// and width 361; heights 22 and 30). It stays hidden until the field has focus.
GradientBox *highlight(QWidget *parent, const char *name, int y)
{
    auto *box = place<GradientBox>(parent, name, 12, y, 361, 30);
    box->setFill(palette::kFocusYellow);
    box->setOutlineGradient(palette::kFocusYellow, Qt::white, 2);
    box->hide();
    return box;
}

QLineEdit *passwordEdit(QWidget *parent, const char *name, int y)
{
    auto *edit = place<QLineEdit>(parent, name, 16, y, 353, 22);
    edit->setFont(uiFont(QStringLiteral("Verdana"), 14, true));
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}
}

TfrmCambiaPassword::TfrmCambiaPassword(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmCambiaPassword"));
    setWindowTitle(QStringLiteral(" Cambia password"));
    // Gives a title bar without the usual window buttons, on top of the fixed size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(411, 418);
    setFont(defaultFont());
    fillBackground(this, palette::kSteelBlue, Qt::white);

    auto *panContainer = place<QWidget>(this, "panContainer", 0, 0, 385, 390);
    keepCentred(panContainer);
    auto *shpSfondo = place<GradientBox>(panContainer, "shpSfondo", 8, 8, 369, 334);
    shpSfondo->setGradient(palette::kSteelBlue, Qt::white);
    shpSfondo->setOutline(Qt::white);
    placePicture(panContainer, "imgLogo", {16, 16, 353, 148}, QStringLiteral("password_logo"));

    // Each field is created after its box, so it stacks above it and the box shows as a frame
    // around it.
    QLabel *lblRigo05 = caption(panContainer, "lblRigo05", 16, 172, QStringLiteral("Vecchia password:"));
    effPasswordOld = highlight(panContainer, "effPasswordOld", 189);
    txtPasswordOld = passwordEdit(panContainer, "txtPasswordOld", 193);
    QLabel *lblRigo06 = caption(panContainer, "lblRigo06", 16, 228, QStringLiteral("Nuova password:"));
    effPasswordNew = highlight(panContainer, "effPasswordNew", 245);
    txtPasswordNew = passwordEdit(panContainer, "txtPasswordNew", 249);
    QLabel *lblRigo07 = caption(panContainer, "lblRigo07", 16, 284, QStringLiteral("Conferma nuova password:"));
    effConferma = highlight(panContainer, "effConferma", 301);
    txtConferma = passwordEdit(panContainer, "txtConferma", 305);
    lblRigo05->setBuddy(txtPasswordOld);
    lblRigo06->setBuddy(txtPasswordNew);
    lblRigo07->setBuddy(txtConferma);

    cmdEsci = placeButton(panContainer, "cmdEsci", {8, 350, 146, 32}, QStringLiteral("Chiudi"));
    cmdOK = placeButton(panContainer, "cmdOK", {232, 350, 146, 32}, QStringLiteral("OK"));
    // Stays disabled until updateOK finds text in all three fields.
    cmdOK->setEnabled(false);
    setTabOrder(txtPasswordOld, txtPasswordNew);
    setTabOrder(txtPasswordNew, txtConferma);
    setTabOrder(txtConferma, cmdEsci);
    setTabOrder(cmdEsci, cmdOK);

    // Both textChanged and the key-release filter call updateOK; textChanged also covers changes
    // made without a key, such as the clears in FormShow and cmdOKClick.
    for (QLineEdit *edit : {txtPasswordOld, txtPasswordNew, txtConferma}) {
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textChanged, this, &TfrmCambiaPassword::updateOK);
    }
    connect(cmdOK, &QPushButton::clicked, this, &TfrmCambiaPassword::cmdOKClick);
    connect(cmdEsci, &QPushButton::clicked, this, &TfrmCambiaPassword::cmdEsciClick);
}

// Null for any object other than the three fields, which lets the filter pass other objects
// straight on.
GradientBox *TfrmCambiaPassword::highlightOf(QObject *edit) const
{
    if (edit == txtPasswordOld)
        return effPasswordOld;
    if (edit == txtPasswordNew)
        return effPasswordNew;
    if (edit == txtConferma)
        return effConferma;
    return nullptr;
}

// Old leads to new, new to confirmation, and confirmation back to old; any other object also leads
// to old.
QLineEdit *TfrmCambiaPassword::nextInCycle(QObject *edit) const
{
    if (edit == txtPasswordOld)
        return txtPasswordNew;
    if (edit == txtPasswordNew)
        return txtConferma;
    return txtPasswordOld;
}

bool TfrmCambiaPassword::eventFilter(QObject *watched, QEvent *event)
{
    if (GradientBox *box = highlightOf(watched)) {
        switch (event->type()) {
        case QEvent::FocusIn: box->show(); break;
        case QEvent::FocusOut: box->hide(); break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Return and Enter move focus instead of confirming; the event is not consumed, so it
            // still reaches the field.
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                nextInCycle(watched)->setFocus();
            break;
        }
        case QEvent::KeyRelease: updateOK(); break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmCambiaPassword::updateOK()
{
    // Blanks and control characters alone count as empty: a field holding only spaces keeps OK
    // disabled.
    cmdOK->setEnabled(!trimControls(txtPasswordOld->text()).isEmpty()
                      && !trimControls(txtPasswordNew->text()).isEmpty()
                      && !trimControls(txtConferma->text()).isEmpty());
}

void TfrmCambiaPassword::showEvent(QShowEvent *event)
{
    centreOnScreen(this);
    QWidget::showEvent(event);
    // Runs on every show, not once, so each opening starts with three empty fields and focus on
    // the old password.
    FormShow();
}

void TfrmCambiaPassword::FormShow()
{
    txtPasswordOld->clear();
    txtPasswordNew->clear();
    txtConferma->clear();
    activateWindow();
    txtPasswordOld->setFocus();
}

void TfrmCambiaPassword::closeEvent(QCloseEvent *event)
{
    // Only reports the close through closed; OK after success and the close button both end here.
    event->accept();
    emit closed();
}

void TfrmCambiaPassword::cmdOKClick()
{
    try {
        // Any std::exception from the read, the checks or the write ends in the reinstall message
        // below.
        const QString stored = readPassword();
        // The old password is compared in the form normalisePassword gives it; the new ones are
        // compared only trimmed.
        if (normalisePassword(txtPasswordOld->text()) != stored) {
            dialogs().showMessage(this, QStringLiteral("Attenzione: vecchia password errata."));
            // Only the old field is cleared here; the two new ones are kept.
            txtPasswordOld->clear();
            txtPasswordOld->setFocus();
            return;
        }
        // Case counts here, although the password is stored in capitals. A
        // new password the store cannot hold is refused as one not confirmed:
        // it would be stored as another.
        if (trimControls(txtPasswordNew->text()) != trimControls(txtConferma->text())
            || !canStorePassword(txtPasswordNew->text())) {
            dialogs().showMessage(this, QStringLiteral("Attenzione: la nuova password non è stata confermata "
                                                       "correttamente. E' necessario reinserire entrambi i "
                                                       "valori."));
            // Both new fields are cleared, so the user has to type them again together.
            txtPasswordNew->clear();
            txtConferma->clear();
            txtPasswordNew->setFocus();
            return;
        }
        // The store is handed the new field's full text, not the trimmed text compared above.
        writePassword(txtPasswordNew->text());
        dialogs().showMessage(this, QStringLiteral("Modifica della password completata con successo."));
        close();
    } catch (const std::exception &) {
        dialogs().showMessage(this, QStringLiteral("Attenzione: si è verificato un errore durante la procedura di "
                                                   "modifica della password. Si consiglia di reinstallare il "
                                                   "software."));
    }
}

void TfrmCambiaPassword::cmdEsciClick()
{
    close();
}

}
