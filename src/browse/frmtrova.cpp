/*
 * Builds one catalogue's search dialog as two stacked panels of the same size. panAvvio holds the
 * criterion edits, the Chiudi and Cerca buttons and hidden labels; panContainer holds the results
 * list and stays hidden until a search succeeds. Cerca turns the edits into a CardMatch, lists the
 * matching cards and swaps the panels. An event filter on the edits frames the focused one in
 * yellow and moves Return or Enter to the next edit. On Cerca the same filter records whether a
 * click came from the mouse. A double-click loads the chosen card through the Wiring, but only
 * when lblMemory holds this catalogue's token.
 */
#include "browse/frmtrova.h"

#include "archive/frmarchivio.h"
#include "browse/listgroup.h"
#include "browse/summarylistmodel.h"
#include "cards/archiviocategoria.h"
#include "cards/cardlists.h"
#include "cards/messaggi.h"
#include "cards/searchcriteria.h"
#include "desktop/forms/dialogservice.h"
#include "desktop/forms/formbuilder.h"
#include "desktop/forms/gradientbox.h"
#include "desktop/forms/palette.h"
#include "desktop/forms/perusewindow.h"
#include "desktop/forms/picturebox.h"
#include "platform/formats.h"
#include "platform/text.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <utility>

namespace calvetra {
namespace {

// The criteria in five rows of two, in their order.
constexpr int kLeftColumn = 144;
// The right column starts 344 to the right of the left one.
constexpr int kRightColumn = 488;
constexpr int kFirstRow = 141;
constexpr int kRowStep = 70;
// Each caption sits 21 above its edit.
constexpr int kLabelAbove = 21;

// For 12 lines this gives "Il presente riepilogo contiene 12 schede.".
QString countMessage(int lines)
{
    return QStringLiteral("Il presente riepilogo contiene ") + QString::number(lines) + QStringLiteral(" schede.");
}

}

// The Wiring is held by reference, so it must outlive this dialog.
TfrmTrova::TfrmTrova(QWidget *owner, const Wiring &wiring, TCategoria category)
    : QDialog(owner), m_descriptor(calvetra::descriptor(category)), m_wiring(wiring)
{
    setObjectName(QStringLiteral("frmTrova") + m_descriptor.NomeCategoria);
    makeFixedDialog(this, m_descriptor.searchCaption(), 862, 560);
    setFont(defaultFont());
    fillBackground(this, Qt::black, Qt::white);

    panContainer = place<QWidget>(this, "panContainer", 0, 0, 833, 529);
    keepCentred(panContainer);
    // The results panel starts hidden under the criteria panel; btnCercaClick swaps them.
    panContainer->hide();
    panAvvio = place<QWidget>(this, "panAvvio", 0, 0, 833, 529);
    keepCentred(panAvvio);

    buildCriteria();
    buildResults();
    FormCreate();
}

void TfrmTrova::buildCriteria()
{
    QWidget *p = panAvvio;
    placeShape(p, {"shpSpiega", {8, 8, 817, 78}, Qt::white, Qt::white});
    placePicture(p, "imgSpiega", {18, 16, 58, 55}, QStringLiteral("trova_spiega"));
    placeText(p, "lblRigo04", 88, 18,
              QStringLiteral("Immettere nei campi prescelti una o più parole consecutive presenti nelle schede da "
                             "trovare e premere il pulsante Cerca."));
    placeText(p, "lblRigo05", 88, 38, QStringLiteral("Lasciare in bianco tutti gli altri campi."));
    placeText(p, "lblRigo06", 88, 58,
              QStringLiteral("Per ogni ricerca è possibile utilizzare uno o più campi contemporaneamente."));
    placeShape(p, {"shpSfondoCampi", {8, 96, 817, 382}, palette::kCriteriaGrey, Qt::white});
    placePicture(p, "imgTrova01", {24, 112, 98, 350}, QStringLiteral("trova_monete"));

    for (int i = 0; i < CriteriaCount; ++i) {
        // Criterion i uses the i-th field of searchCriteriaFields, so that list fixes both layout
        // and tab order.
        const CardField &field = *searchCriteriaFields()[std::size_t(i)];
        const int x = i % 2 == 0 ? kLeftColumn : kRightColumn;
        // Even i go left, odd i go right, two per row. For i 3: x 488, y 141 plus 70 is 211, and
        // the caption goes at 190.
        const int y = kFirstRow + (i / 2) * kRowStep;
        QLabel *caption = placeText(p, criterionLabelName(field).constData(), x, y - kLabelAbove, criterionCaption(field));

        // A yellow frame 4 wide around the edit, lying under it.
        auto *highlight = place<GradientBox>(p, criterionHighlightName(field).constData(), x - 4, y - 4, 328, 30);
        highlight->setFill(palette::kFocusYellow);
        highlight->setOutlineGradient(palette::kFocusYellow, Qt::white);
        highlight->hide();

        auto *edit = place<QLineEdit>(p, field.control, x, y, 320, 22);
        edit->setFont(uiFont(QStringLiteral("Verdana"), 12, true));
        // The filter shows and hides the frame and handles Return and Enter.
        edit->installEventFilter(this);
        // A shortcut in the caption, if it has one, focuses this edit.
        caption->setBuddy(edit);
        m_criteria[std::size_t(i)] = {edit, highlight, &field};
    }
    // Finds the edit whose field maps to the given member. It gives null when no criterion uses
    // that member.
    const auto editOf = [this](QString TSchedaMoneta::*member) {
        const auto it = std::find_if(m_criteria.begin(), m_criteria.end(),
                                     [member](const Criterion &c) { return c.field->member == member; });
        return it == m_criteria.end() ? nullptr : it->edit;
    };
    txtDescrizione = editOf(&TSchedaMoneta::Descrizione);
    txtCodice = editOf(&TSchedaMoneta::Codice);
    txtNazione = editOf(&TSchedaMoneta::Nazione);
    txtAnno = editOf(&TSchedaMoneta::Anno);
    txtTipologia = editOf(&TSchedaMoneta::Tipologia);
    txtMateriale = editOf(&TSchedaMoneta::Materiale);
    txtPossessore = editOf(&TSchedaMoneta::Possessore);
    txtRarita = editOf(&TSchedaMoneta::Rarita);
    txtCatalogo = editOf(&TSchedaMoneta::Catalogo);
    txtNote = editOf(&TSchedaMoneta::Note);

    btnAnnulla = placeListButton(p, "btnAnnulla", {8, 488, 150, 30}, QStringLiteral("Chiudi"), ButtonCursor::Hand);
    btnCerca = placeListButton(p, "btnCerca", {675, 488, 150, 30}, QStringLiteral("Cerca"), ButtonCursor::Hand);
    // The filter only watches Cerca's mouse presses and releases; it never consumes them.
    btnCerca->installEventFilter(this);
    lblAttendere = placeText(p, "lblAttendere", 177, 494, QStringLiteral("Ricerca schede in corso. Attendere..."),
                             palette::kDarkCyan);
    lblAttendere->hide();
    // Hidden; each search writes into it the number of criteria in use.
    lblConta = placeText(p, "lblConta", 644, 494, QStringLiteral("0"));
    lblConta->hide();
    // Hidden; lstRecordsDblClick reads its text as the catalogue token.
    lblMemory = placeText(p, "lblMemory", 537, 493, QStringLiteral("lblMemory"));
    lblMemory->hide();

    // Tab order runs through the edits in criteria order, then Chiudi, then Cerca.
    for (int i = 0; i + 1 < CriteriaCount; ++i)
        setTabOrder(criterion(i), criterion(i + 1));
    setTabOrder(criterion(CriteriaCount - 1), btnAnnulla);
    setTabOrder(btnAnnulla, btnCerca);

    connect(btnAnnulla, &QPushButton::clicked, this, &TfrmTrova::btnAnnullaClick);
    connect(btnCerca, &QPushButton::clicked, this, &TfrmTrova::btnCercaClick);
}

void TfrmTrova::buildResults()
{
    QWidget *p = panContainer;
    imgLogo = placePicture(p, "imgLogo", {8, 8, 817, 53}, QStringLiteral("trova_logo"));
    list = new ListGroup(p, ListWindow::Trova, m_descriptor.Categoria, m_descriptor.searchPrintTitle());
    list->lstRecords->setAccessibleName(m_descriptor.searchCaption().trimmed());
    lblTrovate = placeText(p, "lblTrovate", 177, 494, QStringLiteral("Il presente elenco contiene 0 schede."),
                           palette::kDarkCyan);
    connect(list, &ListGroup::doubleClicked, this, &TfrmTrova::lstRecordsDblClick);
    connect(list, &ListGroup::closeRequested, this, &TfrmTrova::btnChiudiClick);
}

void TfrmTrova::FormCreate()
{
    ImpostaFormati();
}

void TfrmTrova::showEvent(QShowEvent *event)
{
    placeOnShow(this, event, ShowPlace::ScreenCentre, [this] { FormShow(); });
    QDialog::showEvent(event);
}

void TfrmTrova::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TfrmTrova::FormShow()
{
    // Each showing clears the last key, selects row 0, empties the find box and puts focus on the
    // first criterion.
    list->lastKey().clear();
    list->selectRow(0);
    list->txtTrova->clear();
    txtDescrizione->setFocus();
}

void TfrmTrova::FormClose()
{
    // Only the list and the notice are reset; the criteria keep their text.
    list->clear();
    lblAttendere->hide();
}

bool TfrmTrova::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == btnCerca) {
        // Only a click of the mouse shows the waiting notice: the left button
        // released over the button that it pressed.
        if (event->type() == QEvent::MouseButtonPress) {
            // A new press clears the flag, so a click that slides off the button leaves it false.
            m_clickedByMouse = false;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // The filter runs before the button handles the release, so isDown is still true here
            // and clicked follows afterwards, when btnCercaClick reads the flag.
            m_clickedByMouse = mouse->button() == Qt::LeftButton && btnCerca->isDown()
                && btnCerca->rect().contains(mouse->position().toPoint());
        }
        // Events for Cerca are always passed on.
        return QDialog::eventFilter(watched, event);
    }

    const auto it = std::find_if(m_criteria.begin(), m_criteria.end(),
                                 [watched](const Criterion &c) { return c.edit == watched; });
    // Events of objects that are not criterion edits pass through unchanged.
    if (it == m_criteria.end())
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        it->highlight->show();
        break;
    case QEvent::FocusOut:
        it->highlight->hide();
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // From the last edit focus wraps to the first.
            const auto next = std::next(it) == m_criteria.end() ? m_criteria.begin() : std::next(it);
            next->edit->setFocus(Qt::TabFocusReason);
            // Consumed, so the dialog never sees the key and presses no button because of it.
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmTrova::btnAnnullaClick()
{
    close();
}

