/*
 * One catalogue's card editor. It maps each record member to a control through the cardFields
 * table, so one loop shows a card and one loop collects it. Every save and every move opens the
 * card file anew and closes it before any message or photo work. The photo is held as a CardPhoto,
 * and the placeholder picture is only rendered into one when something asks for it. Controls are
 * built on the first show, and each show the program asks for starts from an empty card. The
 * attachments, zoom and webcam windows are opened from here, and the wiring finds this editor
 * again by its token.
 */
#include "archive/frmarchivio.h"

#include "archive/frmallegacartella.h"
#include "archive/frmwebcam.h"
#include "archive/frmzoom.h"
#include "archive/photodialogs.h"
#include "cards/archiviocategoria.h"
#include "cards/archiviofoto.h"
#include "cards/editorstep.h"
#include "cards/messaggi.h"
#include "desktop/forms/dialogservice.h"
#include "desktop/forms/formbuilder.h"
#include "desktop/forms/picturebox.h"
#include "help/frmguida.h"
#include "help/helptexts.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/formats.h"
#include "platform/text.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace calvetra {

// Registers with the wiring before the controls exist; the destructor removes the same
// registration.
TfrmArchivio::TfrmArchivio(TCategoria category, Wiring &wiring, QWidget *parent)
    : QWidget(parent), m_descriptor(calvetra::descriptor(category)), m_wiring(wiring)
{
    setObjectName(QStringLiteral("frmArchivio_") + m_descriptor.NomeCategoria);
    setWindowTitle(m_descriptor.editorCaption());
    resize(1016, 713);
    setFont(defaultFont());
    m_wiring.addCardEditor(*this);
    FormCreate();
}

TfrmArchivio::~TfrmArchivio()
{
    m_wiring.removeCardEditor(*this);
}

// Runs from the constructor while m_container is still null, so maximum lengths are normally
// applied later by buildControls.
void TfrmArchivio::FormCreate()
{
    ImpostaFormati();
    // Fields built later take their maximum lengths as they are built.
    if (m_container)
        setMaxLengths();
}

// Idempotent: m_container is set by the first buildForm, and every later call returns at once.
void TfrmArchivio::buildControls()
{
    // Ten editors stand ready from the start, most of them never opened: each
    // builds its controls when it is first shown or its card first reached.
    if (m_container)
        return;
    buildForm();
    setMaxLengths();
}

// Each descriptive field's record width becomes the control's length limit. A combo takes the
// limit on its own line edit, and any other descriptive field is taken to be a QLineEdit.
void TfrmArchivio::setMaxLengths()
{
    for (const CardField &f : descriptiveFields()) {
        QWidget *control = controlOf(f);
        if (auto *combo = qobject_cast<QComboBox *>(control))
            combo->lineEdit()->setMaxLength(f.width);
        else
            static_cast<QLineEdit *>(control)->setMaxLength(f.width);
    }
}

// m_controls runs parallel to cardFields(), and the index comes from the pointer difference. The
// field must therefore be an element of cardFields() itself, not a copy: its third element gives
// index 2. at() throws when the index falls outside m_controls.
QWidget *TfrmArchivio::controlOf(const CardField &field) const
{
    return m_controls.at(std::size_t(&field - cardFields().data()));
}

// The check box is stored as the wantListYes or wantListNo text. Hidden fields are labels that
// carry values with no visible editor, such as the attachment names.
QString TfrmArchivio::controlText(const CardField &field) const
{
    QWidget *control = controlOf(field);
    switch (field.kind) {
    case FieldKind::Edit:
        return static_cast<QLineEdit *>(control)->text();
    case FieldKind::Combo:
        return static_cast<QComboBox *>(control)->currentText();
    case FieldKind::Check:
        return static_cast<QCheckBox *>(control)->isChecked() ? wantListYes() : wantListNo();
    case FieldKind::Hidden:
        return static_cast<QLabel *>(control)->text();
    }
    return QString();
}

