/*
 * Tests the search window TfrmTrova of the 1-cent catalogue: its layout, the criteria that filter
 * the card file into a sorted summary list, the reload of a double-clicked card into the card
 * editor, finding within the list, printing it, and the SummaryListModel under it. Each test
 * builds a Catalogue fixture, which writes the card file and photos into its own folder and
 * answers dialogs by script, then opens a Search on it, runs the search with Cerca and drives the
 * list with simulated mouse and key events. Dialogs a test expects are scripted before the action
 * that raises them, and c.dialogs.done() is checked afterwards. The last find key is kept per
 * window kind and catalogue through UltimaChiave, and it outlives the window.
 */
#include "browse/frmmancolista.h"
#include "browse/frmtrova.h"
#include "browse/summarylistmodel.h"
#include "cards/messaggi.h"
#include "cards/riepilogo.h"
#include "catalogue.h"
#include "testsupport/listreference.h"
#include "testsupport/pdftext.h"
#include "testsupport/typing.h"

#include <QAbstractItemModelTester>
#include <QScrollBar>
#include <QStandardPaths>

using namespace calvetra;
using namespace calvetra::test;

// Needed so that TCategoria can be a QTest data column and be read back with QFETCH in form.
Q_DECLARE_METATYPE(calvetra::TCategoria)

namespace {

using Criteria = QMap<int, QString>;

// The message expected when Trova is pressed on an empty list.
const QString kEmptyList = QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce.");

// The search window of the fixture's catalogue, holding the token its card
// editor gives it, shown and active.
struct Search {
    // Its parent is the fixture's card editor, as when the window is opened from that editor.
    TfrmTrova window;

    explicit Search(Catalogue &c, const QString &token = QStringLiteral("cent_01"))
        : window(&c.editor, c.wiring, TCategoria::Cent_01)
    {
        // The token is written into lblMemory before showing; reload_tokenCheck varies it to test
        // which tokens let a double-click load a card.
        window.lblMemory->setText(token);
        window.show();
        // Without a window manager to do it, nothing else activates the window.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    ListGroup &list() { return *window.list; }
    QStringList lines() const { return window.list->model()->lines(); }

    // The codes of the listed lines, in list order.
    QStringList codes() const
    {
        QStringList codes;
        for (const QString &line : lines())
            codes << line.mid(5, 18).trimmed();
        return codes;
    }

    void run(const Criteria &criteria = {})
    {
        // Criteria are set by their index in the window's order; any criterion not named keeps its
        // current text.
        for (auto it = criteria.begin(); it != criteria.end(); ++it)
            window.criterion(it.key())->setText(it.value());
        // The tests read the results right after this click, so the search is complete by the time
        // the click returns.
        QTest::mouseClick(window.btnCerca, Qt::LeftButton);
    }

    void find(const QString &key)
    {
        // Sets the key and then clicks Trova, as a user would.
        list().txtTrova->setText(key);
        QTest::mouseClick(list().btnTrova, Qt::LeftButton);
    }
};

// Criteria by their place in the window's order.
enum { Descrizione, Codice, Nazione, Anno, Tipologia, Materiale, Possessore, Rarita, Catalogo, Note };

// Built to probe the matching rules: three countries contain "ital" in different cases, the years
// 2002, 1920 and 2020 all contain "20", and "Écu" and "écu" differ only by the case of an accented
// letter; the texts are UTF-8 for those accents. Sorted by code, they list as ES-1, ES-2, FR-1,
// IT-1, IT-2, RI-1.
QList<TSchedaMoneta> sixCoins()
{
    const auto c = [](const char *codice, const char *descrizione, const char *nazione, const char *anno) {
        return coin(QString::fromUtf8(codice), QString::fromUtf8(descrizione), QString::fromUtf8(nazione),
                    QString::fromUtf8(anno));
    };
    return {c("IT-1", "Dante Alighieri", "Italia", "2002"),        c("IT-2", "Mole Antonelliana", "ITALIA", "1920"),
            c("RI-1", "Castel del Monte", "Repubblica Italiana", "2020"), c("FR-1", "La Semeuse", "Francia", "1999"),
            c("ES-1", "Écu d'oro", "España", "1995"),               c("ES-2", "écu d'argento", "España", "1998")};
}

// Records every showing and painting of a widget, with what the search had done by then.
class NoticeWatch : public QObject {
public:
    NoticeWatch(QWidget *notice, TfrmTrova &window)
        : m_window(window)
    {
        // Watches the waiting notice, lblAttendere, in search_waitingNotice.
        notice->installEventFilter(this);
    }
    int shown = 0;
    int paintedBeforeTheScan = 0;

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            ++shown;
        // A paint counts only while the list is still empty and the criteria panel is still shown,
        // that is, before the results replace it.
        if (event->type() == QEvent::Paint && m_window.list->model()->rowCount() == 0
            && m_window.panAvvio->isVisible())
            ++paintedBeforeTheScan;
        // Events pass on, so the notice still shows and paints as usual.
        return false;
    }

private:
    TfrmTrova &m_window;
};

}

