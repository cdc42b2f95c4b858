// The card editor's form: where every control stands, the combo edits'
// lists and the commands' hints.
#include "archive/frmarchivio.h"

#include "desktop/forms/accessibility.h"
#include "desktop/forms/formbuilder.h"
#include "desktop/forms/gradientbox.h"
#include "desktop/forms/palette.h"
#include "desktop/forms/picturebox.h"
#include "resources/pictures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <type_traits>

namespace calvetra {
namespace {

using namespace palette;

// A push button that holds the keyboard focus without being seen: Enter or
// Space without modifier keys activate it, the mouse never reaches it.
class FocusButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
        const int key = event->key();
        if (mods == Qt::NoModifier && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
            if (!event->isAutoRepeat())
                click();
            event->accept();
            return;
        }
        QPushButton::keyPressEvent(event);
    }

    void keyReleaseEvent(QKeyEvent *event) override { event->accept(); }
};

// Positions inside the card container. The description stands under its
// banner; the other descriptive fields fill these rows in record order, left
// to right, each with its caption 17 pixels above it.
constexpr int kRight = 344;
constexpr QRect kDescription(kRight + 32, 98, 580, 26);
constexpr int kFieldHeight = 26;

struct FieldRow {
    int x, y, width, gap, count;
};

constexpr FieldRow kFieldRows[] = {
    {kRight, 158, 208, 10, 3}, // code, country, year
    {kRight, 204, 208, 10, 3}, // mint, period, mintage
    {kRight, 250, 208, 10, 3}, // type, material, quotation
    {kRight, 296, 316, 12, 2}, // depiction, designer
    {kRight, 342, 316, 12, 2}, // catalogue, place of keeping
    {kRight, 388, 316, 12, 2}, // colours, edge
    {16, 480, 314, 10, 3},     // owner, obverse, reverse
    {16, 532, 184, 10, 5},     // rarity, state, weight, diameter, thickness
    {16, 584, 694, 0, 1},      // notes
};

// Where the descriptive field number i (record order) stands.
QRect fieldGeometry(int i)
{
    if (i == 0)
        return kDescription;
    int slot = i - 1;
    for (const FieldRow &row : kFieldRows) {
        if (slot < row.count)
            return QRect(row.x + slot * (row.width + row.gap), row.y, row.width, kFieldHeight);
        slot -= row.count;
    }
    return QRect();
}

constexpr int kPlacedFields = 1 + [] {
    int n = 0;
    for (const FieldRow &row : kFieldRows)
        n += row.count;
    return n;
}();
static_assert(kPlacedFields == TfrmArchivio::FieldCount, "every descriptive field has its place");

const QStringList &comboItems(const QString &name)
{
    static const QMap<QString, QStringList> items = {
        {QStringLiteral("txtTipologia"),
         {QStringLiteral("Moneta circolante"), QStringLiteral("Moneta commemorativa"),
          QStringLiteral("Moneta da collezione")}},
        {QStringLiteral("txtMateriale"),
         {QStringLiteral("Alluminio"), QStringLiteral("Argento"), QStringLiteral("Bronzo"), QStringLiteral("Ferro"),
          QStringLiteral("Mistura"), QStringLiteral("Nichelio"), QStringLiteral("Niobio"), QStringLiteral("Oro"),
          QStringLiteral("Piombo"), QStringLiteral("Rame"), QStringLiteral("Stagno"), QStringLiteral("Zinco")}},
        {QStringLiteral("txtContorno"),
         {QStringLiteral("Dentellato"), QStringLiteral("Godronatura continua"),
          QStringLiteral("Godronatura discontinua"), QStringLiteral("Iscrizione in rilievo"),
          QStringLiteral("Iscrizione in incuso"), QStringLiteral("Liscio"), QStringLiteral("Liscio con scanalatura"),
          QStringLiteral("Liscio a fiore spagnolo"), QStringLiteral("Smerli fini"), QStringLiteral("Zigrinato")}},
        {QStringLiteral("txtRarita"),
         {QStringLiteral("Moneta comune (C)"), QStringLiteral("Moneta non comune (NC)"),
          QStringLiteral("Moneta rara (R)"), QStringLiteral("Moneta molto rara (R2)"),
          QStringLiteral("Moneta rarissima (R3)"), QStringLiteral("Moneta estremamente rara (R4)"),
          QStringLiteral("Moneta in pochi esemplari (R5)")}},
        {QStringLiteral("txtCondizioni"),
         {QStringLiteral("Mediocre (M)"), QStringLiteral("Bello (B)"), QStringLiteral("Molto Bello (MB)"),
          QStringLiteral("Bellissimo (BB)"), QStringLiteral("Splendido (SPL)"), QStringLiteral("Fior di Conio (FDC)"),
          QStringLiteral("Fondo Specchio (FS)")}},
    };
    static const QStringList none;
    const auto it = items.find(name);
    return it == items.end() ? none : *it;
}

