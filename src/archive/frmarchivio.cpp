#include "archive/frmarchivio.h"

#include "archive/archiviocategoria.h"
#include "archive/fotoscheda.h"
#include "archive/frmzoom.h"
#include "platform/dialogservice.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/formats.h"
#include "platform/formbuilder.h"
#include "platform/gradientbox.h"
#include "platform/perusewindow.h"
#include "platform/picture.h"
#include "platform/text.h"
#include "resources/pictures.h"
#include "shell/help/frmguida.h"
#include "shell/help/helptexts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>

namespace calvetra {
namespace {

const QColor kSteelBlue(0x42, 0x7A, 0xA8);
const QColor kLightBlue(0xAE, 0xC9, 0xE0);

QMap<TCategoria, TfrmArchivio *> &registry()
{
    static QMap<TCategoria, TfrmArchivio *> editors;
    return editors;
}

TfrmArchivio::Aperture &aperture()
{
    static TfrmArchivio::Aperture openers;
    return openers;
}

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

struct FieldLayout {
    const char *name;
    const char *label; // nullptr: the description, under its banner
    int x, y, width;
    bool combo;
};

// Positions inside the card container; each label stands 17 pixels above its field.
constexpr int kRight = 344;
constexpr int kCol3 = 208;
constexpr int kCol2 = 316;
constexpr int kWide3 = 314;
constexpr int kWide5 = 184;

const FieldLayout kFields[TfrmArchivio::NumeroCampi] = {
    {"txtDescrizione", nullptr, kRight + 32, 98, 580, false},
    {"txtCodice", "Codice moneta:", kRight, 158, kCol3, false},
    {"txtNazione", "Nazione:", kRight + kCol3 + 10, 158, kCol3, false},
    {"txtAnno", "Anno di conio:", kRight + 2 * (kCol3 + 10), 158, kCol3, false},
    {"txtZecca", "Zecca:", kRight, 204, kCol3, false},
    {"txtPeriodo", "Periodo di circolazione:", kRight + kCol3 + 10, 204, kCol3, false},
    {"txtTiratura", "Tiratura:", kRight + 2 * (kCol3 + 10), 204, kCol3, false},
    {"txtTipologia", "Tipologia:", kRight, 250, kCol3, true},
    {"txtMateriale", "Materiale:", kRight + kCol3 + 10, 250, kCol3, true},
    {"txtQuotazione", "Quotazione:", kRight + 2 * (kCol3 + 10), 250, kCol3, false},
    {"txtRaffigurazione", "Raffigurazione:", kRight, 296, kCol2, false},
    {"txtDisegnatore", "Disegnatore:", kRight + kCol2 + 12, 296, kCol2, false},
    {"txtCatalogo", "Catalogo:", kRight, 342, kCol2, false},
    {"txtLuogo", "Luogo di conservazione:", kRight + kCol2 + 12, 342, kCol2, false},
    {"txtColori", "Colori:", kRight, 388, kCol2, false},
    {"txtContorno", "Contorno:", kRight + kCol2 + 12, 388, kCol2, true},
    {"txtPossessore", "Possessore:", 16, 480, kWide3, false},
    {"txtDritto", "Dritto:", 16 + kWide3 + 10, 480, kWide3, false},
    {"txtVerso", "Rovescio:", 16 + 2 * (kWide3 + 10), 480, kWide3, false},
    {"txtRarita", "Rarità:", 16, 532, kWide5, true},
    {"txtCondizioni", "Stato di conservazione:", 16 + (kWide5 + 10), 532, kWide5, true},
    {"txtPeso", "Peso:", 16 + 2 * (kWide5 + 10), 532, kWide5, false},
    {"txtDiametro", "Diametro:", 16 + 3 * (kWide5 + 10), 532, kWide5, false},
    {"txtSpessore", "Spessore:", 16 + 4 * (kWide5 + 10), 532, kWide5, false},
    {"txtNote", "Note:", 16, 584, 694, false},
};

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
    int x, y, width, height;
    void (TfrmArchivio::*handler)();
};

// The command bar (y 8 to 55) and the photo bar under the photo.
const CommandLayout kCommands[] = {
    {"cmdNuovo", "cmd_nuovo", 14, 12, 37, 39, &TfrmArchivio::cmdNuovoClick},
    {"cmdDuplica", "cmd_duplica", 55, 12, 37, 39, &TfrmArchivio::cmdDuplicaClick},
    {"cmdSalva", "cmd_salva", 96, 12, 37, 39, &TfrmArchivio::cmdSalvaClick},
    {"cmdTrova", "cmd_trova", 137, 12, 37, 39, &TfrmArchivio::cmdTrovaClick},
    {"cmdFile", "cmd_file", 178, 12, 37, 39, &TfrmArchivio::cmdFileClick},
    {"cmdAnteprima", "cmd_anteprima", 237, 12, 37, 39, &TfrmArchivio::cmdAnteprimaClick},
    {"cmdStampa", "cmd_stampa", 292, 15, 148, 32, &TfrmArchivio::cmdStampaClick},
    {"cmdPrimo", "cmd_primo", 462, 12, 37, 39, &TfrmArchivio::cmdPrimoClick},
    {"cmdIndietro", "cmd_indietro", 503, 12, 37, 39, &TfrmArchivio::cmdIndietroClick},
    {"cmdAvanti", "cmd_avanti", 612, 12, 37, 39, &TfrmArchivio::cmdAvantiClick},
    {"cmdUltimo", "cmd_ultimo", 653, 12, 37, 39, &TfrmArchivio::cmdUltimoClick},
    {"cmdEsporta", "cmd_esporta", 718, 12, 37, 39, &TfrmArchivio::cmdEsportaClick},
    {"cmdMancolista", "cmd_mancolista", 777, 12, 37, 39, &TfrmArchivio::cmdMancolistaClick},
    {"cmdSlideshow", "cmd_slideshow", 836, 12, 37, 39, &TfrmArchivio::cmdSlideshowClick},
    {"cmdGuida", "cmd_guida", 901, 12, 37, 39, &TfrmArchivio::cmdGuidaClick},
    {"cmdEsci", "cmd_esci", 942, 12, 37, 39, &TfrmArchivio::cmdEsciClick},
    {"btnCaricaFoto", "btn_carica_foto", 14, 398, 108, 40, &TfrmArchivio::btnCaricaFotoClick},
    {"btnWebcam", "btn_webcam", 134, 398, 42, 40, &TfrmArchivio::btnWebcamClick},
    {"btnSalvaFoto", "btn_salva_foto", 184, 398, 42, 40, &TfrmArchivio::btnSalvaFotoClick},
    {"btnCancFoto", "btn_canc_foto", 234, 398, 42, 40, &TfrmArchivio::btnCancFotoClick},
    {"btnZoomFoto", "btn_zoom_foto", 284, 398, 42, 40, &TfrmArchivio::btnZoomFotoClick},
};

// The white boxes that hold the command groups.
const QRect kCommandBoxes[] = {
    {8, 8, 213, 47},   // new, duplicate, save, search, attachments
    {231, 8, 49, 47},  // preview
    {456, 8, 240, 47}, // navigation and card number
    {712, 8, 49, 47},  // export
    {771, 8, 49, 47},  // want list
    {830, 8, 49, 47},  // slide show
    {895, 8, 90, 47},  // help, exit
};

const QString kSaveWarnings[] = {
    QStringLiteral("Attenzione: per salvare la scheda è necessario indicare la descrizione della moneta."),
    QStringLiteral("Attenzione: per salvare la scheda è necessario indicare il codice della moneta."),
    QStringLiteral("Attenzione: per salvare la scheda è necessario indicare la nazione della moneta."),
    QStringLiteral("Attenzione: per salvare la scheda è necessario indicare l'anno di conio della moneta."),
};

QString archivioVuoto()
{
    return QStringLiteral("L'archivio non contiene nessuna scheda.");
}

// A card number as the label holds it; anything else fails the command.
int numeroDa(const QString &label)
{
    bool ok = false;
    const int n = trimControls(label).toInt(&ok);
    if (!ok)
        throw FileError("the card number is not a number");
    return n;
}

}