void TfrmTrova::btnChiudiClick()
{
    close();
}

void TfrmTrova::btnCercaClick()
{
    // Read and cleared in one step, so a later keyboard activation does not inherit an earlier
    // mouse click.
    if (std::exchange(m_clickedByMouse, false)) {
        lblAttendere->show();
        // Painted now: the scan that follows keeps the event loop waiting.
        lblAttendere->repaint();
    }

    std::vector<SearchCriterion> criteria;
    // Every edit goes in, blank ones too; CardMatch decides which criteria are in use.
    for (const Criterion &c : m_criteria)
        criteria.push_back({c.field, c.edit->text()});
    const CardMatch match(criteria);
    lblConta->setText(QString::number(match.criteriaInUse()));

    SummaryLines found;
    try {
        std::unique_ptr<ArchivioCategoria> cardFile = ApriArchivio(m_descriptor);
        // The list is cleared only after the file has opened.
        list->clear();
        found = listMatching(*cardFile, match);
    } catch (const std::exception &) {
        // On failure the criteria panel stays on screen with its text, so the search can be run
        // again.
        lblAttendere->hide();
        dialogs().showMessage(this, ErroreAccessoArchivio());
        return;
    }
    list->fill(std::move(found));
    // Counted from the model's rows; adjustSize lets a longer number fit.
    lblTrovate->setText(countMessage(list->model()->rowCount()));
    lblTrovate->adjustSize();
    lblAttendere->hide();

    // Only a completed search swaps to the results.
    panContainer->show();
    panAvvio->hide();
    list->txtTrova->clear();
    list->txtTrova->setFocus();
}

void TfrmTrova::lstRecordsDblClick()
{
    const int row = list->selectedRow();
    // A window that does not hold its own catalogue's token loads nothing.
    const QString token = trimControls(lblMemory->text());
    // An editor is looked up only when the token equals this catalogue's SiglaCategoria.
    TfrmArchivio *editor = token == m_descriptor.SiglaCategoria ? m_wiring.cardEditor(token) : nullptr;
    if (row < 0 || !editor) {
        close();
        return;
    }
    // If the card cannot be reloaded the dialog stays open.
    if (reloadListedCard(this, *editor, list->model()->listed(row)))
        close();
}

}