struct CommandLayout {
    const char *name;
    const char *picture;
    QRect geometry;
    void (TfrmArchivio::*handler)();
};

// The command bar (y 8 to 55) and the photo bar under the photo.
const CommandLayout kCommands[] = {
    {"cmdNuovo", "cmd_nuovo", {14, 12, 37, 39}, &TfrmArchivio::cmdNuovoClick},
    {"cmdDuplica", "cmd_duplica", {55, 12, 37, 39}, &TfrmArchivio::cmdDuplicaClick},
    {"cmdSalva", "cmd_salva", {96, 12, 37, 39}, &TfrmArchivio::cmdSalvaClick},
    {"cmdTrova", "cmd_trova", {137, 12, 37, 39}, &TfrmArchivio::cmdTrovaClick},
    {"cmdFile", "cmd_file", {178, 12, 37, 39}, &TfrmArchivio::cmdFileClick},
    {"cmdAnteprima", "cmd_anteprima", {237, 12, 37, 39}, &TfrmArchivio::cmdAnteprimaClick},
    {"cmdStampa", "cmd_stampa", {292, 15, 148, 32}, &TfrmArchivio::cmdStampaClick},
    {"cmdPrimo", "cmd_primo", {462, 12, 37, 39}, &TfrmArchivio::cmdPrimoClick},
    {"cmdIndietro", "cmd_indietro", {503, 12, 37, 39}, &TfrmArchivio::cmdIndietroClick},
    {"cmdAvanti", "cmd_avanti", {612, 12, 37, 39}, &TfrmArchivio::cmdAvantiClick},
    {"cmdUltimo", "cmd_ultimo", {653, 12, 37, 39}, &TfrmArchivio::cmdUltimoClick},
    {"cmdEsporta", "cmd_esporta", {718, 12, 37, 39}, &TfrmArchivio::cmdEsportaClick},
    {"cmdMancolista", "cmd_mancolista", {777, 12, 37, 39}, &TfrmArchivio::cmdMancolistaClick},
    {"cmdSlideshow", "cmd_slideshow", {836, 12, 37, 39}, &TfrmArchivio::cmdSlideshowClick},
    {"cmdGuida", "cmd_guida", {901, 12, 37, 39}, &TfrmArchivio::cmdGuidaClick},
    {"cmdEsci", "cmd_esci", {942, 12, 37, 39}, &TfrmArchivio::cmdEsciClick},
    {"btnCaricaFoto", "btn_carica_foto", {14, 398, 108, 40}, &TfrmArchivio::btnCaricaFotoClick},
    {"btnWebcam", "btn_webcam", {134, 398, 42, 40}, &TfrmArchivio::btnWebcamClick},
    {"btnSalvaFoto", "btn_salva_foto", {184, 398, 42, 40}, &TfrmArchivio::btnSalvaFotoClick},
    {"btnCancFoto", "btn_canc_foto", {234, 398, 42, 40}, &TfrmArchivio::btnCancFotoClick},
    {"btnZoomFoto", "btn_zoom_foto", {284, 398, 42, 40}, &TfrmArchivio::btnZoomFotoClick},
};