TfrmArchivio::TfrmArchivio(TCategoria categoria, QWidget *parent)
    : QWidget(parent), m_idCategoria(categoria), m_categoria(descrittore(categoria))
{
    setObjectName(QStringLiteral("frmArchivio_") + m_categoria.NomeCategoria);
    setWindowTitle(m_categoria.editorCaption());
    resize(1016, 713);
    setFont(defaultFont());
    buildForm();
    registry().insert(m_idCategoria, this);
    FormCreate();
}

TfrmArchivio::~TfrmArchivio()
{
    registry().remove(m_idCategoria);
}

TfrmArchivio *TfrmArchivio::istanza(TCategoria categoria)
{
    return registry().value(categoria, nullptr);
}

void TfrmArchivio::impostaAperture(const Aperture &openers)
{
    aperture() = openers;
}

void TfrmArchivio::buildForm()
{
    fillBackground(this, kSteelBlue, Qt::white);
    setMouseTracking(true);
    installEventFilter(this);

    m_container = place<QWidget>(this, "panContainer", 0, 0, 996, 692);
    m_container->setMouseTracking(true);
    m_container->installEventFilter(this);
    keepCentred(m_container);
    QWidget *c = m_container;

    auto shape = [this, c](const char *name, const QRect &r, const QColor &top, const QColor &bottom,
                           const QColor &outline) {
        auto *box = place<GradientBox>(c, name, r.x(), r.y(), r.width(), r.height());
        box->setGradient(top, bottom);
        if (outline.isValid())
            box->setOutline(outline);
        box->setCornerRadius(4);
        box->setMouseTracking(true);
        connect(box, &GradientBox::mouseMoved, this, &TfrmArchivio::FormMouseMove);
        return box;
    };
    shape("shpContainer", QRect(0, 0, 996, 692), kSteelBlue, Qt::white, QColor())->setCornerRadius(0);
    shape("shpSfondo", QRect(4, 4, 988, 55), QColor(0x2F, 0x5F, 0x88), QColor(0x42, 0x7A, 0xA8), QColor());
    shape("shpSezione01", QRect(4, 62, 988, 588), QColor(0xF4, 0xF8, 0xFC), Qt::white, kLightBlue);
    int boxNumber = 0;
    for (const QRect &r : kCommandBoxes) {
        const QByteArray name = QByteArrayLiteral("shpControlli0") + QByteArray::number(++boxNumber);
        shape(name.constData(), r, Qt::white, Qt::white, kLightBlue);
    }
    shape("shpRecord", QRect(544, 14, 64, 35), QColor(0xEE, 0xF4, 0xFA), QColor(0xEE, 0xF4, 0xFA), kLightBlue);
    shape("shpFoto", QRect(8, 66, 324, 324), Qt::white, Qt::white, kLightBlue);
    shape("bkgPulsantiFoto", QRect(8, 394, 324, 48), QColor(0xE6, 0xEF, 0xF7), Qt::white, kLightBlue);
    shape("bkgNome", QRect(kRight, 66, 644, 64), kSteelBlue, Qt::white, QColor());
    auto *linSepara = shape("linSepara", QRect(kRight, 134, 644, 3), kSteelBlue, Qt::white, QColor());
    linSepara->setCornerRadius(0);
    shape("shpMancolista", QRect(722, 572, 258, 44), kLightBlue, kLightBlue, QColor(0x7D, 0xA9, 0xCD));
    shape("bkgMancolista", QRect(726, 576, 36, 36), QColor(0xD6, 0xE6, 0xF3), QColor(0xD6, 0xE6, 0xF3), QColor());
    auto *shpInfo = shape("shpInfo", QRect(4, 656, 988, 32), Qt::black, Qt::black, QColor());

    imgFoto = place<Picture>(c, "imgFoto", 16, 74, 308, 308);
    imgFoto->setMouseTracking(true);
    connect(imgFoto, &Picture::mouseMoved, this, &TfrmArchivio::FormMouseMove);
    imgBianco = place<Picture>(c, "imgBianco", 16, 74, 308, 308);
    imgBianco->setImage(QImage(m_categoria.FotoSegnaposto));
    imgBianco->hide();
    imgFoto->setImage(imgBianco->image());

    auto *icoDescrizione = place<Picture>(c, "icoDescrizione", kRight + 32, 72, 580, 22);
    icoDescrizione->setSource(picturePath(u"ico_descrizione"));
    icoDescrizione->setMouseTracking(true);
    connect(icoDescrizione, &Picture::mouseMoved, this, &TfrmArchivio::FormMouseMove);

    const QFont fieldFont = uiFont(QStringLiteral("Verdana"), 12, true);
    for (int i = 0; i < NumeroCampi; ++i) {
        const FieldLayout &f = kFields[i];
        if (f.label) {
            auto *label = place<QLabel>(c, (QByteArray("lbl") + (f.name + 3)).constData(), f.x, f.y - 17);
            label->setText(QString::fromUtf8(f.label));
            label->adjustSize();
        }
        QWidget *field;
        if (f.combo) {
            auto *combo = place<QComboBox>(c, f.name, f.x, f.y, f.width, 26);
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->addItems(comboItems(QString::fromLatin1(f.name)));
            combo->setCurrentIndex(-1);
            combo->setMaxVisibleItems(12);
            combo->lineEdit()->installEventFilter(this);
            field = combo;
        } else {
            field = place<QLineEdit>(c, f.name, f.x, f.y, f.width, 26);
        }
        field->setFont(fieldFont);
        field->setMouseTracking(true); // a move over a field leaves the status line alone
        field->installEventFilter(this);
        m_campi[std::size_t(i)] = field;
    }
    auto edit = [this](int i) { return static_cast<QLineEdit *>(m_campi[std::size_t(i)]); };
    auto combo = [this](int i) { return static_cast<QComboBox *>(m_campi[std::size_t(i)]); };
    txtDescrizione = edit(0);
    txtCodice = edit(1);
    txtNazione = edit(2);
    txtAnno = edit(3);
    txtZecca = edit(4);
    txtPeriodo = edit(5);
    txtTiratura = edit(6);
    txtTipologia = combo(7);
    txtMateriale = combo(8);
    txtQuotazione = edit(9);
    txtRaffigurazione = edit(10);
    txtDisegnatore = edit(11);
    txtCatalogo = edit(12);
    txtLuogo = edit(13);
    txtColori = edit(14);
    txtContorno = combo(15);
    txtPossessore = edit(16);
    txtDritto = edit(17);
    txtVerso = edit(18);
    txtRarita = combo(19);
    txtCondizioni = combo(20);
    txtPeso = edit(21);
    txtDiametro = edit(22);
    txtSpessore = edit(23);
    txtNote = edit(24);

    auto *icoMancolista = place<Picture>(c, "icoMancolista", 733, 584, 22, 20);
    icoMancolista->setSource(picturePath(u"ico_mancolista"));
    chkMancolista = place<QCheckBox>(c, "chkMancolista", 770, 582, 204, 24);
    chkMancolista->setText(QStringLiteral("Includi in Mancolista"));
    chkMancolista->setFont(uiFont(QStringLiteral("Verdana"), 12, true));
    chkMancolista->setMouseTracking(true);
    chkMancolista->installEventFilter(this);

    QLabel **hidden[] = {&lblFile01, &lblFile02, &lblFile03, &lblDesc01, &lblDesc02, &lblDesc03};
    const char *hiddenNames[] = {"lblFile01", "lblFile02", "lblFile03", "lblDesc01", "lblDesc02", "lblDesc03"};
    for (int i = 0; i < 6; ++i) {
        *hidden[i] = place<QLabel>(c, hiddenNames[i], 0, 0, 10, 10);
        (*hidden[i])->setText(QString::fromLatin1(hiddenNames[i]));
        (*hidden[i])->hide();
    }

    lblPosizione = place<QLabel>(c, "lblPosizione", 544, 14, 64, 35);
    lblPosizione->setFont(uiFont(QStringLiteral("Verdana"), 14, true));
    lblPosizione->setAlignment(Qt::AlignCenter);

    for (const CommandLayout &cmd : kCommands) {
        auto *p = place<Picture>(c, cmd.name, cmd.x, cmd.y, cmd.width, cmd.height);
        p->setSource(picturePath(QString::fromLatin1(cmd.picture)));
        p->setClickable(true);
        p->setMouseTracking(true);
        connect(p, &Picture::clicked, this, cmd.handler);
        const QString hint = suggerimento(QString::fromLatin1(cmd.name), m_categoria);
        connect(p, &Picture::mouseMoved, this, [this, hint] { panInfo->setText(hint); });
    }

    panInfo = place<QLabel>(c, "panInfo", 16, 656, 964, 32);
    panInfo->setFont(uiFont(QStringLiteral("Tahoma"), 12));
    panInfo->setStyleSheet(QStringLiteral("color: white;"));
    panInfo->setText(QStringLiteral("Pronto per archiviare una nuova scheda..."));
    panInfo->setAttribute(Qt::WA_TransparentForMouseEvents);
    Q_UNUSED(shpInfo);

    // Never seen, never reached by Tab or the mouse; the save parks the focus here.
    btnFocus = new FocusButton(c);
    btnFocus->setObjectName(QStringLiteral("btnFocus"));
    btnFocus->setGeometry(0, 0, 0, 0);
    btnFocus->setFocusPolicy(Qt::NoFocus);
    connect(btnFocus, &QPushButton::clicked, this, &TfrmArchivio::btnFocusClick);

    for (int i = 0; i + 1 < NumeroCampi; ++i)
        setTabOrder(m_campi[std::size_t(i)], m_campi[std::size_t(i + 1)]);
    setTabOrder(m_campi.back(), chkMancolista);
}

