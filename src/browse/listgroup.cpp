/*
 * Builds the list controls on a given panel and wires them: a find edit and its button, a list
 * view backed by SummaryListModel and drawn by LineDelegate, and print and close buttons. A find
 * starts from the selected row and goes through the model's summary with the key that lastKey
 * remembers per window and category, then selects the row it returns. A left double-click on the
 * list, or a line's activation, emits doubleClicked, and close emits closeRequested; the owning
 * window connects these to what they do. reloadListedCard opens the editor's own card file to find
 * a listed card and show it there.
 */
#include "browse/listgroup.h"

#include "archive/frmarchivio.h"
#include "browse/stampalista.h"
#include "browse/summarylistmodel.h"
#include "cards/archiviocategoria.h"
#include "cards/messaggi.h"
#include "desktop/forms/dialogservice.h"
#include "desktop/forms/formbuilder.h"
#include "desktop/forms/gradientbox.h"
#include "desktop/forms/linelist.h"
#include "desktop/forms/palette.h"
#include "desktop/forms/picturebox.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStyledItemDelegate>

namespace calvetra {

// Lines drawn one to a row, as wide as the list asks once it is filled.
class LineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Set by each fill; while it is zero the style's own width stands.
    void setItemWidth(int width) { m_width = width; }

    // Only the width is replaced and the height stays the style's, so with uniform item sizes
    // every row takes one height and one fixed width.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (m_width > 0)
            size.setWidth(m_width);
        return size;
    }

private:
    int m_width = 0;
};

namespace {

// Shown instead of a find when the list has no rows.
const QString kEmptyList = QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce.");
// Wider than the 801-pixel list view, so the horizontal scroll range reaches text past the visible
// edge of a long line.
constexpr int kItemWidth = 1600;

// The event is cast to QKeyEvent only after its type is checked, so any event may be passed in.
bool isEnter(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Enter and Space click a focused button, as on the desktop these windows
// come from; the dialog itself never clicks a button on Enter.
class EnterClicks : public QObject {
public:
    using QObject::QObject;

    // Installed only on push buttons by placeListButton, which is what makes the cast of watched
    // hold. An auto-repeated Enter is consumed but clicks nothing, so holding the key down clicks
    // once.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (isEnter(event)) {
            if (!static_cast<QKeyEvent *>(event)->isAutoRepeat())
                static_cast<QPushButton *>(watched)->click();
            return true;
        }
        return false;
    }
};

}

QPushButton *placeListButton(QWidget *parent, const char *name, const QRect &geometry, const QString &text,
                             ButtonCursor cursor)
{
    const QFont font = defaultFont();
    QPushButton *b = placeButton(parent, name, geometry, text, &font, cursor);
    // The filter has the button as its parent and is deleted with it.
    b->installEventFilter(new EnterClicks(b));
    return b;
}

// The panel is the QObject parent, so the group is deleted with its panel.
ListGroup::ListGroup(QWidget *panel, ListWindow window, TCategoria category, QString printTitle)
    : QObject(panel), m_panel(panel), m_window(window), m_category(category), m_printTitle(std::move(printTitle))
{
    lblRigo01 = placeText(panel, "lblRigo01", 8, 66,
                          QStringLiteral("Immettere una o più parole consecutive presenti nella scheda in elenco da "
                                         "cercare e premere il pulsante Trova."));
    lblRigo02 = placeText(panel, "lblRigo02", 8, 82,
                          QStringLiteral("Per spostarsi sulla voce successiva contenente la stessa chiave di "
                                         "ricerca, fare di nuovo clic su Trova."));

    shpLente = placeShape(panel, {"shpLente", {8, 104, 81, 57}, Qt::white, Qt::white});
    imgLente = placePicture(panel, "imgLente", {16, 112, 64, 41}, QStringLiteral("lista_lente"));
    shpSfondo = placeShape(panel, {"shpSfondo", {96, 104, 729, 57}, Qt::black, Qt::white});
    txtTrova = place<QLineEdit>(panel, "txtTrova", 112, 122, 593, 22);
    txtTrova->setFont(uiFont(QStringLiteral("Verdana"), 12, true));
    // Key presses on the edit come to eventFilter, which passes them to txtTrovaKeyDown.
    txtTrova->installEventFilter(this);
    lblRigo01->setBuddy(txtTrova);
    btnTrova = placeListButton(panel, "btnTrova", {710, 117, 105, 30}, QStringLiteral("Trova"), ButtonCursor::Hand);

    shpLista = placeShape(panel, {"shpLista", {8, 168, 817, 313}, Qt::black, Qt::white});
    auto *lines = place<LineList>(panel, "lstRecords", 16, 176, 801, 273);
    // Enter on a selected line, and a line's press action, do what a double-click does.
    connect(lines, &LineList::lineActivated, this, &ListGroup::doubleClicked);
    lstRecords = lines;
    // The model is owned by the group and the delegate by the list view.
    m_model = new SummaryListModel(this);
    m_delegate = new LineDelegate(lstRecords);
    lstRecords->setModel(m_model);
    lstRecords->setItemDelegate(m_delegate);
    // One height for every row: the view lays out 100,000 lines without measuring each.
    lstRecords->setUniformItemSizes(true);
    lstRecords->setSelectionMode(QAbstractItemView::SingleSelection);
    lstRecords->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstRecords->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    lstRecords->setTextElideMode(Qt::ElideNone);
    lstRecords->setFont(uiFont(QStringLiteral("Courier New"), 12));
    QPalette colours = lstRecords->palette();
    colours.setColor(QPalette::Text, Qt::black);
    lstRecords->setPalette(colours);
    // Mouse presses and double-clicks arrive at the viewport rather than at the view, so the
    // filter watches the viewport.
    lstRecords->viewport()->installEventFilter(this);

    lblRigo03 = placeText(panel, "lblRigo03", 16, 456,
                          QStringLiteral("Per richiamare i dati di una scheda, selezionarla con un doppio clic."));
    lblRigo03->setStyleSheet(QStringLiteral("color: %1;").arg(palette::kTitleRed.name()));

    btnStampa = placeListButton(panel, "btnStampa", {675, 488, 150, 30}, QStringLiteral("Stampa"));
    btnChiudi = placeListButton(panel, "btnChiudi", {8, 488, 150, 30}, QStringLiteral("Chiudi"));

    // In the Trova window the find button follows the edit; in the other window it comes after
    // print.
    if (window == ListWindow::Trova) {
        QWidget::setTabOrder(txtTrova, btnTrova);
        QWidget::setTabOrder(btnTrova, lstRecords);
        QWidget::setTabOrder(lstRecords, btnStampa);
        QWidget::setTabOrder(btnStampa, btnChiudi);
    } else {
        QWidget::setTabOrder(txtTrova, lstRecords);
        QWidget::setTabOrder(lstRecords, btnStampa);
        QWidget::setTabOrder(btnStampa, btnTrova);
        QWidget::setTabOrder(btnTrova, btnChiudi);
    }

    connect(btnTrova, &QPushButton::clicked, this, &ListGroup::btnTrovaClick);
    connect(btnStampa, &QPushButton::clicked, this, &ListGroup::btnStampaClick);
    // Close is only forwarded as a signal.
    connect(btnChiudi, &QPushButton::clicked, this, &ListGroup::closeRequested);
}