class TestSearch : public QObject {
    Q_OBJECT
private slots:
    void form_data();
    void form();
    void criteria_highlightAndEnterCycle();

    void search_listsMatchingCards_data();
    void search_listsMatchingCards();
    void search_countMessage_data();
    void search_countMessage();
    void search_accessErrorKeepsTheCriteria();
    void search_waitingNotice_data();
    void search_waitingNotice();

    void reload_loadsTheClickedCard_data();
    void reload_loadsTheClickedCard();
    void reload_cardChangedMeanwhile();
    void reload_intoAnEditorNotYetShown();
    void reload_tokenCheck_data();
    void reload_tokenCheck();
    void reload_doubleClickOutsideTheLines_data();
    void reload_doubleClickOutsideTheLines();
    void reload_accessErrorKeepsTheWindow();

    void find_throughTheWindow();
    void find_enterMovesToTrova();
    void find_emptyList();
    void find_keyPerWindowKindAndOpening();
    void print_theListAsShown();

    void model_sortedInOneStep();
};

void TestSearch::form_data()
{
    QTest::addColumn<TCategoria>("category");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    // The object name is "frmTrova" plus the category's name, and the caption starts with a blank.
    QTest::newRow("1 cent") << TCategoria::Cent_01 << "frmTrovaCent_01" << " Trova monete da 1 centesimo in catalogo";
    QTest::newRow("rare") << TCategoria::Monete_Rare << "frmTrovaMonete_Rare" << " Trova monete rare in catalogo";
    QTest::newRow("other values") << TCategoria::Altri_Valori << "frmTrovaAltri_Valori"
                                  << " Trova monete di altri valori in catalogo";
}