void TfrmArchivio::FormCreate()
{
    ImpostaFormati();
    for (int i = 0; i < NumeroCampi; ++i) {
        const int width = campiScheda()[std::size_t(i)].larghezza;
        if (auto *combo = qobject_cast<QComboBox *>(m_campi[std::size_t(i)]))
            combo->lineEdit()->setMaxLength(width);
        else
            static_cast<QLineEdit *>(m_campi[std::size_t(i)])->setMaxLength(width);
    }
}

QString TfrmArchivio::suggerimento(const QString &controlName, const TDescrittoreCategoria &categoria)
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
        return categoria.wantListHint();
    return hints.value(controlName);
}

Picture *TfrmArchivio::comando(const QString &name) const
{
    return m_container->findChild<Picture *>(name, Qt::FindDirectChildrenOnly);
}

QString TfrmArchivio::testoCampo(int i) const
{
    QWidget *field = m_campi.at(std::size_t(i));
    if (auto *combo = qobject_cast<QComboBox *>(field))
        return combo->currentText();
    return static_cast<QLineEdit *>(field)->text();
}

void TfrmArchivio::impostaTestoCampo(int i, const QString &text)
{
    QWidget *field = m_campi.at(std::size_t(i));
    if (auto *combo = qobject_cast<QComboBox *>(field))
        combo->setEditText(text);
    else
        static_cast<QLineEdit *>(field)->setText(text);
}

