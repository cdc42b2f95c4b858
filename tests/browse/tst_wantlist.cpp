/*
 * Tests TfrmMancolista, the list window opened from a card editor, against Catalogue fixtures. It
 * checks the form in each category, the filling of the list from flagged cards in list order, and
 * a fresh fill at each showing. It also covers a missing or blocked card file, reloading a
 * double-clicked card into the editor, and printing to PDF. WantList opens the window on a
 * fixture's editor and reads back the code column from the model's lines. ScriptedDialogs
 * expectations, checked with done(), make any unexpected message fail a test.
 */
#include "archive/testwiring.h"
#include "browse/frmmancolista.h"
#include "browse/summarylistmodel.h"
#include "cards/messaggi.h"
#include "cards/riepilogo.h"
#include "catalogue.h"
#include "testsupport/pdftext.h"

#include <QStandardPaths>

using namespace calvetra;
using namespace calvetra::test;

// The declaration lets QTest::addColumn and QFETCH carry TCategoria values in data rows.
Q_DECLARE_METATYPE(calvetra::TCategoria)

namespace {

// The want list of the fixture's catalogue, shown, as its card editor opens it.
struct WantList {
    TfrmMancolista window;

    // Showing the window fills the list, as fill_afreshAtEachShowing relies on when it shows the
    // window a second time.
    explicit WantList(Catalogue &c)
        : window(&c.editor, c.editor)
    {
        window.show();
    }

    ListGroup &list() { return *window.list; }
    // Takes 18 characters from offset 5 of each summary line, trimmed, which is where the card
    // code sits; a change to the line layout needs this offset changed.
    QStringList codes() const
    {
        QStringList codes;
        for (const QString &line : window.list->model()->lines())
            codes << line.mid(5, 18).trimmed();
        return codes;
    }
};

}

class TestWantList : public QObject {
    Q_OBJECT
private slots:
    void form_data();
    void form();
    void fill_flaggedCardsInListOrder();
    void fill_afreshAtEachShowing();
    void fill_withoutCardFile();
    void fill_accessError();
    void reload_loadsTheClickedCard();
    void reload_doubleClickOutsideTheLines_data();
    void reload_doubleClickOutsideTheLines();
    void reload_accessErrorKeepsTheWindow();
    void print_wantListTitle();
};

void TestWantList::form_data()
{
    QTest::addColumn<TCategoria>("category");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("1 cent") << TCategoria::Cent_01 << "frmMancolista_Cent_01" << " Mancolista monete da 1 centesimo";
    QTest::newRow("rare") << TCategoria::Monete_Rare << "frmMancolista_Monete_Rare" << " Mancolista monete rare";
    QTest::newRow("other values") << TCategoria::Altri_Valori << "frmMancolista_Altri_Valori"
                                  << " Mancolista monete di altri valori";
}