void TestSearch::form()
{
    QFETCH(TCategoria, category);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    Catalogue c;
    TfrmTrova w(&c.editor, c.wiring, category);
    w.show();

    QCOMPARE(w.objectName(), name);
    QCOMPARE(w.windowTitle(), caption);
    QCOMPARE(w.size(), QSize(862, 560));
    // Equal minimum and maximum sizes keep the window from being resized.
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QVERIFY(!(w.windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(w.panAvvio->geometry(), QRect(14, 15, 833, 529));
    QCOMPARE(w.panContainer->geometry(), QRect(14, 15, 833, 529));
    QVERIFY(w.panAvvio->isVisible() && !w.panContainer->isVisible());

    // Five rows of two, labels 21 above their edits, the highlight a frame 4 wide round each.
    const char *labels[] = {"Descrizione moneta:", "Codice moneta:", "Nazione:", "Anno di conio:", "Tipologia:",
                            "Materiale:", "Possessore:", "Rarità:", "Catalogo:", "Note:"};
    // The label and frame names are numbered in a different order from the window order: position
    // 2, Nazione, uses lblCampo09 and effCampo09.
    const char *labelNames[] = {"lblCampo01", "lblCampo02", "lblCampo09", "lblCampo10", "lblCampo05",
                                "lblCampo06", "lblCampo07", "lblCampo08", "lblCampo03", "lblCampo04"};
    const char *highlights[] = {"effCampo01", "effCampo02", "effCampo09", "effCampo10", "effCampo05",
                                "effCampo06", "effCampo07", "effCampo08", "effCampo03", "effCampo04"};
    QList<QWidget *> order;
    for (int i = 0; i < TfrmTrova::CriteriaCount; ++i) {
        // Even positions sit at x 144 and odd ones at x 488, with rows 70 apart; for example i = 3
        // (Anno) lies at (488, 211), so its label is at (488, 190) and its frame at (484, 207),
        // 328 by 30, which is 320 by 22 plus 4 on each side.
        const QPoint at(i % 2 ? 488 : 144, 141 + 70 * (i / 2));
        QLineEdit *edit = w.criterion(i);
        QCOMPARE(edit->geometry(), QRect(at, QSize(320, 22)));
        QCOMPARE(edit->font().pixelSize(), 12);
        QVERIFY(edit->font().bold());
        auto *label = w.panAvvio->findChild<QLabel *>(QString::fromLatin1(labelNames[i]));
        QVERIFY2(label, labelNames[i]);
        QCOMPARE(label->text(), QString::fromUtf8(labels[i]));
        QCOMPARE(label->pos(), at - QPoint(0, 21));
        QCOMPARE(w.highlight(i)->objectName(), QString::fromLatin1(highlights[i]));
        QCOMPARE(w.highlight(i)->geometry(), QRect(at - QPoint(4, 4), QSize(328, 30)));
        order << edit;
    }
    QCOMPARE(w.txtRarita, w.criterion(Rarita));
    QCOMPARE(w.txtNote, w.criterion(Note));
    order << w.btnAnnulla << w.btnCerca;
    // Tab runs through the criteria in window order, then Chiudi, then Cerca.
    QCOMPARE(tabOrder(order), order);

    QCOMPARE(w.btnAnnulla->geometry(), QRect(8, 488, 150, 30));
    QCOMPARE(w.btnAnnulla->text(), QStringLiteral("Chiudi"));
    QCOMPARE(w.btnCerca->geometry(), QRect(675, 488, 150, 30));
    QCOMPARE(w.btnCerca->text(), QStringLiteral("Cerca"));
    QCOMPARE(w.lblAttendere->pos(), QPoint(177, 494));
    QCOMPARE(w.lblAttendere->text(), QStringLiteral("Ricerca schede in corso. Attendere..."));
    for (QLabel *hidden : {w.lblAttendere, w.lblConta, w.lblMemory})
        QVERIFY(hidden->isHidden());
    QCOMPARE(w.lblConta->text(), QStringLiteral("0"));
    QCOMPARE(w.lblMemory->pos(), QPoint(537, 493));

    QCOMPARE(w.imgLogo->geometry(), QRect(8, 8, 817, 53));
    QCOMPARE(w.lblTrovate->pos(), QPoint(177, 494));
    QCOMPARE(w.lblTrovate->text(), QStringLiteral("Il presente elenco contiene 0 schede."));
    checkListGroup(*w.list);
    const ListGroup &l = *w.list;
    const QList<QWidget *> listOrder = {l.txtTrova, l.btnTrova, l.lstRecords, l.btnStampa, l.btnChiudi};
    QCOMPARE(tabOrder(listOrder), listOrder);
}

void TestSearch::criteria_highlightAndEnterCycle()
{
    Catalogue c;
    Search s(c);
    TfrmTrova &w = s.window;
    // Exactly the focused criterion is framed, Enter walks the criteria and comes round again.
    for (int step = 0; step <= TfrmTrova::CriteriaCount; ++step) {
        // Showing the window puts the focus on criterion 0; the last step wraps back to criterion
        // 0 through the modulo, so Enter on the last criterion returns to the first.
        const int focused = step % TfrmTrova::CriteriaCount;
        QVERIFY2(w.criterion(focused)->hasFocus(), qPrintable(QString::number(step)));
        for (int i = 0; i < TfrmTrova::CriteriaCount; ++i)
            QCOMPARE(w.highlight(i)->isVisible(), i == focused);
        QTest::keyClick(w.criterion(focused), Qt::Key_Return);
    }
    // Enter only moves: no search ran.
    QVERIFY(w.panAvvio->isVisible());
    // With a button focused, no criterion is framed.
    w.btnCerca->setFocus();
    for (int i = 0; i < TfrmTrova::CriteriaCount; ++i)
        QVERIFY(!w.highlight(i)->isVisible());
}

void TestSearch::search_listsMatchingCards_data()
{
    QTest::addColumn<Criteria>("criteria");
    QTest::addColumn<QStringList>("codes");
    // inUse is what lblConta must show after the search, the number of criteria that hold
    // something besides blanks.
    QTest::addColumn<int>("inUse");

    QTest::newRow("no criterion: every card")
        << Criteria{} << QStringList{"ES-1", "ES-2", "FR-1", "IT-1", "IT-2", "RI-1"} << 0;
    QTest::newRow("a substring ignoring A to Z case")
        << Criteria{{Nazione, "ital"}} << QStringList{"IT-1", "IT-2", "RI-1"} << 1;
    // A criterion matches anywhere within its field, so "20" finds 2002, 1920 and 2020.
    QTest::newRow("year 20: 2002, 1920 and 2020")
        << Criteria{{Anno, "20"}} << QStringList{"IT-1", "IT-2", "RI-1"} << 1;
    QTest::newRow("every criterion in use must match")
        << Criteria{{Nazione, "ITAL"}, {Anno, "2020"}} << QStringList{"RI-1"} << 2;
    // A blank-only criterion is not counted in use and filters out nothing.
    QTest::newRow("a blank-only criterion makes up for no failure")
        << Criteria{{Nazione, "italia"}, {Descrizione, " "}} << QStringList{"IT-1", "IT-2", "RI-1"} << 1;
    QTest::newRow("blank-only criteria alone: every card")
        << Criteria{{Descrizione, "   "}, {Note, "\t"}}
        << QStringList{"ES-1", "ES-2", "FR-1", "IT-1", "IT-2", "RI-1"} << 0;
    // The trailing blank is kept, and no country contains "italia " with a blank after it.
    QTest::newRow("a trailing blank is matched as typed") << Criteria{{Nazione, "italia "}} << QStringList{}
                                                          << 1;
    // Case is folded for A to Z only: "É" does not match "é", while the "CU" of "éCU" does match
    // "cu".
    QTest::newRow("a capital accent matches only itself")
        << Criteria{{Descrizione, "É"}} << QStringList{"ES-1"} << 1;
    QTest::newRow("a small accent matches only itself")
        << Criteria{{Descrizione, "éCU"}} << QStringList{"ES-2"} << 1;
    // A criterion longer than the field can never be a substring of it.
    QTest::newRow("longer than its field: nothing")
        << Criteria{{Codice, QString(31, u'I')}} << QStringList{} << 1;
}

void TestSearch::search_listsMatchingCards()
{
    QFETCH(Criteria, criteria);
    QFETCH(QStringList, codes);
    QFETCH(int, inUse);
    Catalogue c;
    c.write(sixCoins());
    Search s(c);
    s.run(criteria);
    QVERIFY2(c.dialogs.done(), qPrintable(c.report()));
    QVERIFY(s.window.panContainer->isVisible() && !s.window.panAvvio->isVisible());
    QCOMPARE(s.codes(), codes);
    QCOMPARE(s.window.lblConta->text(), QString::number(inUse));
    // Each line is its card's summary line.
    const QList<TSchedaMoneta> all = sixCoins();
    for (const QString &line : s.lines()) {
        // Each listed line must be exactly RigaRiepilogo of the card with that code.
        const auto card = std::find_if(all.begin(), all.end(),
                                       [&](const TSchedaMoneta &k) { return k.Codice == line.mid(5, 18).trimmed(); });
        QVERIFY(card != all.end());
        QCOMPARE(line, RigaRiepilogo(*card));
    }
}

void TestSearch::search_countMessage_data()
{
    QTest::addColumn<int>("cards");
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<bool>("missing");
    // With no card file, the search creates an empty one and lists nothing.
    QTest::newRow("missing card file: created, 0") << 0 << QByteArray() << true;
    // The message keeps the plural "schede" even for a single card.
    QTest::newRow("one card: still schede") << 1 << QByteArray() << false;
    // The 1000 stray bytes after two cards are not read as a third card.
    QTest::newRow("a record cut short at the end is no card") << 2 << QByteArray(1000, 'x') << false;
}

void TestSearch::search_countMessage()
{
    QFETCH(int, cards);
    QFETCH(QByteArray, tail);
    QFETCH(bool, missing);
    Catalogue c;
    if (!missing)
        c.write(sixCoins().mid(0, cards), tail);
    Search s(c);
    s.run();
    QVERIFY2(c.dialogs.done(), qPrintable(c.report()));
    QVERIFY(QFileInfo(c.cardFile()).isFile());
    // After a search lblTrovate reads "riepilogo", where the design text reads "elenco".
    QCOMPARE(s.window.lblTrovate->text(),
             QStringLiteral("Il presente riepilogo contiene %1 schede.").arg(cards));
    QCOMPARE(s.lines().size(), cards);
    // After the search, focus is on the empty find key, with no line selected.
    QVERIFY(s.list().txtTrova->hasFocus());
    QVERIFY(s.list().txtTrova->text().isEmpty());
    QCOMPARE(s.list().selectedRow(), -1);
}

void TestSearch::search_accessErrorKeepsTheCriteria()
{
    Catalogue c;
    // A folder at the card file's path makes the file impossible to open or create.
    c.blockCardFile();
    Search s(c);
    c.dialogs.expectMessage(ErroreAccessoArchivio());
    s.run({{Nazione, QStringLiteral("ital")}});
    QVERIFY2(c.dialogs.done(), qPrintable(c.report()));
    QCOMPARE(c.dialogs.calls().first().kind, DialogCall::Message);
    // After the error the window stays on the criteria panel, keeps the typed criterion and hides
    // the waiting notice.
    QVERIFY(s.window.panAvvio->isVisible() && !s.window.panContainer->isVisible());
    QCOMPARE(s.window.txtNazione->text(), QStringLiteral("ital"));
    QVERIFY(s.window.lblAttendere->isHidden());

    // Once the file can be read, "Cerca" again searches afresh.
    QDir(c.cardFile()).removeRecursively();
    c.write(sixCoins());
    QTest::mouseClick(s.window.btnCerca, Qt::LeftButton);
    QVERIFY2(c.dialogs.done(), qPrintable(c.report()));
    QCOMPARE(s.codes(), (QStringList{"IT-1", "IT-2", "RI-1"}));
}

void TestSearch::search_waitingNotice_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("searched");
    QTest::addColumn<bool>("noticed");
    // Only a left click shows the notice; Space or Enter runs the search with no notice, and a
    // right click or a press released off the button runs no search.
    QTest::newRow("a click") << "click" << true << true;
    QTest::newRow("Space on the focused button") << "space" << true << false;
    QTest::newRow("Enter on the focused button") << "enter" << true << false;
    QTest::newRow("a right click") << "right" << false << false;
    QTest::newRow("a press dragged off the button") << "drag" << false << false;
}

void TestSearch::search_waitingNotice()
{
    QFETCH(QString, start);
    QFETCH(bool, searched);
    QFETCH(bool, noticed);
    Catalogue c;
    c.write(sixCoins());
    Search s(c);
    NoticeWatch watch(s.window.lblAttendere, s.window);
    QPushButton *cerca = s.window.btnCerca;
    if (start == QLatin1String("click")) {
        QTest::mouseClick(cerca, Qt::LeftButton);
    } else if (start == QLatin1String("space")) {
        cerca->setFocus();
        QTest::keyClick(cerca, Qt::Key_Space);
    } else if (start == QLatin1String("enter")) {
        cerca->setFocus();
        QTest::keyClick(cerca, Qt::Key_Return);
    } else if (start == QLatin1String("right")) {
        QTest::mouseClick(cerca, Qt::RightButton);
    } else {
        QTest::mousePress(cerca, Qt::LeftButton);
        QTest::mouseMove(cerca, QPoint(-20, -20));
        QTest::mouseRelease(cerca, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
    }
    QCOMPARE(s.window.panContainer->isVisible(), searched);
    QCOMPARE(watch.shown > 0, noticed);
    // Painted before the scan, so it is seen while the cards are read.
    QCOMPARE(watch.paintedBeforeTheScan > 0, noticed);
    QVERIFY(s.window.lblAttendere->isHidden());
}

void TestSearch::reload_loadsTheClickedCard_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("card");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QColor>("photo");
    // Cards 1 and 3 show the same line; the list keeps them in card order.
    QTest::newRow("the first of two equal lines") << 0 << 1 << "prima" << QColor(Qt::red);
    // Row 0 is card 1 and row 1 is card 3, the twin; IT-2, card 2, sorts after both.
    QTest::newRow("the last of two equal lines") << 1 << 3 << "gemella" << QColor(Qt::blue);
    QTest::newRow("a line of its own") << 2 << 2 << "" << QColor(Qt::green);
}

void TestSearch::reload_loadsTheClickedCard()
{
    QFETCH(int, row);
    QFETCH(int, card);
    QFETCH(QString, note);
    QFETCH(QColor, photo);
    Catalogue c;
    TSchedaMoneta first = coin(QStringLiteral("IT-1"), QStringLiteral("Dante"));
    first.Note = QStringLiteral("prima");
    first.File01 = QStringLiteral("allegato.pdf");
    // The twin differs from the first card only in Note, File01 and the want-list flag, none of
    // which appears in the summary line, so the two lines are equal.
    TSchedaMoneta twin = first;
    twin.Note = QStringLiteral("gemella");
    twin.File01.clear();
    twin.Mancolista = wantListYes();
    c.write({first, coin(QStringLiteral("IT-2"), QStringLiteral("Mole")), twin});
    c.writePhoto(1, solidImage(Qt::red));
    c.writePhoto(2, solidImage(Qt::green));
    c.writePhoto(3, solidImage(Qt::blue));
    // An unsaved edit in the editor is replaced by the reloaded card.
    c.editor.txtDescrizione->setText(QStringLiteral("unsaved edit"));

    Search s(c);
    s.run();
    QCOMPARE(s.lines().at(0), s.lines().at(1));
    doubleClickRow(s.list().lstRecords, row);
    QVERIFY2(c.dialogs.done(), qPrintable(c.report()));

    // After a reload the window is hidden and its list emptied.
    QVERIFY(!s.window.isVisible());
    QCOMPARE(s.lines().size(), 0);
    QCOMPARE(c.editor.lblPosizione->text(), QString::number(card));
    QCOMPARE(c.editor.txtDescrizione->text(), card == 2 ? QStringLiteral("Mole") : QStringLiteral("Dante"));
    QCOMPARE(c.editor.txtNote->text(), note);
    QCOMPARE(c.editor.lblFile01->text(), card == 1 ? QStringLiteral("allegato.pdf") : QString());
    QCOMPARE(c.editor.chkMancolista->isChecked(), card == 3);
    // Photos are named by card position, so the editor's photo shows which card was actually
    // loaded.
    QCOMPARE(middle(c.editor.photo()), photo);
}

void TestSearch::reload_cardChangedMeanwhile()
{
    Catalogue c;
    c.write({coin(QStringLiteral("IT-1"), QStringLiteral("Dante")),
             coin(QStringLiteral("IT-2"), QStringLiteral("Mole"))});
    Search s(c);
    s.run();
    QCOMPARE(s.codes(), (QStringList{"IT-1", "IT-2"}));

    // Card 1 is now another coin; card 3 gives the line that card 1 gave.
    TSchedaMoneta moved = coin(QStringLiteral("IT-1"), QStringLiteral("Dante"));
    moved.Note = QStringLiteral("spostata");
    // The file changes after the list was built: double-clicking the IT-1 line loads card 3, whose
    // content gives that line, not card 1, where the line came from.
    c.write({coin(QStringLiteral("FR-1"), QStringLiteral("Semeuse")),
             coin(QStringLiteral("IT-2"), QStringLiteral("Mole")), moved});
    doubleClickRow(s.list().lstRecords, 0);
    QCOMPARE(c.editor.lblPosizione->text(), QStringLiteral("3"));
    QCOMPARE(c.editor.txtNote->text(), QStringLiteral("spostata"));
    QVERIFY(!s.window.isVisible());
}

void TestSearch::reload_intoAnEditorNotYetShown()
{
    // An editor that was never shown has built no controls yet: a card
    // written into it through its catalogue's wiring is in its controls, and
    // it shows that card when it is drawn.
    Catalogue c(false);
    c.write({coin(QStringLiteral("IT-1"), QStringLiteral("Dante")),
             coin(QStringLiteral("IT-2"), QStringLiteral("Mole"))});
    c.writePhoto(2, solidImage(Qt::green));
    Search s(c);
    s.run();
    doubleClickRow(s.list().lstRecords, 1);
    QVERIFY2(c.dialogs.done(), qPrintable(c.report()));
    QVERIFY(!s.window.isVisible());
    QVERIFY(!c.editor.isVisible());

    // The editor's published controls (the search window, its child, has fields of the same names).
    QLineEdit *description = c.editor.txtDescrizione;
    QLabel *number = c.editor.lblPosizione;
    QVERIFY(description && number && c.editor.imgFoto);
    QCOMPARE(description->text(), QStringLiteral("Mole"));
    QCOMPARE(c.editor.txtCodice->text(), QStringLiteral("IT-2"));
    QCOMPARE(number->text(), QStringLiteral("2"));
    // grab renders the photo control although the editor is not on screen.
    QCOMPARE(middle(c.editor.imgFoto->grab().toImage()), QColor(Qt::green));
    // The description's length limit is already set before the editor is first shown.
    QCOMPARE(description->maxLength(), 120);

    // Showing it then offers a new card, as every showing does.
    c.editor.show();
    QCOMPARE(description->text(), QString());
    QCOMPARE(number->text(), QString());
}

void TestSearch::reload_tokenCheck_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<bool>("loads");
    QTest::newRow("its own token") << "cent_01" << true;
    // Blanks around the token are ignored, but case and any other text are not.
    QTest::newRow("blanks round it") << "  cent_01 " << true;
    QTest::newRow("another catalogue's") << "cent_02" << false;
    QTest::newRow("another case") << "Cent_01" << false;
    QTest::newRow("the design text") << "lblMemory" << false;
}

