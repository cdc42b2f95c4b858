#pragma once
#include "archive/wiring.h"
#include "cards/cardphoto.h"
#include "cards/categorie.h"
#include "cards/editorstep.h"
#include "cards/schedamoneta.h"
#include "desktop/forms/perusewindow.h"

#include <QImage>
#include <QWidget>
#include <array>
#include <memory>
#include <utility>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace calvetra {

class ArchivioCategoria;
class Picture;

// The control that holds a field of each kind.
template <FieldKind> struct FieldControl;
template <> struct FieldControl<FieldKind::Edit> { using type = QLineEdit; };
template <> struct FieldControl<FieldKind::Combo> { using type = QComboBox; };
template <> struct FieldControl<FieldKind::Check> { using type = QCheckBox; };
template <> struct FieldControl<FieldKind::Hidden> { using type = QLabel; };
template <FieldKind K> using ControlOf = typename FieldControl<K>::type;

// The card editor of one catalogue: the catalogue's current card in its
// controls, and every command on that card and on the catalogue. One
// long-lived instance per catalogue; the other windows of the catalogue read
// and write the current card through the public controls and routines.
class TfrmArchivio : public QWidget {
    Q_OBJECT
public:
    // Joins the wiring, through which it opens the windows of the libraries built on it.
    TfrmArchivio(TCategoria category, Wiring &wiring, QWidget *parent = nullptr);
    ~TfrmArchivio() override;

    const TDescrittoreCategoria &descriptor() const { return m_descriptor; }

    // The controls below exist once the window has been shown or this has
    // run; whoever reaches the current card from outside runs it first.
    void buildControls();
    void setVisible(bool visible) override;

    // The 25 descriptive fields' controls in record order (edits and combo edits).
    static constexpr int FieldCount = kDescriptiveFieldCount;
    QWidget *field(int i) const { return m_fields.at(std::size_t(i)); }
    QString fieldText(int i) const;
    void setFieldText(int i, const QString &text);

    // The card's photo as the editor holds it, and a new one for it; the
    // photo frame shows it.
    const CardPhoto &cardPhoto() const { return heldPhoto(); }
    void setCardPhoto(const CardPhoto &photo);
    // The picture in the photo frame (a copy): a JPEG file as decoded for the
    // frame, any other picture whole; and a picture that is not a JPEG file
    // (a camera still) for it.
    QImage photo() const;
    void setPhoto(const QImage &image);

    // Shows a card read from the card file as card cardNumber, with its
    // photo from the store: the fields (MostraScheda), then the photo
    // (CaricaFotoScheda), which the label just set names.
    void showCard(const TSchedaMoneta &card, qint64 cardNumber);

    // Opens a window that finds this editor again by the catalogue's token in
    // its lblMemory (search, attachments, webcam): owned by this editor,
    // built with the wiring (and `args`), told the token before `setup`.
    template <class Window, class Setup, class... Args>
    void openByToken(Setup &&setup, Args &&...args)
    {
        openPerUse<Window>(
            this,
            [&](Window &window) {
                window.lblMemory->setText(m_descriptor.SiglaCategoria);
                std::forward<Setup>(setup)(window);
            },
            std::as_const(m_wiring), std::forward<Args>(args)...);
    }

    void CaricaFotoScheda();
    // The card on screen as its controls hold it, blanks and all: its record
    // (encode) holds each text trimmed, in Windows-1252 and cut to its width.
    TSchedaMoneta RaccogliScheda() const;
    void PulisciScheda();
    // Writes the picture on screen as the shown card's photo; false when it
    // could not be stored (the picture then stays on screen).
    bool SalvaFotoScheda();

    // The card's controls, one per field of the card record.
#define CALVETRA_CARD_CONTROL(member, width, offset, control, kind, ...) ControlOf<FieldKind::kind> *control = nullptr;
    CALVETRA_CARD_FIELDS(CALVETRA_CARD_CONTROL)
#undef CALVETRA_CARD_CONTROL
    QLabel *lblPosizione;
    QLabel *panInfo;
    Picture *imgFoto;
    Picture *imgBianco;
    QPushButton *btnFocus;

    // A command picture by its name ("cmdSalva", "btnZoomFoto").
    Picture *command(const QString &name) const;
    // The status-line hint of a command or of the want-list box.
    static QString hint(const QString &controlName, const TDescrittoreCategoria &category);

public slots:
    void FormCreate();
    void FormShow();
    void FormMouseMove();
    void cmdEsciClick();
    void cmdNuovoClick();
    void cmdDuplicaClick();
    void cmdSalvaClick();
    void cmdTrovaClick();
    void cmdFileClick();
    void cmdAnteprimaClick();
    void cmdStampaClick();
    void cmdPrimoClick();
    void cmdIndietroClick();
    void cmdAvantiClick();
    void cmdUltimoClick();
    void cmdEsportaClick();
    void cmdMancolistaClick();
    void cmdSlideshowClick();
    void cmdGuidaClick();
    void btnCaricaFotoClick();
    void btnWebcamClick();
    void btnSalvaFotoClick();
    void btnCancFotoClick();
    void btnZoomFotoClick();
    void btnFocusClick();

signals:
    // The editor closed: the main menu is to be shown.
    void closed();

protected:
    // The catalogue's card file, opened for one command (tests open it over
    // a device of their own).
    virtual std::unique_ptr<ArchivioCategoria> openCardFile();
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm(); // frmarchivio_form.cpp
    // The fields and the card-number label only; showCard adds the photo.
    void MostraScheda(const TSchedaMoneta &card, qint64 cardNumber);
    void setMaxLengths();
    void showPlaceholder();
    CardPhoto &heldPhoto() const;
    void clearAttachments();
    QWidget *controlOf(const CardField &field) const;
    QString controlText(const CardField &field) const;
    void setControlText(const CardField &field, const QString &text);
    void navigate(CardMove move);
    void clearComboSelection(QComboBox *combo);

    const TDescrittoreCategoria &m_descriptor;
    Wiring &m_wiring;
    std::array<QWidget *, FieldCount> m_fields{};        // the descriptive fields
    std::array<QWidget *, kCardFieldCount> m_controls{}; // every field's control, in record order
    QWidget *m_container = nullptr;
    // What imgFoto shows. The placeholder is a drawing, rendered only once it
    // is needed: the start-up builds ten editors that may never be shown.
    mutable CardPhoto m_photo;
    mutable bool m_placeholderPending = false;
    // The photo dialog remembers its last confirmed file and filter entry.
    QString m_lastPhoto;
    int m_lastPhotoFilter = 0;
};

}
