/*
 * Builds the main menu window from two tables: ten catalogue rows, each shown as a coin drawing
 * plus a caption drawing, and five small picture commands. Every picture is a clickable Picture
 * whose clicked signal goes to the slot named in its table row. Catalogue slots ask the Wiring for
 * that category's card editor, show it maximised and hide the menu; the others open help,
 * information, the splash or the web address. Closing the window and the exit command both just
 * emit exitRequested, leaving what follows to whoever is connected.
 */
#include "shell/frmavvio.h"

#include "archive/frmarchivio.h"
#include "archive/wiring.h"
#include "platform/buildsettings.h"
#include "platform/formats.h"
#include "desktop/forms/formbuilder.h"
#include "desktop/forms/gradientbox.h"
#include "desktop/forms/palette.h"
#include "desktop/forms/perusewindow.h"
#include "desktop/forms/picturebox.h"
#include "resources/pictures.h"
#include "help/frmguida.h"
#include "help/frminfo.h"
#include "help/frmsplash.h"
#include "help/helptexts.h"
#include "help/openurl.h"

#include <QCloseEvent>

namespace calvetra {
namespace {

// One catalogue's row: the category it opens, the object names and places of its coin and caption
// pictures, and the slot both of them call when clicked.
struct CataloguePictures {
    TCategoria category;
    // Object name of the coin picture, placed at coinGeometry.
    const char *coin;
    QRect coinGeometry;
    const char *caption;
    // Only the top-left corner: every caption is given 180 by 36 in the constructor.
    QPoint captionPosition;
    const char *picture; // base name of the two drawings
    const char *name;    // what the caption picture reads: both pictures' name for assistive tools
    // Member slot connected to the clicked signal of both pictures.
    void (TfrmAvvio::*handler)();
};

// Two rows of five: the captions of the first five sit at y 316 and the rest at 554, with x
// stepping from 25 to 793 in each row.
const CataloguePictures kCatalogues[] = {
    {TCategoria::Euro_02, "imgEuro_02", {32, 138, 165, 167}, "appEuro_02", {25, 316}, "euro_02", "2 EURO", &TfrmAvvio::imgEuro_02Click},
    {TCategoria::Euro_01, "imgEuro_01", {232, 154, 150, 151}, "appEuro_01", {217, 316}, "euro_01", "1 EURO", &TfrmAvvio::imgEuro_01Click},
    {TCategoria::Cent_50, "imgCent_50", {419, 147, 157, 158}, "appCent_50", {409, 316}, "cent_50", "50 CENT", &TfrmAvvio::imgCent_50Click},
    {TCategoria::Cent_20, "imgCent_20", {618, 161, 144, 144}, "appCent_20", {601, 316}, "cent_20", "20 CENT", &TfrmAvvio::imgCent_20Click},
    {TCategoria::Cent_10, "imgCent_10", {818, 174, 128, 130}, "appCent_10", {793, 316}, "cent_10", "10 CENT", &TfrmAvvio::imgCent_10Click},
    {TCategoria::Cent_05, "imgCent_05", {46, 406, 137, 137}, "appCent_05", {25, 554}, "cent_05", "5 CENT", &TfrmAvvio::imgCent_05Click},
    {TCategoria::Cent_02, "imgCent_02", {246, 420, 120, 123}, "appCent_02", {217, 554}, "cent_02", "2 CENT", &TfrmAvvio::imgCent_02Click},
    {TCategoria::Cent_01, "imgCent_01", {444, 436, 105, 107}, "appCent_01", {409, 554}, "cent_01", "1 CENT", &TfrmAvvio::imgCent_01Click},
    {TCategoria::Altri_Valori, "imgAltri", {611, 385, 158, 158}, "appAltri", {601, 554}, "altri", "ALTRI VALORI", &TfrmAvvio::imgAltriClick},
    {TCategoria::Monete_Rare, "imgRarita", {809, 395, 147, 147}, "appRarita", {793, 554}, "rare", "MONETE RARE", &TfrmAvvio::imgRaritaClick},
};

// A command without a caption: its object name, place, drawing base name and slot.
struct CommandPicture {
    const char *name;
    QRect geometry;
    const char *picture;
    void (TfrmAvvio::*handler)();
};

// Drawing names are used as given, without the coin_ or caption_ prefixes that the catalogue rows
// get.
const CommandPicture kCommands[] = {
    {"imgInfo", {14, 14, 30, 30}, "icon_info", &TfrmAvvio::imgInfoClick},
    {"imgGuida", {952, 16, 29, 28}, "icon_help", &TfrmAvvio::imgGuidaClick},
    {"imgSito", {17, 630, 961, 22}, "menu_site", &TfrmAvvio::imgSitoClick},
    {"imgCopyright", {16, 660, 23, 22}, "icon_copyright", &TfrmAvvio::imgCopyrightClick},
    {"imgEsci", {960, 662, 17, 18}, "icon_exit_cross", &TfrmAvvio::imgEsciClick},
};

// The small commands have no caption: each is named after what it opens
// (that window's caption, the banner's words) or does.
QString commandName(const CommandPicture &command)
{
    // Matched on the object name; any name not listed falls through to the last case, which is how
    // imgEsci reads Esci.
    const QByteArray name(command.name);
    if (name == "imgInfo")
        return QStringLiteral("Informazioni su Calvetra");
    if (name == "imgGuida")
        return QStringLiteral("Guida all'utilizzo del software");
    // The same build setting that imgSitoClick opens.
    if (name == "imgSito")
        return QStringLiteral("Visita il sito: ") + QString::fromLatin1(settings::webAddress);
    if (name == "imgCopyright")
        return QStringLiteral("Calvetra - un programma di Calvetra Software");
    return QStringLiteral("Esci");
}

}

// All coordinates below are relative to panContainer, not to the window.
TfrmAvvio::TfrmAvvio(Wiring &wiring, QWidget *parent)
    : QWidget(parent), m_wiring(wiring)
{
    setObjectName(QStringLiteral("frmAvvio"));
    setWindowTitle(QStringLiteral(" Calvetra"));
    resize(1016, 713);
    setFont(defaultFont());
    fillBackground(this, palette::kSteelBlue, Qt::white);

    auto *panContainer = place<QWidget>(this, "panContainer", 0, 0, 995, 692);
    keepCentred(panContainer);
    auto *shpSfondo = place<GradientBox>(panContainer, "shpSfondo", 4, 4, 986, 684);
    shpSfondo->setFill(Qt::white);
    shpSfondo->setOutline(palette::kLightBlue);
    placePicture(panContainer, "icoTitolo", {94, 22, 804, 64}, QStringLiteral("menu_title"));
    placePicture(panContainer, "imgSottotitolo", {17, 90, 961, 22}, QStringLiteral("menu_subtitle"));

    // Each row makes two pictures from one base name, both named for assistive tools by the
    // caption's words: the first row gives coin_euro_02 and caption_euro_02, both named 2 EURO,
    // and either click opens the same editor.
    for (const CataloguePictures &c : kCatalogues) {
        const QString base = QString::fromLatin1(c.picture);
        const QString name = QString::fromLatin1(c.name);
        Picture *coin = placeCommand(panContainer, c.coin, c.coinGeometry, QStringLiteral("coin_") + base, name);
        Picture *label = placeCommand(panContainer, c.caption, QRect(c.captionPosition, QSize(180, 36)),
                                      QStringLiteral("caption_") + base, name);
        for (Picture *p : {coin, label})
            connect(p, &Picture::clicked, this, c.handler);
    }
    for (const CommandPicture &c : kCommands) {
        // commandName supplies the name that a missing caption would otherwise give.
        Picture *p = placeCommand(panContainer, c.name, c.geometry, QString::fromLatin1(c.picture), commandName(c));
        connect(p, &Picture::clicked, this, c.handler);
    }
    // Runs only after every catalogue and command picture has been placed.
    chainCommands(this);
    // Runs last, once the whole layout exists; all it does is set up formats through
    // ImpostaFormati.
    FormCreate();
}

// Looks through all descendants by object name, for example picture("imgEsci"); gives null when no
// child has that name.
Picture *TfrmAvvio::picture(const char *name) const
{
    return findChild<Picture *>(QString::fromLatin1(name));
}

void TfrmAvvio::FormCreate()
{
    ImpostaFormati();
}

// When the wiring gives no editor, the menu stays shown and nothing happens; otherwise the editor
// is shown before the menu is hidden.
void TfrmAvvio::showCardEditor(TCategoria category)
{
    QWidget *editor = m_wiring.cardEditor(category);
    if (!editor)
        return;
    showMaximised(editor);
    hide();
}

void TfrmAvvio::imgEuro_02Click() { showCardEditor(TCategoria::Euro_02); }
void TfrmAvvio::imgEuro_01Click() { showCardEditor(TCategoria::Euro_01); }
void TfrmAvvio::imgCent_50Click() { showCardEditor(TCategoria::Cent_50); }
void TfrmAvvio::imgCent_20Click() { showCardEditor(TCategoria::Cent_20); }
void TfrmAvvio::imgCent_10Click() { showCardEditor(TCategoria::Cent_10); }
void TfrmAvvio::imgCent_05Click() { showCardEditor(TCategoria::Cent_05); }
void TfrmAvvio::imgCent_02Click() { showCardEditor(TCategoria::Cent_02); }
void TfrmAvvio::imgCent_01Click() { showCardEditor(TCategoria::Cent_01); }
void TfrmAvvio::imgAltriClick() { showCardEditor(TCategoria::Altri_Valori); }
void TfrmAvvio::imgRaritaClick() { showCardEditor(TCategoria::Monete_Rare); }

void TfrmAvvio::imgGuidaClick()
{
    MostraGuida(this, programHelpTitle(), programHelpText());
}

void TfrmAvvio::imgInfoClick()
{
    openPerUse<TfrmInfo>(this, noSetup);
}

void TfrmAvvio::imgCopyrightClick()
{
    openPerUse<TfrmSplash>(this, noSetup);
}

void TfrmAvvio::imgSitoClick()
{
    TMisc::Open(QString::fromLatin1(settings::webAddress));
}

void TfrmAvvio::imgEsciClick()
{
    emit exitRequested();
}

// Accepting lets the window close; the signal then reports the wish to leave, just as the exit
// command does.
void TfrmAvvio::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit exitRequested();
}

}