void TestSearch::reload_tokenCheck()
{
    QFETCH(QString, token);
    QFETCH(bool, loads);
    Catalogue c;
    c.write({coin(QStringLiteral("IT-1"), QStringLiteral("Dante"))});
    Search s(c, token);
    s.run();
    doubleClickRow(s.list().lstRecords, 0);
    QVERIFY2(c.dialogs.done(), qPrintable(c.report()));
    // Whether or not the card loads, the window closes.
    QVERIFY(!s.window.isVisible());
    QCOMPARE(c.editor.txtDescrizione->text(), loads ? QStringLiteral("Dante") : QString());
    QCOMPARE(c.editor.lblPosizione->text(), loads ? QStringLiteral("1") : QString());
}

void TestSearch::reload_doubleClickOutsideTheLines_data()
{
    QTest::addColumn<int>("selected"); // the line selected first, -1 for none
    QTest::newRow("no line selected: closes, loads nothing") << -1;
    QTest::newRow("the selected line is loaded") << 0;
}

void TestSearch::reload_doubleClickOutsideTheLines()
{
    QFETCH(int, selected);
    Catalogue c;
    c.write({coin(QStringLiteral("IT-1"), QStringLiteral("Dante"))});
    Search s(c);
    s.run();
    QCOMPARE(s.list().selectedRow(), -1);
    QListView *view = s.list().lstRecords;
    if (selected >= 0)
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          view->visualRect(view->model()->index(selected, 0)).center());
    // 5 pixels above the viewport's foot, below the single line, where no item lies.
    const QPoint empty(20, view->viewport()->height() - 5);
    QVERIFY(!view->indexAt(empty).isValid());
    // The click on empty space leaves any earlier selection in place, so the double-click that
    // follows loads the selected line.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, empty);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, empty);
    QVERIFY2(c.dialogs.done(), qPrintable(c.report()));
    QVERIFY(!s.window.isVisible());
    QCOMPARE(c.editor.lblPosizione->text(), selected >= 0 ? QStringLiteral("1") : QString());
    QCOMPARE(c.editor.txtDescrizione->text(), selected >= 0 ? QStringLiteral("Dante") : QString());
}