QImage TfrmArchivio::foto() const
{
    return imgFoto->image();
}

void TfrmArchivio::impostaFoto(const QImage &image)
{
    imgFoto->setImage(image);
}

void TfrmArchivio::mostraPlaceholder()
{
    imgFoto->setImage(imgBianco->image());
}

// ---- events -------------------------------------------------------------

void TfrmArchivio::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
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
    emit chiusa();
    event->accept();
}

void TfrmArchivio::cmdEsciClick()
{
    close();
}

void TfrmArchivio::FormMouseMove()
{
    panInfo->clear();
}

void TfrmArchivio::cancellaSelezioneCombo(QComboBox *combo)
{
    // Coming back into a combo edit marks no list item; its text stays.
    const QString text = combo->currentText();
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
}

bool TfrmArchivio::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        if (watched == this || watched == m_container) {
            FormMouseMove();
        } else if (watched == chkMancolista) {
            panInfo->setText(suggerimento(QStringLiteral("chkMancolista"), m_categoria));
            if (static_cast<QMouseEvent *>(event)->buttons() == Qt::NoButton)
                return true;
        }
        return QWidget::eventFilter(watched, event);
    }

    // A combo's own edit forwards to the combo.
    QObject *field = watched;
    if (auto *edit = qobject_cast<QLineEdit *>(watched); edit && qobject_cast<QComboBox *>(edit->parent()))
        field = edit->parent();
    const auto it = std::find(m_campi.begin(), m_campi.end(), field);
    if (it == m_campi.end())
        return QWidget::eventFilter(watched, event);

    if (event->type() == QEvent::FocusIn) {
        if (auto *combo = qobject_cast<QComboBox *>(field))
            cancellaSelezioneCombo(combo);
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter moves on whatever the modifiers; the field keeps its own handling.
            const auto next = std::next(it) == m_campi.end() ? m_campi.begin() : std::next(it);
            (*next)->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- the current card ----------------------------------------------------

void TfrmArchivio::MostraScheda(const TSchedaMoneta &scheda, int numeroScheda)
{
    const auto &fields = campiScheda();
    for (int i = 0; i < NumeroCampi; ++i)
        impostaTestoCampo(i, trimControls(scheda.*fields[std::size_t(i)].valore));
    const QString flag = trimControls(scheda.Mancolista);
    if (flag == mancolistaSi())
        chkMancolista->setChecked(true);
    else if (flag == mancolistaNo())
        chkMancolista->setChecked(false);
    lblFile01->setText(trimControls(scheda.File01));
    lblFile02->setText(trimControls(scheda.File02));
    lblFile03->setText(trimControls(scheda.File03));
    lblDesc01->setText(trimControls(scheda.Desc01));
    lblDesc02->setText(trimControls(scheda.Desc02));
    lblDesc03->setText(trimControls(scheda.Desc03));
    lblPosizione->setText(QString::number(numeroScheda));
}

TSchedaMoneta TfrmArchivio::RaccogliScheda() const
{
    TSchedaMoneta scheda;
    const auto &fields = campiScheda();
    for (int i = 0; i < NumeroCampi; ++i) {
        const CampoScheda &f = fields[std::size_t(i)];
        scheda.*f.valore = valorePerCampo(testoCampo(i), f.larghezza);
    }
    scheda.Mancolista = chkMancolista->isChecked() ? mancolistaSi() : mancolistaNo();
    scheda.File01 = valorePerCampo(lblFile01->text(), 250);
    scheda.File02 = valorePerCampo(lblFile02->text(), 250);
    scheda.File03 = valorePerCampo(lblFile03->text(), 250);
    scheda.Desc01 = valorePerCampo(lblDesc01->text(), 250);
    scheda.Desc02 = valorePerCampo(lblDesc02->text(), 250);
    scheda.Desc03 = valorePerCampo(lblDesc03->text(), 250);
    return scheda;
}

void TfrmArchivio::PulisciScheda()
{
    for (int i = 0; i < NumeroCampi; ++i)
        impostaTestoCampo(i, QString());
    for (QWidget *field : m_campi) {
        if (auto *combo = qobject_cast<QComboBox *>(field))
            cancellaSelezioneCombo(combo);
    }
    chkMancolista->setChecked(false);
    for (QLabel *label : {lblFile01, lblFile02, lblFile03, lblDesc01, lblDesc02, lblDesc03})
        label->clear();
    mostraPlaceholder();
    lblPosizione->clear();
    txtDescrizione->setFocus();
}

void TfrmArchivio::CaricaFotoScheda()
{
    try {
        makeFolder(cartellaFoto());
        const QImage image = leggiImmagine(percorsoFoto(m_categoria, lblPosizione->text()));
        if (image.isNull())
            mostraPlaceholder();
        else
            imgFoto->setImage(image);
    } catch (const std::exception &) {
        mostraPlaceholder();
    }
}

bool TfrmArchivio::SalvaFotoScheda()
{
    try {
        makeFolder(cartellaFoto());
        scriviImmagine(imgFoto->image(), percorsoFoto(m_categoria, lblPosizione->text()));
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

    QWidget *required[] = {txtDescrizione, txtCodice, txtNazione, txtAnno};
    for (int i = 0; i < 4; ++i) {
        if (trimControls(testoCampo(i)).isEmpty()) {
            dialogs().messageDlg(this, kSaveWarnings[i], MsgDlgType::Warning, MsgDlgButtons::OkCancel);
            required[i]->setFocus();
            return;
        }
    }

    const QString before = lblPosizione->text();
    bool overwritten = false;
    try {
        auto archivio = ApriArchivio(m_categoria);
        const TSchedaMoneta scheda = RaccogliScheda();
        if (!trimControls(before).isEmpty()) {
            const int n = numeroDa(before);
            archivio->sovrascrivi(n, scheda);
            lblPosizione->setText(QString::number(n));
            overwritten = true;
        } else {
            lblPosizione->setText(QString::number(archivio->aggiungi(scheda)));
        }
    } catch (const std::exception &) {
        lblPosizione->setText(before);
        dialogs().messageDlg(this, ErroreAccessoArchivio(), MsgDlgType::Error, MsgDlgButtons::OkCancel);
        return;
    }

    const bool photoStored = SalvaFotoScheda();
    dialogs().messageDlg(this,
                         overwritten ? QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.")
                                     : QStringLiteral("La scheda corrente è stata inserita in archivio."),
                         MsgDlgType::Information, MsgDlgButtons::OkCancel);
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
        PulisciScheda();
    } catch (const std::exception &) {
    }
}

void TfrmArchivio::cmdDuplicaClick()
{
    if (trimControls(lblPosizione->text()).isEmpty()) {
        dialogs().messageDlg(this,
                             QStringLiteral("Attenzione: la duplicazione di una scheda può avvenire soltanto dopo "
                                            "che questa è stata inserita in archivio."),
                             MsgDlgType::Warning, MsgDlgButtons::OkCancel);
        return;
    }
    for (QLabel *label : {lblFile01, lblFile02, lblFile03, lblDesc01, lblDesc02, lblDesc03, lblPosizione})
        label->clear();
    mostraPlaceholder();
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

void TfrmArchivio::naviga(Spostamento verso)
{
    bool vuoto = false;
    bool letta = false;
    try {
        auto archivio = ApriArchivio(m_categoria);
        const QString label = trimControls(lblPosizione->text());
        int daLeggere = 0; // card number; 0 when none is read
        switch (verso) {
        case Spostamento::Primo:
            if (archivio->conta() == 0)
                vuoto = true;
            else
                daLeggere = 1;
            break;
        case Spostamento::Ultimo:
            if (archivio->conta() == 0)
                vuoto = true;
            else
                daLeggere = archivio->conta();
            break;
        case Spostamento::Avanti: {
            int n = 0;
            if (label.isEmpty())
                lblPosizione->setText(QStringLiteral("0"));
            else
                n = numeroDa(label);
            if (archivio->conta() == 0) {
                lblPosizione->clear();
                vuoto = true;
            } else if (n < archivio->conta()) {
                daLeggere = n + 1; // a negative label fails at the read
                if (daLeggere < 1)
                    throw FileError("position before the start of the file");
            }
            break;
        }
        case Spostamento::Indietro:
            if (label == QLatin1String("1"))
                break;
            if (archivio->conta() == 0)
                vuoto = true;
            else
                daLeggere = label.isEmpty() ? 1 : numeroDa(label) - 1;
            if (!vuoto && daLeggere < 1)
                throw FileError("position before the start of the file");
            break;
        }
        if (daLeggere > 0) {
            const TSchedaMoneta scheda = archivio->leggi(daLeggere);
            MostraScheda(scheda, daLeggere);
            letta = true;
        }
    } catch (const std::exception &) {
        dialogs().messageDlg(this, ErroreAccessoArchivio(), MsgDlgType::Error, MsgDlgButtons::OkCancel);
        return;
    }
    if (letta)
        CaricaFotoScheda();
    else if (vuoto)
        dialogs().messageDlg(this, archivioVuoto(), MsgDlgType::Information, MsgDlgButtons::OkCancel);
}

void TfrmArchivio::cmdPrimoClick() { naviga(Spostamento::Primo); }
void TfrmArchivio::cmdIndietroClick() { naviga(Spostamento::Indietro); }
void TfrmArchivio::cmdAvantiClick() { naviga(Spostamento::Avanti); }
void TfrmArchivio::cmdUltimoClick() { naviga(Spostamento::Ultimo); }

// ---- photo commands -------------------------------------------------------

void TfrmArchivio::btnCaricaFotoClick()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Selezionare un file di immagine in formato Jpeg o Bitmap.");
    request.filter = QStringLiteral("Immagine JPEG (*.jpg; *.jpeg)|*.jpg;*.jpeg|Immagine Bitmap (*.bmp)|*.bmp");
    request.defaultSuffix = QStringLiteral("JPG,JPEG,BMP");
    request.fileName = m_ultimaFoto;
    request.filterIndex = m_ultimoFiltroFoto;
    const FileDialogChoice choice = dialogs().openFile(this, request);
    if (choice.path.isEmpty())
        return;
    m_ultimaFoto = choice.path;
    m_ultimoFiltroFoto = choice.filterIndex;
    // A file that is not a whole picture leaves the picture on screen as it was.
    const QImage image = leggiImmagine(choice.path);
    if (!image.isNull())
        imgFoto->setImage(image);
}

void TfrmArchivio::btnSalvaFotoClick()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Selezionare la cartella in cui si desidera salvare il file Jpeg.");
    request.filter = QStringLiteral("File Jpeg (*.jpg)|*.jpg");
    request.defaultSuffix = QStringLiteral("jpg");
    request.fileName = QStringLiteral("Foto.jpg");
    request.confirmOverwrite = true;
    const FileDialogChoice choice = dialogs().saveFile(this, request);
    if (choice.path.isEmpty())
        return;
    try {
        scriviImmagine(imgFoto->image(), choice.path);
    } catch (const std::exception &) {
        // The picture on screen stays: it is still the card's photo.
        dialogs().messageDlg(this, QStringLiteral("Attenzione: non è stato possibile salvare la foto nel file indicato."),
                             MsgDlgType::Warning, MsgDlgButtons::OkCancel);
    }
}

