/*
 * Builds the export window of one catalogue and drives its one job. On first show it reads the
 * card file into an ExportGridModel and lets the user change the grid's editable cells. On the
 * export command it writes the grid to a document at the catalogue's export path and offers to
 * open it. A hint label at the foot shows a command's hint while the mouse is over that command,
 * and mouse moves over the background, shapes, container and grid clear it. The loaded flag set by
 * FormShow gates export, so a grid that failed to load is never written.
 */
#include "output/frmexp.h"

#include "cards/archiviocategoria.h"
#include "cards/foglioesportazione.h"
#include "cards/messaggi.h"
#include "desktop/forms/dialogservice.h"
#include "desktop/forms/formbuilder.h"
#include "desktop/forms/gradientbox.h"
#include "desktop/forms/palette.h"
#include "desktop/forms/perusewindow.h"
#include "desktop/forms/picturebox.h"
#include "help/frmguida.h"
#include "help/openurl.h"
#include "output/exportgridmodel.h"
#include "platform/busycursor.h"

#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>

namespace calvetra {
namespace {

// Asked before export; only the answer Yes goes on.
const QString kAskExport = QStringLiteral("L'esportazione dei dati in Excel può richiedere diversi minuti a seconda del "
                                          "numero di schede presenti in archivio.")
    + QStringLiteral("\r\n\r\n") + QStringLiteral("Si vuole esportare i dati adesso?");
const QString kAskOpen = QStringLiteral("Le schede in archivio sono state esportate con successo.")
    + QStringLiteral("\r\n\r\n") + QStringLiteral("Si vuole aprire il file di Excel?");
// Shown when writing the document throws.
const QString kExportFailed = QStringLiteral("Attenzione: il sistema non permette di esportare i dati.")
    + QStringLiteral("\n\r\n\r") + QStringLiteral("Accertarsi che il file di Excel non sia già aperto.");

// The catalogue's own first paragraph, then the fixed instructions, with a blank line between
// paragraphs.
QString helpText(const TDescrittoreCategoria &category)
{
    const QString paragraphBreak = QStringLiteral("\r\n\r\n");
    return category.exportHelpFirstParagraph() + paragraphBreak
        + QStringLiteral("Dopo aver aperto la finestra contenente la griglia dei dati, bisogna fare clic sull'icona di "
                         "Excel. Questa operazione crea in tempo reale")
        + QStringLiteral(" un file in formato XLS contenente le schede in archivio, che potrà essere aperto "
                         "immediatamente rispondendo affermativamente al messaggio di domanda che appare.")
        + paragraphBreak
        + QStringLiteral("A questo punto è sufficiente salvare il file sul proprio disco fisso assegnandogli un nome "
                         "qualsiasi.");
}

}

void RecordGrid::commitOpenEdit()
{
    // Outside an edit there is no editor widget to commit, so nothing is done.
    if (state() != EditingState)
        return;
    if (QWidget *editor = indexWidget(currentIndex())) {
        // Commit comes first, so the model's setData stores the typed text before the editor goes
        // away; NoHint closes it without moving to another cell.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

// The model is parented to the dialog, which deletes it; the descriptor is held by reference, so
// it must outlive the window.
TfrmExp::TfrmExp(QWidget *owner, TCategoria category)
    : QDialog(owner), m_descriptor(calvetra::descriptor(category)), m_records(new ExportGridModel(this))
{
    setObjectName(QStringLiteral("frmExp") + m_descriptor.NomeCategoria);
    makeFixedDialog(this, m_descriptor.exportCaption(), 862, 560);
    setFont(defaultFont());
    setMouseTracking(true);
    // The dialog filters its own events, so mouse moves over it clear the hint through
    // eventFilter.
    installEventFilter(this);
    GradientBox *background = fillBackground(this, palette::kExportGrey, palette::kExportGrey);
    background->setMouseTracking(true);
    connect(background, &GradientBox::mouseMoved, this, &TfrmExp::FormMouseMove);

    panContainer = place<QWidget>(this, "panContainer", 0, 0, 837, 533);
    panContainer->setMouseTracking(true);
    panContainer->installEventFilter(this);
    keepCentred(panContainer);
    QWidget *c = panContainer;

    shpSfondo = placeShape(c, {"shpSfondo", {8, 8, 821, 65}, Qt::white, Qt::white});
    imgLogo = placePicture(c, "imgLogo", {13, 13, 505, 55}, QStringLiteral("exp_logo"));
    icoHand = placePicture(c, "icoHand", {528, 32, 31, 25}, QStringLiteral("exp_mano"));

    shpInfo = placeShape(c, {"shpInfo", {8, 493, 821, 32}, palette::kSlateBlue, palette::kSlateBlue});
    // One line as wide as its text: beside the text the mouse is over the strip.
    panInfo = place<QLabel>(c, "panInfo", 14, 499);
    panInfo->setFont(uiFont(QStringLiteral("Tahoma"), 12));
    panInfo->setStyleSheet(QStringLiteral("color: white;"));
    panInfo->setWordWrap(false);
    panInfo->setText(QStringLiteral("Esportazione archivio in Microsoft Excel."));
    panInfo->adjustSize();
    // The shapes report moves through their mouseMoved signal rather than through the filter.
    for (GradientBox *shape : {shpSfondo, shpInfo}) {
        shape->setMouseTracking(true);
        connect(shape, &GradientBox::mouseMoved, this, &TfrmExp::FormMouseMove);
    }

    cmdEsporta = placeCommand(c, "cmdEsporta", {566, 15, 49, 50}, QStringLiteral("exp_esporta"), panInfo,
                              QStringLiteral("Esporta l'archivio in formato Microsoft Excel."));
    cmdGuida = placeCommand(c, "cmdGuida", {670, 13, 50, 55}, QStringLiteral("exp_guida"), panInfo,
                            QStringLiteral("Visualizza la pagina della guida sensibile al contesto."));
    cmdEsci = placeCommand(c, "cmdEsci", {766, 15, 40, 50}, QStringLiteral("exp_esci"), panInfo,
                           QStringLiteral("Esci da questo ambiente di lavoro."));
    for (Picture *command : {cmdEsporta, cmdGuida, cmdEsci}) {
        command->setCursor(Qt::PointingHandCursor);
        // After the command has set its hint.
        connect(command, &Picture::mouseMoved, panInfo, &QLabel::adjustSize);
    }
    connect(cmdEsporta, &Picture::clicked, this, &TfrmExp::cmdEsportaClick);
    connect(cmdGuida, &Picture::clicked, this, &TfrmExp::cmdGuidaClick);
    connect(cmdEsci, &Picture::clicked, this, &TfrmExp::cmdEsciClick);

    grdRecords = place<RecordGrid>(c, "grdRecords", 8, 80, 821, 409);
    grdRecords->setAccessibleName(m_descriptor.exportCaption().trimmed());
    // Tab leaves the grid for the commands; the arrow keys move between its cells.
    grdRecords->setTabKeyNavigation(false);
    grdRecords->setModel(m_records);
    grdRecords->setAlternatingRowColors(true);
    grdRecords->setSelectionMode(QAbstractItemView::SingleSelection);
    grdRecords->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Any key that types starts an edit in the current cell, as do a double-click and the
    // platform's edit key.
    grdRecords->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                | QAbstractItemView::AnyKeyPressed);
    grdRecords->setWordWrap(false);
    grdRecords->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QHeaderView *rows = grdRecords->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(21);
    QHeaderView *columns = grdRecords->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Fixed);
    columns->setHighlightSections(false);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    columns->setFixedHeight(21);
    // Widths come from the model: 60 pixels for the number column, and each field's gridWidth for
    // the others.
    for (int column = 0; column < ExportGridModel::ColumnCount; ++column)
        columns->resizeSection(column, ExportGridModel::width(column));
    // The grid, its cell area and its header area each receive their own mouse moves, so all three
    // are filtered to clear the hint.
    for (QWidget *area : {static_cast<QWidget *>(grdRecords), grdRecords->viewport(), columns->viewport()}) {
        area->setMouseTracking(true);
        area->installEventFilter(this);
    }
    chainCommands(this, grdRecords);
}

TfrmExp::~TfrmExp() = default;

void TfrmExp::showEvent(QShowEvent *event)
{
    // The window is centred on screen; FormShow runs on the first show only, so the model is
    // loaded once per window.
    placeOnShow(this, event, ShowPlace::ScreenCentre, [this] {
        // Loaded once: showing the window again keeps what was typed.
        if (!m_shown) {
            m_shown = true;
            FormShow();
        }
    });
    QDialog::showEvent(event);
}

void TfrmExp::FormShow()
{
    // Cleared before the read, so a failed load leaves export refused.
    m_loaded = false;
    try {
        // The busy cursor and the opened card file last only for this block; the file is released
        // once its cards are packed into the model.
        const BusyCursor busy;
        const auto cardFile = openCardFile();
        m_records->load(*cardFile);
        m_loaded = true;
    } catch (const std::exception &) {
        // A grid that misses cards must never be exported as if it were the catalogue.
        showAccessError();
    }
}

void TfrmExp::showAccessError()
{
    // The answer is ignored: OK and Cancel both just close the message.
    dialogs().messageDlg(this, ErroreAccessoArchivio(), MsgDlgType::Error, MsgDlgButtons::OkCancel);
}

std::unique_ptr<ArchivioCategoria> TfrmExp::openCardFile()
{
    return ApriArchivio(m_descriptor);
}

void TfrmExp::cmdEsportaClick()
{
    // The document holds what the grid shows, an edit still open in a cell included.
    grdRecords->commitOpenEdit();
    // Refused before the user is asked, so no document is written from a partial grid.
    if (!m_loaded) {
        showAccessError();
        return;
    }
    if (dialogs().messageDlg(this, kAskExport, MsgDlgType::Confirmation, MsgDlgButtons::YesNo) != ModalResult::Yes)
        return;
    const QString path = exportFilePath(m_descriptor);
    try {
        const BusyCursor busy;
        // writeExportDocument calls back with the document, and the model writes its rows into it.
        writeExportDocument(path, m_descriptor, [this](FoglioEsportazione &document) { m_records->writeRows(document); });
    } catch (const std::exception &) {
        dialogs().showMessage(this, kExportFailed);
        return;
    }
    if (dialogs().messageDlg(this, kAskOpen, MsgDlgType::Confirmation, MsgDlgButtons::YesNo) == ModalResult::Yes)
        TMisc::Open(u'"' + QDir::toNativeSeparators(path) + u'"');
}

void TfrmExp::cmdGuidaClick()
{
    MostraGuida(this, m_descriptor.exportHelpTitle(), helpText(m_descriptor));
}

void TfrmExp::cmdEsciClick()
{
    // The one way out, since Escape is swallowed below.
    close();
}

void TfrmExp::FormMouseMove()
{
    // Clear, then shrink to the empty text, so the label no longer covers the strip.
    panInfo->clear();
    panInfo->adjustSize();
}

void TfrmExp::keyPressEvent(QKeyEvent *event)
{
    // The exit command is the one way out; Escape does not close the window.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Accepted here so QDialog::keyPressEvent never sees it and never rejects the window;
        // Escape with a modifier still goes through.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TfrmExp::eventFilter(QObject *watched, QEvent *event)
{
    // The filter only watches; the base filter decides whether the event goes on.
    if (event->type() == QEvent::MouseMove)
        FormMouseMove();
    return QDialog::eventFilter(watched, event);
}

}