void TestSearch::reload_accessErrorKeepsTheWindow()
{
    Catalogue c;
    c.write({coin(QStringLiteral("IT-1"), QStringLiteral("Dante"))});
    Search s(c);
    s.run();
    // Blocked only after the list was built, so the failure comes at reload time.
    c.blockCardFile();
    c.dialogs.expectMessage(ErroreAccessoArchivio());
    doubleClickRow(s.list().lstRecords, 0);
    QVERIFY2(c.dialogs.done(), qPrintable(c.report()));
    QCOMPARE(c.dialogs.calls().first().kind, DialogCall::Message);
    // The window stays open with its list, and the editor gets neither a card nor a position.
    QVERIFY(s.window.isVisible());
    QCOMPARE(s.lines().size(), 1);
    QVERIFY(c.editor.txtDescrizione->text().isEmpty());
    QVERIFY(c.editor.lblPosizione->text().isEmpty());
}

void TestSearch::find_throughTheWindow()
{
    Catalogue c;
    c.write(sixCoins());
    Search s(c);
    s.run();
    // "cod." is in every line: the first find selects the first line, each repeat the next, round again.
    for (int expected : {0, 1, 2, 3, 4, 5, 0}) {
        s.find(QStringLiteral("cod."));
        QCOMPARE(s.list().selectedRow(), expected);
    }
    // A new key starts from the first line.
    s.find(QStringLiteral("ITAL"));
    QCOMPARE(s.list().selectedRow(), 3);
    s.find(QStringLiteral("ITAL"));
    QCOMPARE(s.list().selectedRow(), 4);
    // A click on another line, then the same key: on from the clicked line.
    s.list().selectRow(0);
    s.find(QStringLiteral("ITAL"));
    QCOMPARE(s.list().selectedRow(), 3);
    // Not found: the selection stays, the key is kept.
    s.find(QStringLiteral("nowhere"));
    QCOMPARE(s.list().selectedRow(), 3);
    // UltimaChiave holds the last key per window kind and catalogue, and it keeps even a key that
    // found nothing.
    QCOMPARE(UltimaChiave(ListWindow::Trova, TCategoria::Cent_01), QStringLiteral("nowhere"));
    QVERIFY2(c.dialogs.done(), qPrintable(c.report()));

    // The found line is scrolled into view in a long list.
    QList<TSchedaMoneta> many;
    for (int i = 0; i < 300; ++i)
        many << coin(QStringLiteral("N%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Moneta"));
    c.write(many);
    Search longer(c);
    longer.run();
    longer.find(QStringLiteral("n250"));
    QCOMPARE(longer.list().selectedRow(), 250);
    QListView *view = longer.list().lstRecords;
    const QRect found = view->visualRect(view->model()->index(250, 0));
    // The found row lies wholly within the viewport.
    QVERIFY(found.top() >= 0 && found.bottom() < view->viewport()->height());
    // Lines are 1600 wide: the whole line can be scrolled into view.
    QCOMPARE(view->visualRect(view->model()->index(0, 0)).width(), 1600);
    QVERIFY(view->horizontalScrollBar()->maximum() > 0);
}