void TfrmArchivio::btnCancFotoClick()
{
    mostraPlaceholder();
}

void TfrmArchivio::btnZoomFotoClick()
{
    openPerUse<TfrmZoom>(this, [this](TfrmZoom &zoom) { zoom.imgFoto->setImage(imgFoto->image()); });
}

// ---- windows opened from the editor ---------------------------------------

void TfrmArchivio::apri(const std::function<void(TfrmArchivio &)> &opener)
{
    if (opener)
        opener(*this);
}

void TfrmArchivio::cmdTrovaClick() { apri(aperture().trova); }
void TfrmArchivio::cmdMancolistaClick() { apri(aperture().mancolista); }
void TfrmArchivio::cmdSlideshowClick() { apri(aperture().slideshow); }
void TfrmArchivio::cmdStampaClick() { apri(aperture().stampa); }
void TfrmArchivio::cmdAnteprimaClick() { apri(aperture().anteprima); }
void TfrmArchivio::cmdEsportaClick() { apri(aperture().esporta); }
void TfrmArchivio::cmdFileClick() { apri(aperture().allegati); }
void TfrmArchivio::btnWebcamClick() { apri(aperture().webcam); }

void TfrmArchivio::cmdGuidaClick()
{
    MostraGuida(this, cardHelpTitle(), cardHelpText());
}

}