// The shapes behind the controls, back to front.
const ShapeSpec kShapes[] = {
    {"shpContainer", {0, 0, 996, 692}, kSteelBlue, Qt::white, QColor(), 0},
    {"shpSfondo", {4, 4, 988, 55}, kDarkSteelBlue, kSteelBlue, QColor(), 4},
    {"shpSezione01", {4, 62, 988, 588}, kPaleBlue, Qt::white, kLightBlue, 4},
    // the white boxes that hold the command groups
    {"shpControlli01", {8, 8, 213, 47}, Qt::white, Qt::white, kLightBlue, 4},   // new, duplicate, save, search, attachments
    {"shpControlli02", {231, 8, 49, 47}, Qt::white, Qt::white, kLightBlue, 4},  // preview
    {"shpControlli03", {456, 8, 240, 47}, Qt::white, Qt::white, kLightBlue, 4}, // navigation and card number
    {"shpControlli04", {712, 8, 49, 47}, Qt::white, Qt::white, kLightBlue, 4},  // export
    {"shpControlli05", {771, 8, 49, 47}, Qt::white, Qt::white, kLightBlue, 4},  // want list
    {"shpControlli06", {830, 8, 49, 47}, Qt::white, Qt::white, kLightBlue, 4},  // slide show
    {"shpControlli07", {895, 8, 90, 47}, Qt::white, Qt::white, kLightBlue, 4},  // help, exit
    {"shpRecord", {544, 14, 64, 35}, kRecordBlue, kRecordBlue, kLightBlue, 4},
    {"shpFoto", {8, 66, 324, 324}, Qt::white, Qt::white, kLightBlue, 4},
    {"bkgPulsantiFoto", {8, 394, 324, 48}, kPhotoBarBlue, Qt::white, kLightBlue, 4},
    {"bkgNome", {kRight, 66, 644, 64}, kSteelBlue, Qt::white, QColor(), 4},
    {"linSepara", {kRight, 134, 644, 3}, kSteelBlue, Qt::white, QColor(), 0},
    {"shpMancolista", {722, 572, 258, 44}, kLightBlue, kLightBlue, kMidBlue, 4},
    {"bkgMancolista", {726, 576, 36, 36}, kCheckBlue, kCheckBlue, QColor(), 4},
    {"shpInfo", {4, 656, 988, 32}, Qt::black, Qt::black, QColor(), 4},
};

// The description banner's box and the line under it leave the status line
// alone: a move over them, untracked, reaches neither them nor the card.
bool clearsStatusLine(const ShapeSpec &shape)
{
    return qstrcmp(shape.name, "bkgNome") != 0 && qstrcmp(shape.name, "linSepara") != 0;
}

}

QString TfrmArchivio::hint(const QString &controlName, const TDescrittoreCategoria &category)
{
    static const QMap<QString, QString> hints = {
        {QStringLiteral("cmdNuovo"), QStringLiteral("Prepara la schermata per l'inserimento di una nuova scheda.")},
        {QStringLiteral("cmdDuplica"),
         QStringLiteral("Prepara la schermata per l'inserimento di una nuova scheda duplicando i dati correnti.")},
        {QStringLiteral("cmdSalva"), QStringLiteral("Salva la scheda in archivio.")},
        {QStringLiteral("cmdTrova"), QStringLiteral("Trova una scheda in archivio.")},
        {QStringLiteral("cmdFile"), QStringLiteral("Allega file alla scheda.")},
        {QStringLiteral("cmdAnteprima"), QStringLiteral("Visualizza l'anteprima di stampa della scheda.")},
        {QStringLiteral("cmdStampa"), QStringLiteral("Stampa la scheda.")},
        {QStringLiteral("cmdPrimo"), QStringLiteral("Visualizza la prima scheda in archivio.")},
        {QStringLiteral("cmdIndietro"), QStringLiteral("Visualizza la scheda precedente in archivio.")},
        {QStringLiteral("cmdAvanti"), QStringLiteral("Visualizza la scheda successiva in archivio.")},
        {QStringLiteral("cmdUltimo"), QStringLiteral("Visualizza l'ultima scheda in archivio.")},
        {QStringLiteral("cmdEsporta"), QStringLiteral("Esporta l'archivio in un file di Microsoft Excel.")},
        {QStringLiteral("cmdSlideshow"), QStringLiteral("Esegui lo slide show delle monete in archivio.")},
        {QStringLiteral("cmdGuida"), QStringLiteral("Visualizza la pagina della guida sensibile al contesto.")},
        {QStringLiteral("cmdEsci"), QStringLiteral("Esci da questa schermata di lavoro.")},
        {QStringLiteral("btnCaricaFoto"), QStringLiteral("Carica una foto.")},
        {QStringLiteral("btnWebcam"), QStringLiteral("Scatta la foto con la tua WebCam.")},
        {QStringLiteral("btnSalvaFoto"), QStringLiteral("Salva la foto su disco.")},
        {QStringLiteral("btnCancFoto"), QStringLiteral("Cancella la foto.")},
        {QStringLiteral("btnZoomFoto"), QStringLiteral("Visualizza la foto nelle sue dimensioni reali.")},
        {QStringLiteral("chkMancolista"),
         QStringLiteral("Spunta questa casella per includere la moneta corrente nella mancolista.")},
    };
    if (controlName == QLatin1String("cmdMancolista"))
        return category.wantListHint();
    return hints.value(controlName);
}