void TestSearch::find_enterMovesToTrova()
{
    Catalogue c;
    c.write(sixCoins());
    Search s(c);
    s.run();
    ListGroup &l = s.list();
    typeText(l.txtTrova, QStringLiteral("semeuse"));
    // Enter in the key field only moves focus to Trova: nothing is selected and no key is stored.
    QTest::keyClick(l.txtTrova, Qt::Key_Return);
    QVERIFY(l.btnTrova->hasFocus());
    QCOMPARE(l.selectedRow(), -1);
    QVERIFY(UltimaChiave(ListWindow::Trova, TCategoria::Cent_01).isEmpty());
    QVERIFY(s.window.isVisible());
    // On the focused button Enter finds.
    QTest::keyClick(l.btnTrova, Qt::Key_Return);
    // "semeuse" is on FR-1's line, row 2.
    QCOMPARE(l.selectedRow(), 2);
}

void TestSearch::find_emptyList()
{
    Catalogue c;
    c.write(sixCoins());
    Search s(c);
    s.run({{Nazione, QStringLiteral("nowhere")}});
    // UltimaChiave returns a reference, so the test can set a key beforehand and check that the
    // empty list leaves it untouched.
    UltimaChiave(ListWindow::Trova, TCategoria::Cent_01) = QStringLiteral("before");
    c.dialogs.expectMessage(kEmptyList);
    s.find(QStringLiteral("dante"));
    QVERIFY2(c.dialogs.done(), qPrintable(c.report()));
    QCOMPARE(c.dialogs.calls().first().kind, DialogCall::Message);
    QCOMPARE(UltimaChiave(ListWindow::Trova, TCategoria::Cent_01), QStringLiteral("before"));
}