// The inverse of controlText. A combo takes free text through setEditText, so a value missing from
// its list still shows.
void TfrmArchivio::setControlText(const CardField &field, const QString &text)
{
    QWidget *control = controlOf(field);
    switch (field.kind) {
    case FieldKind::Edit:
        static_cast<QLineEdit *>(control)->setText(text);
        break;
    case FieldKind::Combo:
        static_cast<QComboBox *>(control)->setEditText(text);
        break;
    case FieldKind::Check:
        // A flag that is neither value leaves the box as it was.
        if (text == wantListYes())
            static_cast<QCheckBox *>(control)->setChecked(true);
        else if (text == wantListNo())
            static_cast<QCheckBox *>(control)->setChecked(false);
        break;
    case FieldKind::Hidden:
        static_cast<QLabel *>(control)->setText(text);
        break;
    }
}

// Looks only among the container's direct children and returns null when no Picture has that
// object name.
Picture *TfrmArchivio::command(const QString &name) const
{
    return m_container->findChild<Picture *>(name, Qt::FindDirectChildrenOnly);
}

// i counts descriptiveFields(), not cardFields().
QString TfrmArchivio::fieldText(int i) const
{
    return controlText(descriptiveFields()[std::size_t(i)]);
}

void TfrmArchivio::setFieldText(int i, const QString &text)
{
    setControlText(descriptiveFields()[std::size_t(i)], text);
}

// Showing a real photo cancels any pending placeholder rendering.
void TfrmArchivio::setCardPhoto(const CardPhoto &photo)
{
    m_photo = photo;
    m_placeholderPending = false;
    imgFoto->setImage(m_photo.shown());
}

// Turns a pending placeholder into a real picture on first demand, from imgBianco's current image.
// The reference it returns lets callers mark the photo as stored, as SalvaFotoScheda does.
CardPhoto &TfrmArchivio::heldPhoto() const
{
    if (m_placeholderPending) {
        m_photo = CardPhoto::fromPicture(imgBianco->image());
        m_placeholderPending = false;
    }
    return m_photo;
}

QImage TfrmArchivio::photo() const
{
    return heldPhoto().shown();
}

void TfrmArchivio::setPhoto(const QImage &image)
{
    setCardPhoto(CardPhoto::fromPicture(image));
}

// The empty CardPhoto has no stored path. A later Salva therefore writes the placeholder's
// rendering over the card's photo file.
void TfrmArchivio::showPlaceholder()
{
    // The frame draws the placeholder from the drawing cache when painted;
    // the photo is made of the same rendering when first asked for.
    m_photo = CardPhoto();
    m_placeholderPending = true;
    imgFoto->setSource(imgBianco->source());
}

// ---- events -------------------------------------------------------------

void TfrmArchivio::setVisible(bool visible)
{
    // Controls are built before Qt shows the widget, so showEvent's FormShow already finds them.
    if (visible)
        buildControls();
    QWidget::setVisible(visible);
}

void TfrmArchivio::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only shows the program requests clear the card. A spontaneous show from the window system,
    // such as restoring a minimised window, keeps the card on screen.
    if (!event->spontaneous())
        FormShow();
}

void TfrmArchivio::FormShow()
{
    PulisciScheda();
}

void TfrmArchivio::closeEvent(QCloseEvent *event)
{
    // Nothing is asked and nothing saved: the main menu comes back, the editor hides.
    emit closed();
    // Accepting lets the close go ahead; the closed signal is emitted first.
    event->accept();
}

void TfrmArchivio::cmdEsciClick()
{
    close();
}

void TfrmArchivio::FormMouseMove()
{
    // Moving over the form background or the container wipes the hint panel.
    panInfo->clear();
}

// Setting index -1 also empties the edit, so the text is put back. Signals are blocked so that
// neither step reaches the combo's change handlers.
void TfrmArchivio::clearComboSelection(QComboBox *combo)
{
    // Coming back into a combo edit marks no list item; its text stays.
    const QString text = combo->currentText();
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
}