void TfrmArchivio::buildForm()
{
    GradientBox *background = fillBackground(this, kSteelBlue, Qt::white);
    setMouseTracking(true);
    installEventFilter(this);

    m_container = place<QWidget>(this, "panContainer", 0, 0, 996, 692);
    // The card's fields take their font from the container as they are made.
    // Set on an editable combo afterwards, a font makes it build its list
    // popup there and then, for every combo of the ten editors at start-up;
    // made this way the popup waits for its first use, when the combo is
    // editable and the popup is the editable combo's (its delegate and scroll
    // bar). The captions keep the form's font; the other texts have their own.
    const QFont formFont = font();
    const QFont fieldFont = uiFont(QStringLiteral("Verdana"), 12, true);
    m_container->setFont(fieldFont);
    m_container->setMouseTracking(true);
    m_container->installEventFilter(this);
    keepCentred(m_container);
    QWidget *c = m_container;

    // A move over a shape or a picture of the card clears the status line, as over the background.
    auto clearsStatus = [this](auto *control) {
        control->setMouseTracking(true);
        connect(control, &std::remove_pointer_t<decltype(control)>::mouseMoved, this, &TfrmArchivio::FormMouseMove);
    };
    clearsStatus(background); // the window round the card
    for (const ShapeSpec &shape : kShapes) {
        GradientBox *box = placeShape(c, shape);
        if (clearsStatusLine(shape))
            clearsStatus(box);
    }

    imgFoto = place<Picture>(c, "imgFoto", 16, 74, 308, 308);
    clearsStatus(imgFoto);
    imgBianco = place<Picture>(c, "imgBianco", 16, 74, 308, 308);
    imgBianco->setSource(m_descriptor.FotoSegnaposto);
    imgBianco->hide();
    showPlaceholder();
    clearsStatus(placePicture(c, "icoDescrizione", {kRight + 32, 72, 580, 22}, QStringLiteral("ico_descrizione")));

    // The card's controls, from the card's field table.
    // An editable combo box makes a completer for its line edit unless the
    // line edit has one already; ours have none, so the line edits borrow
    // this one until setCompleter(nullptr) takes it away again. One serves
    // every editor: it is only held while a combo is being made.
    static QPointer<QCompleter> borrowed;
    if (!borrowed)
        borrowed = new QCompleter(QCoreApplication::instance());
    int descriptive = 0;
    for (const CardField &f : cardFields()) {
        QWidget *control = nullptr;
        switch (f.kind) {
        case FieldKind::Edit:
            control = placeLabelled<QLineEdit>(c, f.control, f.labelText(), fieldGeometry(descriptive), 17, &formFont);
            break;
        case FieldKind::Combo: {
            auto *combo
                = placeLabelled<QComboBox>(c, f.control, f.labelText(), fieldGeometry(descriptive), 17, &formFont);
            auto *edit = new QLineEdit(combo);
            edit->setPalette(combo->palette());
            edit->setCompleter(borrowed);
            combo->setLineEdit(edit);
            // The value is the text the user typed: no completion writes over it.
            combo->setCompleter(nullptr);
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->addItems(comboItems(f.controlName()));
            combo->setCurrentIndex(-1);
            combo->setMaxVisibleItems(12);
            combo->lineEdit()->installEventFilter(this);
            // The combo is named by its caption label; its own edit would be nameless.
            combo->lineEdit()->setAccessibleName(f.labelText());
            control = combo;
            break;
        }
        case FieldKind::Check: {
            placePicture(c, "icoMancolista", {733, 584, 22, 20}, QStringLiteral("ico_mancolista"));
            auto *check = place<QCheckBox>(c, f.control, 770, 582, 204, 24);
            check->setText(QStringLiteral("Includi in Mancolista"));
            check->setFont(uiFont(QStringLiteral("Verdana"), 12, true));
            check->setMouseTracking(true);
            check->installEventFilter(this);
            control = check;
            break;
        }
        case FieldKind::Hidden: {
            auto *label = place<QLabel>(c, f.control, 0, 0, 10, 10);
            label->setText(f.controlName());
            label->hide();
            control = label;
            break;
        }
        }
        if (f.isDescriptive()) {
            control->setMouseTracking(true); // a move over a field leaves the status line alone
            control->installEventFilter(this);
            m_fields[std::size_t(descriptive++)] = control;
        }
        m_controls[std::size_t(&f - cardFields().data())] = control;
    }
    // The named members, in the table's order.
    std::size_t next = 0;
#define CALVETRA_BIND_CONTROL(member, width, offset, control, kind, ...) \
    control = qobject_cast<ControlOf<FieldKind::kind> *>(m_controls[next++]);
    CALVETRA_CARD_FIELDS(CALVETRA_BIND_CONTROL)
#undef CALVETRA_BIND_CONTROL
    // The description has a banner for its caption: named by the banner's words.
    txtDescrizione->setAccessibleName(QStringLiteral("DESCRIZIONE MONETA"));

    lblPosizione = place<QLabel>(c, "lblPosizione", 544, 14, 64, 35);
    lblPosizione->setFont(uiFont(QStringLiteral("Verdana"), 14, true));
    lblPosizione->setAlignment(Qt::AlignCenter);

    panInfo = place<QLabel>(c, "panInfo", 16, 656, 964, 32);
    for (const CommandLayout &cmd : kCommands) {
        Picture *p = placeCommand(c, cmd.name, cmd.geometry, QString::fromLatin1(cmd.picture), panInfo,
                                  hint(QString::fromLatin1(cmd.name), m_descriptor));
        connect(p, &Picture::clicked, this, cmd.handler);
    }
    panInfo->raise();
    panInfo->setFont(uiFont(QStringLiteral("Tahoma"), 12));
    panInfo->setStyleSheet(QStringLiteral("color: white;"));
    panInfo->setText(QStringLiteral("Pronto per archiviare una nuova scheda..."));

    // Never seen, never reached by Tab or the mouse, kept from assistive
    // tools; the save parks the focus here.
    btnFocus = new FocusButton(this);
    btnFocus->setObjectName(QStringLiteral("btnFocus"));
    btnFocus->setGeometry(0, 0, 0, 0);
    btnFocus->setFocusPolicy(Qt::NoFocus);
    hideFromAssistiveTools(btnFocus);
    connect(btnFocus, &QPushButton::clicked, this, &TfrmArchivio::btnFocusClick);

    // The card's labels (captions, card number, status line) are text on their
    // shapes, not targets of their own: a move over one is a move over the
    // shape under it.
    for (QLabel *label : c->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        label->setAttribute(Qt::WA_TransparentForMouseEvents);

    for (int i = 0; i + 1 < FieldCount; ++i)
        setTabOrder(m_fields[std::size_t(i)], m_fields[std::size_t(i + 1)]);
    setTabOrder(m_fields.back(), chkMancolista);
    chainCommands(this, chkMancolista);
}

}