void TestSearch::find_keyPerWindowKindAndOpening()
{
    Catalogue c;
    QList<TSchedaMoneta> cards = sixCoins();
    for (TSchedaMoneta &card : cards)
        card.Mancolista = wantListYes();
    c.write(cards);
    Search s(c);
    s.run();
    s.find(QStringLiteral("cod."));
    s.find(QStringLiteral("cod."));
    QCOMPARE(s.list().selectedRow(), 1);

    // The want list of the same catalogue keeps a key of its own.
    TfrmMancolista wanted(&c.editor, c.editor);
    wanted.show();
    wanted.list->txtTrova->setText(QStringLiteral("cod."));
    QTest::mouseClick(wanted.list->btnTrova, Qt::LeftButton);
    // The want list starts from row 0, although the search window's key "cod." already stood at
    // row 1.
    QCOMPARE(wanted.list->selectedRow(), 0);
    wanted.close();

    s.find(QStringLiteral("cod."));
    // Opening the want list did not disturb the search window's key: it carries on from row 1 to
    // row 2.
    QCOMPARE(s.list().selectedRow(), 2);
    s.window.close();

    // The key outlives the window, and the next showing empties it: a new
    // search window starts from the first line.
    QCOMPARE(UltimaChiave(ListWindow::Trova, TCategoria::Cent_01), QStringLiteral("cod."));
    Search again(c);
    // Opening a new search window clears the stored key.
    QVERIFY(UltimaChiave(ListWindow::Trova, TCategoria::Cent_01).isEmpty());
    again.run();
    again.find(QStringLiteral("cod."));
    QCOMPARE(again.list().selectedRow(), 0);
    QVERIFY2(c.dialogs.done(), qPrintable(c.report()));
}