void ListGroup::fill(SummaryLines lines)
{
    // The width is set before the model reset, so the rows laid out by the reset already take the
    // full width.
    m_delegate->setItemWidth(kItemWidth);
    m_model->fill(std::move(lines));
}

void ListGroup::clear()
{
    m_model->clear();
}

int ListGroup::selectedRow() const
{
    // With single selection there is at most one selected index.
    const QModelIndexList selected = lstRecords->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void ListGroup::selectRow(int row)
{
    // An index outside the rows, -1 included, is invalid, and the selection is then left as it
    // was.
    const QModelIndex index = m_model->index(row, 0);
    if (!index.isValid())
        return;
    // ClearAndSelect moves the current index and the selection together, so the next find starts
    // from this row.
    lstRecords->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    lstRecords->scrollTo(index);
}

void ListGroup::resetFind()
{
    // lastKey returns a reference to the remembered key, so this empties the stored key itself.
    lastKey().clear();
    txtTrova->clear();
}

void ListGroup::btnTrovaClick()
{
    if (m_model->rowCount() == 0) {
        dialogs().showMessage(m_panel->window(), kEmptyList);
        return;
    }
    // With nothing selected the find starts from row 0. The returned row is selected; a row
    // outside the list leaves the selection where it was.
    if (selectedRow() < 0)
        selectRow(0);
    selectRow(m_model->summary().find(selectedRow(), txtTrova->text(), lastKey()));
}

void ListGroup::txtTrovaKeyDown(int key)
{
    // Focus moves to the find button, so a second Enter clicks it through its EnterClicks filter:
    // Enter, Enter runs a find.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        btnTrova->setFocus(Qt::TabFocusReason);
}

void ListGroup::btnStampaClick()
{
    // Prints every line of the model in its sorted order, not only the rows in view.
    printList(m_panel->window(), m_printTitle, m_model->lines());
}

bool ListGroup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtTrova && event->type() == QEvent::KeyPress) {
        txtTrovaKeyDown(static_cast<QKeyEvent *>(event)->key());
        // Enter only moves on: it neither finds nor reaches the dialog.
        return isEnter(event);
    }
    // The double-click is consumed whether or not it hits a line, so the view's own double-click
    // handling never runs.
    if (watched == lstRecords->viewport() && event->type() == QEvent::MouseButtonDblClick
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        emit doubleClicked();
        return true;
    }
    // A press outside the lines keeps the selection, so that a double-click
    // there loads the selected line.
    if (watched == lstRecords->viewport() && event->type() == QEvent::MouseButtonPress
        && !lstRecords->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint()).isValid())
        return true;
    return QObject::eventFilter(watched, event);
}

bool reloadListedCard(QWidget *window, TfrmArchivio &editor, const ListedCard &listed)
{
    std::optional<FoundCard> found;
    try {
        // The card file is a unique_ptr and closes on leaving the try, also when findListedCard
        // throws; only errors derived from std::exception are caught.
        std::unique_ptr<ArchivioCategoria> cardFile = ApriArchivio(editor.descriptor());
        found = findListedCard(*cardFile, listed);
    } catch (const std::exception &) {
        dialogs().showMessage(window, ErroreAccessoArchivio());
        return false;
    }
    // An empty result still returns true.
    if (found)
        editor.showCard(found->card, found->cardNumber);
    return true;
}

}
