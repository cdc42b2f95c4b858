#include "archive/frmallegacartella.h"

#include "archive/frmarchivio.h"
#include "archive/wiring.h"
#include "cards/archivioallegati.h"
#include "desktop/forms/dialogservice.h"
#include "desktop/forms/formbuilder.h"
#include "desktop/forms/perusewindow.h"
#include "help/openurl.h"
#include "platform/text.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace calvetra {

TfrmAllegaCartella::TfrmAllegaCartella(QWidget *owner, const Wiring &wiring)
    : QDialog(owner), m_wiring(wiring)
{
    setObjectName(QStringLiteral("frmAllegaCartella"));
    buildForm();
}

QString TfrmAllegaCartella::copyFailedMessage()
{
    return QStringLiteral("Attenzione: non è stato possibile copiare il file nella cartella dei documenti allegati.")
           + QStringLiteral("\r\n\r\n") + QStringLiteral("Il file non è stato allegato alla scheda.");
}

QString TfrmAllegaCartella::nameRefusedMessage()
{
    return QStringLiteral("Attenzione: il nome del file contiene caratteri non ammessi oppure supera i 250 "
                          "caratteri, e non può essere registrato nella scheda.")
           + QStringLiteral("\r\n\r\n") + QStringLiteral("Rinominare il file e allegarlo nuovamente.");
}

QString TfrmAllegaCartella::notInStoreMessage()
{
    return QStringLiteral("Attenzione: il file allegato non è presente nella cartella dei documenti allegati.");
}

void TfrmAllegaCartella::showEvent(QShowEvent *event)
{
    placeOnShow(this, event, ShowPlace::ScreenCentre);
    QDialog::showEvent(event);
}

void TfrmAllegaCartella::showAttachmentsOf(const TfrmArchivio &editor)
{
    // Each name set runs its change handler, so Apri follows.
    txtFile01->setText(trimControls(editor.lblFile01->text()));
    txtDesc01->setText(trimControls(editor.lblDesc01->text()));
    txtFile02->setText(trimControls(editor.lblFile02->text()));
    txtDesc02->setText(trimControls(editor.lblDesc02->text()));
    txtFile03->setText(trimControls(editor.lblFile03->text()));
    txtDesc03->setText(trimControls(editor.lblDesc03->text()));
}

void TfrmAllegaCartella::warn(const QString &text)
{
    dialogs().messageDlg(this, text, MsgDlgType::Warning, MsgDlgButtons::OkCancel);
}

void TfrmAllegaCartella::pick(int slot)
{
    FileDialogRequest request;
    request.title = QStringLiteral("Selezionare il file da allegare:");
    request.filter = QStringLiteral("Tutti i file (*.*)");
    const QString picked = dialogs().openFile(this, request).path;
    if (picked.isEmpty())
        return;

    // The slot takes the new name only once the store holds a file of that
    // name: a card must never name a file that was not stored, or a name
    // that its record would store differently.
    const QString name = ArchivioAllegati::nameFor(picked);
    if (!ArchivioAllegati::fitsCard(name)) {
        warn(nameRefusedMessage());
        return;
    }
    const ArchivioAllegati store;
    try {
        if (store.holds(name)) {
            const ModalResult answer = dialogs().messageDlg(
                this,
                QStringLiteral("Attenzione: nella cartella dei documenti allegati è presente un file con lo stesso nome.")
                    + QStringLiteral("\r\n\r\n") + QStringLiteral("Si vuole sovrascrivere il file esistente?"),
                MsgDlgType::Confirmation, MsgDlgButtons::YesNo);
            // No keeps the stored file, which the new name now refers to.
            if (answer == ModalResult::Yes)
                store.store(picked, name);
        } else {
            store.store(picked, name);
        }
    } catch (const std::exception &) {
        warn(copyFailedMessage());
        return;
    }
    m_slots[std::size_t(slot)].file->setText(name);
}

void TfrmAllegaCartella::openStored(int slot)
{
    // A name from a card record may point anywhere: only a bare name of a
    // file in the store is handed to the desktop.
    const QString name = trimControls(m_slots[std::size_t(slot)].file->text());
    const ArchivioAllegati store;
    if (!store.holds(name)) {
        warn(notInStoreMessage());
        return;
    }
    TMisc::Open(u'"' + *store.pathOf(name) + u'"');
}

void TfrmAllegaCartella::followName(int slot)
{
    const Slot &s = m_slots[std::size_t(slot)];
    s.open->setEnabled(!trimControls(s.file->text()).isEmpty());
}

void TfrmAllegaCartella::btnSfoglia01Click() { pick(0); }
void TfrmAllegaCartella::btnSfoglia02Click() { pick(1); }
void TfrmAllegaCartella::btnSfoglia03Click() { pick(2); }
void TfrmAllegaCartella::btnApri01Click() { openStored(0); }
void TfrmAllegaCartella::btnApri02Click() { openStored(1); }
void TfrmAllegaCartella::btnApri03Click() { openStored(2); }
// The description and the stored copy stay.
void TfrmAllegaCartella::imgCancella01Click() { txtFile01->clear(); }
void TfrmAllegaCartella::imgCancella02Click() { txtFile02->clear(); }
void TfrmAllegaCartella::imgCancella03Click() { txtFile03->clear(); }
void TfrmAllegaCartella::txtFile01Change() { followName(0); }
void TfrmAllegaCartella::txtFile02Change() { followName(1); }
void TfrmAllegaCartella::txtFile03Change() { followName(2); }

void TfrmAllegaCartella::btnApplicaClick()
{
    // Only a window opened without a token finds no editor; it then stays open.
    TfrmArchivio *editor = m_wiring.cardEditor(lblMemory->text());
    if (!editor)
        return;
    editor->lblFile01->setText(trimControls(txtFile01->text()));
    editor->lblDesc01->setText(trimControls(txtDesc01->text()));
    editor->lblFile02->setText(trimControls(txtFile02->text()));
    editor->lblDesc02->setText(trimControls(txtDesc02->text()));
    editor->lblFile03->setText(trimControls(txtFile03->text()));
    editor->lblDesc03->setText(trimControls(txtDesc03->text()));
    accept();
}

void TfrmAllegaCartella::btnAnnullaClick()
{
    reject();
}

}