void TestSearch::print_theListAsShown()
{
    Catalogue c;
    c.write(sixCoins());
    Search s(c);
    s.run({{Nazione, QStringLiteral("ital")}});
    const QString pdf = c.folder.file(QStringLiteral("lista.pdf"));
    // The print dialog is answered with a PDF path in the test's own folder.
    c.dialogs.expectPrintDialog(pdf);
    QTest::mouseClick(s.list().btnStampa, Qt::LeftButton);
    QVERIFY2(c.dialogs.done(), qPrintable(c.report()));
    QVERIFY(s.window.isVisible());
    QVERIFY(QFileInfo(pdf).size() > 0);
    // The skip comes after the size check, so the PDF is always checked to exist even without
    // pdftotext.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    const QString text = pdfText(pdf);
    QVERIFY(text.contains(QStringLiteral("Catalogo monete da 1 centesimo")));
    const qsizetype first = text.indexOf(QStringLiteral("Dante Alighieri"));
    const qsizetype second = text.indexOf(QStringLiteral("Mole Antonelliana"));
    const qsizetype third = text.indexOf(QStringLiteral("Castel del Monte"));
    // The PDF holds the filtered list in the order shown, and FR-1's line, which does not match,
    // is absent.
    QVERIFY(first >= 0 && first < second && second < third);
    QVERIFY(!text.contains(QStringLiteral("Semeuse")));
}

void TestSearch::model_sortedInOneStep()
{
    SummaryListModel model;
    // The tester checks the model's consistency on every change and reports failures through
    // QtTest.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
    SummaryLines few;
    // Lines are added with their card numbers; sorting ignores case and puts a prefix first,
    // giving "cod. a1", "Cod. A10", "Cod. b".
    for (const char *line : {"Cod. A10", "Cod. b", "cod. a1"})
        few.add(QString::fromLatin1(line), 1);
    model.fill(std::move(few));
    QCOMPARE(resets.size(), 1);
    QCOMPARE(model.lines(), (QStringList{"cod. a1", "Cod. A10", "Cod. b"}));
    QCOMPARE(model.data(model.index(2, 0)).toString(), QStringLiteral("Cod. b"));

    // A long list: one reset, no row inserted one by one, sorted throughout.
    SummaryLines many;
    for (int i = 0; i < 100000; ++i)
        many.add(QStringLiteral("Cod. %1").arg((i * 7919) % 100000), i + 1);
    model.fill(std::move(many));
    QCOMPARE(model.rowCount(), 100000);
    QCOMPARE(resets.size(), 2);
    // Each fill is a single reset, with no rows inserted one at a time.
    QCOMPARE(inserts.size(), 0);
    const QStringList lines = model.lines();
    QVERIFY(std::is_sorted(lines.begin(), lines.end(),
                           [](const QString &a, const QString &b) { return test::summaryLineBefore(a, b); }));
    model.clear();
    QCOMPARE(model.rowCount(), 0);
    // clear counts as a third reset.
    QCOMPARE(resets.size(), 3);
}

QTEST_MAIN(TestSearch)
#include "tst_search.moc"