void TestWantList::form()
{
    QFETCH(TCategoria, category);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    // The editor is built directly with test wiring, not through Catalogue, so that each data row
    // can choose its category.
    TestFolder folder;
    ScriptedDialogs dialogs;
    Wiring wiring{test::notingOpeners()};
    TfrmArchivio editor(category, wiring);
    TfrmMancolista w(&editor, editor);
    w.show();
    QCOMPARE(w.objectName(), name);
    QCOMPARE(w.windowTitle(), caption);
    QCOMPARE(w.size(), QSize(862, 560));
    // Equal minimum and maximum sizes fix the window at 862x560, and it has no close button.
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QVERIFY(!(w.windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(w.panContainer->geometry(), QRect(14, 15, 833, 529));
    QCOMPARE(w.imgLogo->geometry(), QRect(8, 8, 817, 53));
    checkListGroup(*w.list);
    const ListGroup &l = *w.list;
    const QList<QWidget *> order = {l.txtTrova, l.lstRecords, l.btnStampa, l.btnTrova, l.btnChiudi};
    QCOMPARE(tabOrder(order), order);
    QCOMPARE(w.focusWidget(), l.txtTrova);
    QVERIFY2(dialogs.done(), qPrintable(dialogs.report()));
}

void TestWantList::fill_flaggedCardsInListOrder()
{
    Catalogue c;
    // Only "Sì" exactly, blanks round it allowed; in list order whatever the file order.
    c.write({wanted(QStringLiteral("Z-9")), wanted(QStringLiteral("A-1"), QStringLiteral("SÌ")),
             wanted(QStringLiteral("B-2"), wantListNo()), wanted(QStringLiteral("A-10")),
             wanted(QStringLiteral("C-3"), QStringLiteral("sì")), wanted(QStringLiteral("A-2"), QString()),
             wanted(QStringLiteral("A-1"))},
            QByteArray(500, '\xff'));
    // A search key left from earlier use must be cleared on opening, with the search box empty and
    // focused.
    UltimaChiave(ListWindow::Mancolista, TCategoria::Cent_01) = QStringLiteral("left over");
    WantList w(c);
    QVERIFY2(c.dialogs.done(), qPrintable(c.report()));
    QCOMPARE(w.codes(), (QStringList{"A-1", "A-10", "Z-9"}));
    // Row 0 refers to card 7, the last A-1, because card 2 with the same code is flagged "SÌ" and
    // not listed.
    QCOMPARE(w.list().model()->listed(0).cardNumber, 7);
    QCOMPARE(w.list().model()->lines().at(0), RigaRiepilogo(wanted(QStringLiteral("A-1"))));
    QVERIFY(UltimaChiave(ListWindow::Mancolista, TCategoria::Cent_01).isEmpty());
    QVERIFY(w.list().txtTrova->text().isEmpty());
    QCOMPARE(w.window.focusWidget(), w.list().txtTrova);
}

void TestWantList::fill_afreshAtEachShowing()
{
    Catalogue c;
    c.write({wanted(QStringLiteral("A-1")), wanted(QStringLiteral("B-2"), wantListNo())});
    WantList w(c);
    QCOMPARE(w.codes(), QStringList{"A-1"});
    w.window.close();
    // Closing empties the model, so nothing stale remains for the next showing.
    QCOMPARE(w.list().model()->rowCount(), 0);

    // The flags changed and were saved meanwhile.
    c.write({wanted(QStringLiteral("A-1"), wantListNo()), wanted(QStringLiteral("B-2"))});
    // Showing again rereads the file and lists only the card flagged now.
    w.window.show();
    QCOMPARE(w.codes(), QStringList{"B-2"});
}

void TestWantList::fill_withoutCardFile()
{
    Catalogue c;
    WantList w(c);
    QVERIFY2(c.dialogs.done(), qPrintable(c.report()));
    QCOMPARE(w.list().model()->rowCount(), 0);
    // Opening with no card file creates it empty and raises no dialog.
    QVERIFY(QFileInfo(c.cardFile()).isFile());
}

void TestWantList::fill_accessError()
{
    Catalogue c;
    c.blockCardFile();
    // Not an empty list that reads as "nothing wanted": the access error, as the search gives it.
    c.dialogs.expectMessage(ErroreAccessoArchivio());
    WantList w(c);
    QVERIFY2(c.dialogs.done(), qPrintable(c.report()));
    // The error comes as a plain Message, not a MessageDlg, and the window stays open with an
    // empty list.
    QCOMPARE(c.dialogs.calls().first().kind, DialogCall::Message);
    QVERIFY(w.window.isVisible());
    QCOMPARE(w.list().model()->rowCount(), 0);
}

void TestWantList::reload_loadsTheClickedCard()
{
    Catalogue c;
    // Card 2 is not wanted but shows the same line as the wanted card 1.
    TSchedaMoneta listedCard = wanted(QStringLiteral("A-1"));
    listedCard.Note = QStringLiteral("cercata");
    TSchedaMoneta twin = wanted(QStringLiteral("A-1"), wantListNo());
    twin.Note = QStringLiteral("posseduta");
    c.write({listedCard, twin, wanted(QStringLiteral("B-2"))});
    c.writePhoto(1, solidImage(Qt::red));
    c.writePhoto(2, solidImage(Qt::blue));
    // With no dialog expected, the unsaved text must be replaced silently when the card loads.
    c.editor.txtDescrizione->setText(QStringLiteral("unsaved"));
    WantList w(c);
    QCOMPARE(w.codes(), (QStringList{"A-1", "B-2"}));
    doubleClickRow(w.list().lstRecords, 0);
    QVERIFY2(c.dialogs.done(), qPrintable(c.report()));
    QVERIFY(!w.window.isVisible());
    QCOMPARE(w.list().model()->rowCount(), 0);
    // The editor loads card 1, with note "cercata", not card 2 whose line is identical, so the
    // reload follows the row's card number rather than its text.
    QCOMPARE(c.editor.lblPosizione->text(), QStringLiteral("1"));
    QCOMPARE(c.editor.txtNote->text(), QStringLiteral("cercata"));
    QCOMPARE(c.editor.txtDescrizione->text(), QStringLiteral("Moneta A-1"));
    QVERIFY(c.editor.chkMancolista->isChecked());
    QCOMPARE(middle(c.editor.photo()), QColor(Qt::red));
}

void TestWantList::reload_doubleClickOutsideTheLines_data()
{
    QTest::addColumn<bool>("listed"); // a wanted card in the list
    QTest::addColumn<int>("selected"); // the line selected first, -1 for none
    QTest::newRow("an empty list: closes, loads nothing") << false << -1;
    QTest::newRow("no line selected: closes, loads nothing") << true << -1;
    QTest::newRow("the selected line is loaded") << true << 0;
}

void TestWantList::reload_doubleClickOutsideTheLines()
{
    QFETCH(bool, listed);
    QFETCH(int, selected);
    Catalogue c;
    if (listed)
        c.write({wanted(QStringLiteral("A-1"))});
    WantList w(c);
    QListView *view = w.list().lstRecords;
    // The window opens with no line selected.
    QCOMPARE(w.list().selectedRow(), -1);
    if (selected >= 0)
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          view->visualRect(view->model()->index(selected, 0)).center());
    // This point lies 5 px above the viewport's bottom, below the only line, and is checked to hit
    // no index.
    const QPoint empty(20, view->viewport()->height() - 5);
    QVERIFY(!view->indexAt(empty).isValid());
    // A single click on the empty area comes before the double click; a line selected earlier
    // stays selected and is the card loaded.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, empty);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, empty);
    QVERIFY2(c.dialogs.done(), qPrintable(c.report()));
    QVERIFY(!w.window.isVisible());
    QCOMPARE(c.editor.lblPosizione->text(), selected >= 0 ? QStringLiteral("1") : QString());
    QCOMPARE(c.editor.txtCodice->text(), selected >= 0 ? QStringLiteral("A-1") : QString());
}

void TestWantList::reload_accessErrorKeepsTheWindow()
{
    Catalogue c;
    c.write({wanted(QStringLiteral("A-1"))});
    WantList w(c);
    // The file is blocked after the list is filled, so the double-click reload hits the access
    // error, the window stays open and the editor stays empty.
    c.blockCardFile();
    c.dialogs.expectMessage(ErroreAccessoArchivio());
    doubleClickRow(w.list().lstRecords, 0);
    QVERIFY2(c.dialogs.done(), qPrintable(c.report()));
    QVERIFY(w.window.isVisible());
    QVERIFY(c.editor.txtDescrizione->text().isEmpty());
}

void TestWantList::print_wantListTitle()
{
    Catalogue c;
    c.write({wanted(QStringLiteral("A-1")), wanted(QStringLiteral("B-2"))});
    WantList w(c);
    // The scripted print dialog directs output to this PDF in the test folder.
    const QString pdf = c.folder.file(QStringLiteral("mancolista.pdf"));
    c.dialogs.expectPrintDialog(pdf);
    QTest::mouseClick(w.list().btnStampa, Qt::LeftButton);
    QVERIFY2(c.dialogs.done(), qPrintable(c.report()));
    QVERIFY(QFileInfo(pdf).size() > 0);
    // The size check has already run; only the text checks need pdftotext and are skipped without
    // it.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    const QString text = pdfText(pdf);
    QVERIFY(text.contains(QStringLiteral("Mancolista monete da 1 centesimo")));
    // The title appears and the cards are printed in list order.
    QVERIFY(text.indexOf(QStringLiteral("Moneta A-1")) < text.indexOf(QStringLiteral("Moneta B-2")));
}

QTEST_MAIN(TestWantList)
#include "tst_wantlist.moc"
