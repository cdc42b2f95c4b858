/*
 * Builds one catalogue's want-list dialog around a ListGroup. FormShow reads the card file afresh
 * at each showing, fills the list with the cards listWanted picks and puts focus in the find box.
 * Closing runs through done, which empties the list. A double-click hands the chosen line to
 * reloadListedCard for the editor the dialog was built for, and the dialog closes when that
 * succeeds.
 */
#include "browse/frmmancolista.h"

#include "archive/frmarchivio.h"
#include "browse/listgroup.h"
#include "browse/summarylistmodel.h"
#include "cards/archiviocategoria.h"
#include "cards/cardlists.h"
#include "cards/messaggi.h"
#include "desktop/forms/dialogservice.h"
#include "desktop/forms/formbuilder.h"
#include "desktop/forms/perusewindow.h"
#include "desktop/forms/picturebox.h"
#include "platform/formats.h"

#include <QLineEdit>
#include <QListView>

namespace calvetra {

TfrmMancolista::TfrmMancolista(QWidget *owner, TfrmArchivio &editor)
    : QDialog(owner), m_editor(editor), m_descriptor(editor.descriptor())
{
    setObjectName(QStringLiteral("frmMancolista_") + m_descriptor.NomeCategoria);
    makeFixedDialog(this, m_descriptor.wantListCaption(), 862, 560);
    setFont(defaultFont());
    fillBackground(this, Qt::black, Qt::white);

    panContainer = place<QWidget>(this, "panContainer", 0, 0, 833, 529);
    keepCentred(panContainer);
    imgLogo = placePicture(panContainer, "imgLogo", {8, 8, 817, 53}, QStringLiteral("mancolista_logo"));
    list = new ListGroup(panContainer, ListWindow::Mancolista, m_descriptor.Categoria,
                         m_descriptor.wantListPrintTitle());
    list->lstRecords->setAccessibleName(m_descriptor.wantListCaption().trimmed());
    connect(list, &ListGroup::doubleClicked, this, &TfrmMancolista::lstRecordsDblClick);
    connect(list, &ListGroup::closeRequested, this, &TfrmMancolista::btnChiudiClick);
    FormCreate();
}

void TfrmMancolista::FormCreate()
{
    ImpostaFormati();
}

void TfrmMancolista::showEvent(QShowEvent *event)
{
    placeOnShow(this, event, ShowPlace::ScreenCentre, [this] { FormShow(); });
    QDialog::showEvent(event);
}

void TfrmMancolista::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TfrmMancolista::FormShow()
{
    // The find state is reset before each new fill.
    list->resetFind();
    SummaryLines wanted;
    try {
        std::unique_ptr<ArchivioCategoria> cardFile = ApriArchivio(m_descriptor);
        // Cleared only once the file has opened.
        list->clear();
        wanted = listWanted(*cardFile);
    } catch (const std::exception &) {
        // An empty list would read as "nothing wanted": say that the file could not be read.
        list->clear();
        dialogs().showMessage(this, ErroreAccessoArchivio());
    }
    // After a failure wanted is still empty, so the list is filled with no lines once the message
    // has been shown.
    list->fill(std::move(wanted));
    list->txtTrova->setFocus();
}

void TfrmMancolista::FormClose()
{
    list->clear();
}

void TfrmMancolista::btnChiudiClick()
{
    close();
}

void TfrmMancolista::lstRecordsDblClick()
{
    const int row = list->selectedRow();
    // With no line selected a double-click just closes.
    if (row < 0) {
        close();
        return;
    }
    // If the card cannot be reloaded the dialog stays open.
    if (reloadListedCard(this, m_editor, list->model()->listed(row)))
        close();
}

}