bool TfrmArchivio::eventFilter(QObject *watched, QEvent *event)
{
    // Over the wish-list box the hint is shown, and the move is swallowed unless a mouse button is
    // held, so dragging still reaches the box.
    if (event->type() == QEvent::MouseMove) {
        if (watched == this || watched == m_container) {
            FormMouseMove();
        } else if (watched == chkMancolista) {
            panInfo->setText(hint(QStringLiteral("chkMancolista"), m_descriptor));
            if (static_cast<QMouseEvent *>(event)->buttons() == Qt::NoButton)
                return true;
        }
        return QWidget::eventFilter(watched, event);
    }

    // A combo's own edit forwards to the combo.
    QObject *field = watched;
    if (auto *edit = qobject_cast<QLineEdit *>(watched); edit && qobject_cast<QComboBox *>(edit->parent()))
        field = edit->parent();
    const auto it = std::find(m_fields.begin(), m_fields.end(), field);
    if (it == m_fields.end())
        return QWidget::eventFilter(watched, event);

    if (event->type() == QEvent::FocusIn) {
        if (auto *combo = qobject_cast<QComboBox *>(field))
            clearComboSelection(combo);
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter moves on whatever the modifiers; the field keeps its own handling.
            const auto next = std::next(it) == m_fields.end() ? m_fields.begin() : std::next(it);
            (*next)->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- the current card ----------------------------------------------------

void TfrmArchivio::MostraScheda(const TSchedaMoneta &card, qint64 cardNumber)
{
    // Every field is set, including the hidden attachment names and the check box. Control
    // characters are trimmed from the record text first.
    for (const CardField &f : cardFields())
        setControlText(f, trimControls(card.*f.member));
    // The label holding the card number is what saving, moving and photo paths all read back.
    lblPosizione->setText(QString::number(cardNumber));
}

void TfrmArchivio::showCard(const TSchedaMoneta &card, qint64 cardNumber)
{
    MostraScheda(card, cardNumber);
    CaricaFotoScheda();
}

// Collects the untrimmed control texts into a fresh record, one member per field.
TSchedaMoneta TfrmArchivio::RaccogliScheda() const
{
    TSchedaMoneta card;
    for (const CardField &f : cardFields())
        card.*f.member = controlText(f);
    return card;
}

void TfrmArchivio::clearAttachments()
{
    for (const CardField &f : cardFields()) {
        if (f.kind == FieldKind::Hidden)
            setControlText(f, QString());
    }
}

// An empty label marks a card not yet in the file. Focus goes to the description as the first
// field to fill.
void TfrmArchivio::PulisciScheda()
{
    for (const CardField &f : descriptiveFields())
        setControlText(f, QString());
    for (QWidget *field : m_fields) {
        if (auto *combo = qobject_cast<QComboBox *>(field))
            clearComboSelection(combo);
    }
    chkMancolista->setChecked(false);
    clearAttachments();
    showPlaceholder();
    lblPosizione->clear();
    txtDescrizione->setFocus();
}

// The photo file is named after lblPosizione. A missing folder is created, and any failure or
// unreadable picture shows the placeholder instead. Recording the path lets a save with no new
// picture skip the write.
void TfrmArchivio::CaricaFotoScheda()
{
    try {
        makeFolder(photoFolder());
        const QString path = PercorsoFoto(m_descriptor, lblPosizione->text());
        CardPhoto stored = CardPhoto::fromFile(path, imgFoto->pixelSize());
        if (stored.isNull()) {
            showPlaceholder();
            return;
        }
        stored.setStoredAs(path);
        setCardPhoto(stored);
    } catch (const std::exception &) {
        showPlaceholder();
    }
}

// Returns false instead of throwing, so cmdSalvaClick can warn after the card itself is saved.
bool TfrmArchivio::SalvaFotoScheda()
{
    try {
        makeFolder(photoFolder());
        const QString path = PercorsoFoto(m_descriptor, lblPosizione->text());
        // The store already holds this very photo: nothing to write.
        CardPhoto &photo = heldPhoto();
        // A write is skipped only when the same path still exists. After loading card 5's photo,
        // saving card 5 again writes nothing, while a newly picked picture has another path and is
        // written.
        if (photo.storedAs() == path && fileExists(path))
            return true;
        saveWholeFile(path, photo.jpegFile());
        photo.setStoredAs(path);
        return true;
    } catch (const std::exception &) {
        // The picture stays on screen, so a later save can still store it.
        return false;
    }
}

// ---- save, new, duplicate ---------------------------------------------------

void TfrmArchivio::cmdSalvaClick()
{
    btnFocus->setFocus(Qt::OtherFocusReason);

    // saveStep decides from the collected record and the label whether to overwrite, append or
    // refuse.
    const SaveStep step = saveStep(RaccogliScheda(), lblPosizione->text());
    if (step.kind == SaveStep::MissingField) {
        dialogs().messageDlg(this, step.warning, MsgDlgType::Warning, MsgDlgButtons::OkCancel);
        // Focus goes to the field the warning names.
        field(step.field)->setFocus();
        return;
    }

    SavedRecord written;
    try {
        // Opened first in every case: a missing card file is created even
        // when the label then turns out to name no card.
        auto cardFile = openCardFile();
        switch (step.kind) {
        case SaveStep::Overwrite:
            written = cardFile->overwrite(step.card, step.record);
            break;
        case SaveStep::Append:
            written = {cardFile->append(step.record), true};
            break;
        case SaveStep::MissingField:
        case SaveStep::AccessError:
            // Any kind that gives nothing to write ends in the same access-error message as a
            // failing file.
            throw FileError("the label names no card");
        }
    } catch (const std::exception &) {
        dialogs().messageDlg(this, ErroreAccessoArchivio(), MsgDlgType::Error, MsgDlgButtons::OkCancel);
        return;
    }

    // The label takes the saved card's number before the photo is saved, because PercorsoFoto
    // reads it. An appended card's photo is thus named after its new number.
    const SavedCard saved = savedCard(written.card, written.appended);
    lblPosizione->setText(saved.label);
    const bool photoStored = SalvaFotoScheda();
    dialogs().messageDlg(this, saved.message, MsgDlgType::Information, MsgDlgButtons::OkCancel);
    // The photo warning follows the saved-card message, so the card is reported saved even when
    // its photo was not.
    if (!photoStored) {
        dialogs().messageDlg(this,
                             QStringLiteral("Attenzione: non è stato possibile salvare la foto della scheda. "
                                            "La foto resta visualizzata: premere nuovamente Salva per riprovare."),
                             MsgDlgType::Warning, MsgDlgButtons::OkCancel);
    }
}

void TfrmArchivio::cmdNuovoClick()
{
    try {
        // Errors while clearing are swallowed; whatever was cleared stays cleared.
        PulisciScheda();
    } catch (const std::exception &) {
    }
}

void TfrmArchivio::cmdDuplicaClick()
{
    // The fields stay as a copy. Attachments, number and photo are cleared, so the next Salva
    // stores the copy as a new card.
    if (isNewCard(lblPosizione->text())) {
        dialogs().messageDlg(this,
                             QStringLiteral("Attenzione: la duplicazione di una scheda può avvenire soltanto dopo "
                                            "che questa è stata inserita in archivio."),
                             MsgDlgType::Warning, MsgDlgButtons::OkCancel);
        return;
    }
    clearAttachments();
    lblPosizione->clear();
    showPlaceholder();
    txtDescrizione->setFocus();
    dialogs().messageDlg(this,
                         QStringLiteral("E' ora possibile apportare le proprie modifiche alla scheda corrente.")
                             + QStringLiteral("\n\r\n\r")
                             + QStringLiteral("Al termine premere Salva per inserire la scheda in archivio."),
                         MsgDlgType::Information, MsgDlgButtons::OkCancel);
}

void TfrmArchivio::btnFocusClick()
{
    txtDescrizione->clear();
}

// ---- navigation -----------------------------------------------------------

void TfrmArchivio::navigate(CardMove move)
{
    // The label can change even when the step then fails. Any exception or AccessError ends in one
    // error message, and the file is closed when cardFile leaves the try block.
    MoveStep step;
    TSchedaMoneta card;
    try {
        auto cardFile = openCardFile();
        step = moveStep(move, lblPosizione->text(), cardFile->count());
        if (step.label)
            lblPosizione->setText(*step.label);
        if (step.kind == MoveStep::AccessError)
            throw FileError("no card at the label's position");
        if (step.kind == MoveStep::ShowCard)
            card = cardFile->read(step.card);
    } catch (const std::exception &) {
        dialogs().messageDlg(this, ErroreAccessoArchivio(), MsgDlgType::Error, MsgDlgButtons::OkCancel);
        return;
    }
    // The file is closed by now, as every message and the photo want it.
    if (step.kind == MoveStep::ShowCard)
        showCard(card, step.card);
    else if (step.kind == MoveStep::EmptyCatalogue)
        dialogs().messageDlg(this, MessaggioArchivioVuoto(), MsgDlgType::Information, MsgDlgButtons::OkCancel);
}

// Opens the file anew on each call, creating it empty when missing.
std::unique_ptr<ArchivioCategoria> TfrmArchivio::openCardFile()
{
    return ApriArchivio(m_descriptor);
}

void TfrmArchivio::cmdPrimoClick() { navigate(CardMove::First); }
void TfrmArchivio::cmdIndietroClick() { navigate(CardMove::Previous); }
void TfrmArchivio::cmdAvantiClick() { navigate(CardMove::Next); }
void TfrmArchivio::cmdUltimoClick() { navigate(CardMove::Last); }

// ---- photo commands -------------------------------------------------------

void TfrmArchivio::btnCaricaFotoClick()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Selezionare un file di immagine in formato Jpeg o Bitmap.");
    request.filter = QStringLiteral("Immagine JPEG (*.jpg; *.jpeg)|*.jpg;*.jpeg|Immagine Bitmap (*.bmp)|*.bmp");
    request.defaultSuffix = QStringLiteral("JPG,JPEG,BMP");
    // The last picked path and filter are remembered per editor, so the next dialog starts there.
    request.fileName = m_lastPhoto;
    request.filterIndex = m_lastPhotoFilter;
    const FileDialogChoice choice = dialogs().openFile(this, request);
    if (choice.path.isEmpty())
        return;
    m_lastPhoto = choice.path;
    m_lastPhotoFilter = choice.filterIndex;
    // A file that is not a whole picture leaves the picture on screen as it was.
    const CardPhoto chosen = CardPhoto::fromFile(choice.path, imgFoto->pixelSize());
    // A null result, from an unreadable or partial file, keeps the current picture.
    if (!chosen.isNull())
        setCardPhoto(chosen);
}

void TfrmArchivio::btnSalvaFotoClick()
{
    const FileDialogRequest request = jpegSaveRequest();
    const FileDialogChoice choice = dialogs().saveFile(this, request);
    if (choice.path.isEmpty())
        return;
    try {
        // A pending placeholder is rendered and written like any photo.
        writePhoto(heldPhoto(), choice.path);
    } catch (const std::exception &) {
        // The picture on screen stays: it is still the card's photo.
        dialogs().messageDlg(this, QStringLiteral("Attenzione: non è stato possibile salvare la foto nel file indicato."),
                             MsgDlgType::Warning, MsgDlgButtons::OkCancel);
    }
}

void TfrmArchivio::btnCancFotoClick()
{
    // Only the screen changes; the stored photo file is replaced at the next Salva.
    showPlaceholder();
}

void TfrmArchivio::btnZoomFotoClick()
{
    // The zoom window gets the held photo, with any pending placeholder rendered first.
    openPerUse<TfrmZoom>(this, [this](TfrmZoom &zoom) { zoom.setPhoto(heldPhoto()); });
}

// ---- windows opened from the editor ---------------------------------------

void TfrmArchivio::cmdTrovaClick() { m_wiring.openers().trova(*this); }
// Each opener is handed this editor, so the window it opens works on this catalogue's card.
void TfrmArchivio::cmdMancolistaClick() { m_wiring.openers().mancolista(*this); }
void TfrmArchivio::cmdSlideshowClick() { m_wiring.openers().slideshow(*this); }
void TfrmArchivio::cmdStampaClick() { m_wiring.openers().stampa(*this); }
void TfrmArchivio::cmdAnteprimaClick() { m_wiring.openers().anteprima(*this); }
void TfrmArchivio::cmdEsportaClick() { m_wiring.openers().esporta(*this); }

void TfrmArchivio::cmdFileClick()
{
    // The window starts from this editor's hidden attachment labels. Its Applica writes them back,
    // and they reach the card file only at the next Salva, through RaccogliScheda.
    openByToken<TfrmAllegaCartella>([this](TfrmAllegaCartella &window) { window.showAttachmentsOf(*this); });
}

void TfrmArchivio::btnWebcamClick()
{
    // The webcam window opens by this editor's token and needs no setup.
    openByToken<TfrmWebCam>(noSetup);
}

void TfrmArchivio::cmdGuidaClick()
{
    // Help is shown with the card editor's own title and text.
    MostraGuida(this, cardHelpTitle(), cardHelpText());
}

}
