#pragma once
#include "cards/cardlists.h"
#include "cards/categorie.h"
#include "cards/riepilogo.h"
#include "desktop/forms/formbuilder.h"

#include <QObject>
#include <QRect>
#include <QString>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QWidget;

namespace calvetra {

class GradientBox;
class LineDelegate;
class Picture;
class SummaryListModel;
class TfrmArchivio;

// The list controls that the search window's result panel and the want list
// share, at the same places of their 833 x 529 panel: the find edit and its
// button, the sorted list of summary lines, print and close. The windows
// differ in the tab order of these controls and in what fills the list and
// what a double-click does.
class ListGroup : public QObject {
    Q_OBJECT
public:
    ListGroup(QWidget *panel, ListWindow window, TCategoria category, QString printTitle);

    GradientBox *shpLente;
    Picture *imgLente;
    GradientBox *shpSfondo;
    QLineEdit *txtTrova;
    QPushButton *btnTrova;
    QLabel *lblRigo01;
    QLabel *lblRigo02;
    GradientBox *shpLista;
    QListView *lstRecords;
    QLabel *lblRigo03;
    QPushButton *btnStampa;
    QPushButton *btnChiudi;

    SummaryListModel *model() const { return m_model; }

    // Replaces the lines with these, sorted; the items then take their full
    // width, so that whole lines can be scrolled into view.
    void fill(SummaryLines lines);
    void clear();

    int selectedRow() const; // -1 for none
    void selectRow(int row);

    // A window's showing: its remembered key and the find edit emptied.
    void resetFind();
    QString &lastKey() const { return UltimaChiave(m_window, m_category); }

public slots:
    void btnTrovaClick();
    void txtTrovaKeyDown(int key);
    void btnStampaClick();

signals:
    void doubleClicked();
    void closeRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_panel;
    ListWindow m_window;
    TCategoria m_category;
    QString m_printTitle;
    SummaryListModel *m_model;
    LineDelegate *m_delegate;
};

// A push button of these windows: Verdana, no default-button behaviour of the
// dialog, and Enter or Space click it while it has the focus.
QPushButton *placeListButton(QWidget *parent, const char *name, const QRect &geometry, const QString &text,
                             ButtonCursor cursor = ButtonCursor::Inherited);

// Loads a listed card into its catalogue's card editor (fields, number and
// photo). A card file that cannot be opened or read is told as the access
// error in the plain message box, and false returned; a line whose card is
// gone loads nothing.
bool reloadListedCard(QWidget *window, TfrmArchivio &editor, const ListedCard &listed);

}
