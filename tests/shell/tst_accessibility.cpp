// The program as assistive tools and the keyboard alone see it: every
// picture command a named push button with a press action, every field
// named, every window a window, and the whole round of a card's work done
// with keystrokes only.
#include "archive/frmallegacartella.h"
#include "archive/frmarchivio.h"
#include "archive/frmwebcam.h"
#include "archive/frmzoom.h"
#include "browse/frmmancolista.h"
#include "browse/listgroup.h"
#include "browse/frmslideshow.h"
#include "browse/frmtrova.h"
#include "cards/archiviocategoria.h"
#include "help/frmguida.h"
#include "help/frminfo.h"
#include "help/frmsplash.h"
#include "output/frmanteprima.h"
#include "output/frmexp.h"
#include "output/frmstampa.h"
#include "platform/buildsettings.h"
#include "desktop/forms/picturebox.h"
#include "passwords/crypt.h"
#include "shell/frmavvio.h"
#include "shell/frmcambiapassword.h"
#include "shell/frmpassword.h"
#include "shell/startup.h"
#include "testsupport/builders.h"
#include "testsupport/scripteddialogs.h"
#include "testsupport/testfolder.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

using namespace calvetra;

namespace {

// The message the keyboard round expects the save to show; it is queued on the scripted dialogs
// before the key that runs cmdSalva, so the dialog is answered instead of waiting for a user.
const QString kSaved = QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");

// Members are built in declaration order and destroyed in reverse, so the window set is built
// after the folder and the scripted dialogs and is gone before either of them.
struct Program {
    test::TestFolder folder;
    test::ScriptedDialogs dialogs;
    // Counts calls of the callback handed to the window set; pressAction_runsTheCommand expects
    // exactly one after the main menu's exit command.
    int exits = 0;
    // The lambda captures this, so a copy of a Program would still count into the original object.
    WindowSet windows{[this] { ++exits; }};

    // Euro_02 by default, the category that the cards below are added to and that every window
    // built here is opened over.
    TfrmArchivio *editor(TCategoria c = TCategoria::Euro_02) const { return windows.frmArchivio(c); }

    // Appends the cards in list order, so the second card is position 2, which cmdUltimo is
    // expected to show.
    void addCards(TCategoria category, const QList<TSchedaMoneta> &cards) const
    {
        auto file = ApriArchivio(descriptor(category));
        for (const TSchedaMoneta &card : cards)
            file->append(card);
    }
};

// A window of each kind, built as its opener builds it (not shown).
QWidget *buildWindow(const QString &kind, Program &p, std::vector<std::unique_ptr<QWidget>> &owned)
{
    // Every kind fetches the 2-euro card editor first, because most windows below take it as their
    // first constructor argument.
    TfrmArchivio *editor = p.editor();
    // Windows built here are handed to the caller's vector and deleted with it; login, change
    // password, main menu and card editor come from the window set and are returned without being
    // added.
    const auto own = [&owned](QWidget *w) {
        owned.emplace_back(w);
        return w;
    };
    if (kind == u"login")
        return p.windows.frmPassword();
    if (kind == u"change password")
        return p.windows.frmCambiaPassword();
    if (kind == u"main menu")
        return p.windows.frmAvvio();
    if (kind == u"card editor")
        return editor;
    if (kind == u"zoom")
        return own(new TfrmZoom(editor));
    if (kind == u"attachments")
        return own(new TfrmAllegaCartella(editor, p.windows.wiring()));
    if (kind == u"webcam")
        return own(new TfrmWebCam(editor, p.windows.wiring()));
    // Both kinds are the same search window; the results kind hides panAvvio and shows
    // panContainer, switching panels without running a search.
    if (kind == u"search criteria" || kind == u"search results") {
        auto *search = new TfrmTrova(editor, p.windows.wiring(), TCategoria::Euro_02);
        if (kind == u"search results") {
            search->panAvvio->hide();
            search->panContainer->show();
        }
        return own(search);
    }
    // The want list, print and preview windows take the editor twice, once as a pointer and once
    // as a reference.
    if (kind == u"want list")
        return own(new TfrmMancolista(editor, *editor));
    if (kind == u"slide show")
        return own(new TfrmSlideshow(editor, TCategoria::Euro_02));
    if (kind == u"print")
        return own(new TfrmStampa(editor, *editor));
    if (kind == u"preview")
        return own(new TfrmAnteprima(editor, *editor));
    if (kind == u"export")
        return own(new TfrmExp(editor, TCategoria::Euro_02));
    if (kind == u"help")
        return own(new TfrmGuida(editor));
    if (kind == u"information")
        return own(new TfrmInfo(editor));
    if (kind == u"splash")
        return own(new TfrmSplash(editor));
    // An unknown kind gives null; the focus-mark test passes only the text before the first comma,
    // so its "main menu, back" row builds the main menu.
    return nullptr;
}

// The widget kinds whose spoken name is checked; any other widget that is not a clickable picture
// is neither counted nor checked.
bool isField(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w)
        || qobject_cast<const QCheckBox *>(w) || qobject_cast<const QAbstractItemView *>(w)
        || qobject_cast<const QPlainTextEdit *>(w);
}

// A field's name as a screen reader hears it: its own name, or (a combo
// box's, whose name is its value) the label tied to it.
QString spokenName(QAccessibleInterface *iface)
{
    const QString name = iface->text(QAccessible::Name);
    // A combo box's accessible name is its current value, so it is never taken as the field's
    // name; an empty name also falls through to the label.
    if (!name.isEmpty() && !qobject_cast<QComboBox *>(iface->object()))
        return name;
    const auto labels = iface->relations(QAccessible::Label);
    // Only the first label relation counts; with none the result is empty, which the caller
    // reports as "has no name".
    return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
}

// Every interface under the window, items of lists and combos left out.
void collect(QAccessibleInterface *iface, QList<QAccessibleInterface *> &found)
{
    // Pre-order walk: each child is appended before its own children are visited.
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface *child = iface->child(i);
        if (!child)
            continue;
        found << child;
        QObject *o = child->object();
        // List views and combos are added themselves, but their lines and items are not walked;
        // interfaces without a QObject are added and not walked either.
        if (o && !qobject_cast<QAbstractItemView *>(o) && !qobject_cast<QComboBox *>(o))
            collect(child, found);
    }
}

// The hint a mouse move over the command writes into the window's status line.
QString hintOf(QWidget *window, Picture *command)
{
    // The status label is looked up by the name panInfo anywhere under the window; with no such
    // label, or a command without mouse tracking, the hint is empty and the caller needs a caption
    // from the data instead.
    auto *status = window->findChild<QLabel *>(QStringLiteral("panInfo"));
    if (!status || !command->hasMouseTracking())
        return QString();
    // Cleared first, so text left by an earlier command cannot pass for this command's hint.
    status->clear();
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), command->mapToGlobal(QPointF(1, 1)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers the move synchronously, so the label already holds the hint when it is
    // read on the next line.
    QApplication::sendEvent(command, &move);
    return status->text();
}

QWidget *focused()
{
    return QApplication::focusWidget();
}

void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // QVERIFY2 returns only from this function, so callers that go on after a failure must check
    // QTest::currentTestFailed, as tabTo does.
    QVERIFY2(focused(), "no widget has the keyboard focus");
    QTest::keyClick(focused(), k, modifiers);
}

// Presses Tab until the named control has the focus.
void tabTo(const QString &name)
{
    // At most 80 Tabs; a chain that cycles without ever reaching the name ends the loop, and the
    // check below reports it.
    for (int i = 0; i < 80 && !(focused() && focused()->objectName() == name); ++i) {
        key(Qt::Key_Tab);
        // Stops pressing keys once key has recorded a failure, so the message is about the missing
        // focus and not about the control.
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY2(focused() && focused()->objectName() == name, qPrintable(QStringLiteral("Tab never reaches ") + name));
}

void typeKeys(const QString &text)
{
    QVERIFY(focused());
    QTest::keyClicks(focused(), text);
}

// What a window manager does for a window newly shown, or shown again once
// the modal window above it has closed: it gets the keyboard.
void activate(QWidget *window)
{
    window->activateWindow();
    // qWaitFor processes events while it polls, and fails the test if the window is not active
    // before its timeout.
    QVERIFY(QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }));
}

// Keystrokes for the modal window the next command opens; it is closed in
// any case afterwards, so that a failing script cannot hang the test.
template <class F>
void inModal(F keystrokes)
{
    // The zero-delay timer fires inside the event loop the modal window runs, so inModal has to be
    // called before the keystroke that opens that window; the keystrokes run while that keystroke
    // has not yet returned, which keeps the locals they capture by reference alive.
    QTimer::singleShot(0, [keystrokes] {
        QWidget *modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        activate(modal);
        keystrokes(modal);
        // Closing the modal ends its loop, so the keystroke that opened it returns even when the
        // script left the window open.
        if (modal->isVisible())
            modal->close();
    });
}

// The window as it is drawn with no control focused.
QImage lookWithoutFocus(QWidget *window)
{
    // The focus is taken away only for the grab and then given back, so the caller's focus is the
    // same afterwards.
    QWidget *focus = window->focusWidget();
    if (focus)
        focus->clearFocus();
    // This grab is the reference picture the window is compared with while a control holds the
    // focus and no mark should show.
    const QImage look = window->grab().toImage();
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
    return look;
}

}

// QtTest runs each private slot as a test; a slot named with _data fills the rows its namesake
// runs once per row, and init runs before each of them.
class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void init();

    void window_commandsAndFieldsAreNamed_data();
    void window_commandsAndFieldsAreNamed();
    void tabChain_commandsFollowTheFormsOwnOrder_data();
    void tabChain_commandsFollowTheFormsOwnOrder();
    void pressAction_runsTheCommand();
    void pictureCommand_spaceAndEnterRunItAndOnlyTheKeyboardFocusShowsTheMark();
    void focusMark_onlyOnceAKeyMovedTheFocus_data();
    void focusMark_onlyOnceAKeyMovedTheFocus();
    void lists_theCurrentLineLoadsItsCard_data();
    void lists_theCurrentLineLoadsItsCard();
    void lists_enterOnAnEmptyListDoesNothing();
    void lists_linesAreListItemsWithAPressAction();
    void keyboard_aWholeRoundWithoutTheMouse();
};

void TestAccessibility::init()
{
    // Without this, hiding the last visible window during a test (the card editor, the export
    // window) could end the application's event loop.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestAccessibility::window_commandsAndFieldsAreNamed_data()
{
    QTest::addColumn<QString>("kind");
    // The names of the commands that have no hint: "objectName=name".
    QTest::addColumn<QStringList>("names");
    // Each catalogue has an image and an app command that share one caption, giving 20 entries;
    // the five further commands bring the menu's list to 25.
    const auto menu = [] {
        const char *catalogues[][3] = {
            {"imgEuro_02", "appEuro_02", "2 EURO"},  {"imgEuro_01", "appEuro_01", "1 EURO"},
            {"imgCent_50", "appCent_50", "50 CENT"}, {"imgCent_20", "appCent_20", "20 CENT"},
            {"imgCent_10", "appCent_10", "10 CENT"}, {"imgCent_05", "appCent_05", "5 CENT"},
            {"imgCent_02", "appCent_02", "2 CENT"},  {"imgCent_01", "appCent_01", "1 CENT"},
            {"imgAltri", "appAltri", "ALTRI VALORI"}, {"imgRarita", "appRarita", "MONETE RARE"},
        };
        QStringList names;
        for (const auto &c : catalogues) {
            // For example {"imgEuro_02", "appEuro_02", "2 EURO"} gives "imgEuro_02=2 EURO" and
            // "appEuro_02=2 EURO".
            names << QString::fromLatin1(c[0]) + u'=' + QString::fromLatin1(c[2]);
            names << QString::fromLatin1(c[1]) + u'=' + QString::fromLatin1(c[2]);
        }
        return names + QStringList{
                   QStringLiteral("imgInfo=Informazioni su Calvetra"),
                   QStringLiteral("imgGuida=Guida all'utilizzo del software"),
                   QStringLiteral("imgSito=Visita il sito: ") + QString::fromLatin1(settings::webAddress),
                   QStringLiteral("imgCopyright=Calvetra - un programma di Calvetra Software"),
                   QStringLiteral("imgEsci=Esci"),
               };
    };
    QTest::newRow("login") << "login" << QStringList();
    QTest::newRow("change password") << "change password" << QStringList();
    QTest::newRow("main menu") << "main menu" << menu();
    QTest::newRow("card editor") << "card editor" << QStringList();
    // Named for what pressing them does, not by the caption or the field beside them.
    QTest::newRow("zoom") << "zoom" << QStringList{"imgFoto=Chiudi la foto ingrandita"};
    // The captions contain a non-ASCII character, so the source text is read as UTF-8.
    QTest::newRow("attachments") << "attachments"
                                 << QStringList{QString::fromUtf8("imgCancella01=Cancella il nome del 1° file allegato"),
                                                QString::fromUtf8("imgCancella02=Cancella il nome del 2° file allegato"),
                                                QString::fromUtf8("imgCancella03=Cancella il nome del 3° file allegato")};
    QTest::newRow("webcam") << "webcam" << QStringList();
    QTest::newRow("search criteria") << "search criteria" << QStringList();
    QTest::newRow("search results") << "search results" << QStringList();
    QTest::newRow("want list") << "want list" << QStringList();
    QTest::newRow("slide show") << "slide show" << QStringList{"imgFoto=Chiudi lo slide show"};
    QTest::newRow("print") << "print" << QStringList();
    QTest::newRow("preview") << "preview" << QStringList();
    QTest::newRow("export") << "export" << QStringList();
    QTest::newRow("help") << "help" << QStringList{"imgPDF=Visualizza guida in formato PDF"};
    QTest::newRow("information") << "information"
                                 << QStringList{QStringLiteral("imgEmail=") + QString::fromLatin1(settings::contactMail)};
    QTest::newRow("splash") << "splash"
                            << QStringList{QStringLiteral("imgWeb=") + QString::fromLatin1(settings::webAddress)};
}

void TestAccessibility::window_commandsAndFieldsAreNamed()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, names);
    Program p;
    std::vector<std::unique_ptr<QWidget>> owned;
    QWidget *window = buildWindow(kind, p, owned);
    QVERIFY(window);
    QMap<QString, QString> expected;
    // section(u'=', 1) keeps everything after the first '=', so a caption holding '=' stays whole;
    // "imgSito=Visita il sito: ..." gives the key imgSito.
    for (const QString &entry : names)
        expected.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));

    QAccessibleInterface *top = QAccessible::queryAccessibleInterface(window);
    QVERIFY(top);
    // The window itself has to be announced as a window, with its title as its name.
    QCOMPARE(top->role(), QAccessible::Window);
    QCOMPARE(top->text(QAccessible::Name), window->windowTitle());

    QList<QAccessibleInterface *> all;
    collect(top, all);
    int commands = 0, fields = 0;
    // Holds every widget met, hidden ones too, for the completeness check after the loop.
    QSet<QObject *> seen;
    for (QAccessibleInterface *iface : std::as_const(all)) {
        auto *w = qobject_cast<QWidget *>(iface->object());
        if (!w)
            continue;
        seen << w;
        // Controls hidden in this window, such as the search window's other panel, are neither
        // counted nor checked.
        if (!w->isVisibleTo(window))
            continue;
        const QByteArray what = (kind + u' ' + w->objectName()).toUtf8();
        // Only clickable pictures count as commands; a picture that is not clickable is not a
        // field either, so it is ignored.
        if (auto *command = qobject_cast<Picture *>(w); command && command->isClickable()) {
            ++commands;
            QVERIFY2(iface->role() == QAccessible::PushButton, what);
            // Tab focus only: reachable by keyboard, while a click does not take the focus, as the
            // picture command test checks.
            QCOMPARE(command->focusPolicy(), Qt::TabFocus);
            const QString name = iface->text(QAccessible::Name);
            QVERIFY2(!name.isEmpty(), what);
            const QString hint = hintOf(window, command);
            QVERIFY2(!hint.isEmpty() || expected.contains(w->objectName()), what + " has neither hint nor caption");
            // The hint wins when there is one; otherwise the caption from the data applies, e.g.
            // the zoom window's imgFoto is named "Chiudi la foto ingrandita".
            QCOMPARE(name, hint.isEmpty() ? expected.value(w->objectName()) : hint);

            QAccessibleActionInterface *actions = iface->actionInterface();
            QVERIFY2(actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction()), what);
            // The handlers open windows and dialogs: here only that the
            // press is the click they run on (their effects: below).
            QObject::disconnect(command, &Picture::clicked, nullptr, nullptr);
            // Every receiver is disconnected before the spy is connected, so the press reaches
            // only the spy and opens no window or dialog.
            QSignalSpy clicked(command, &Picture::clicked);
            actions->doAction(QAccessibleActionInterface::pressAction());
            // One press action gives exactly one clicked signal, neither none nor a repeat.
            QVERIFY2(clicked.count() == 1, what);
        } else if (isField(w)) {
            ++fields;
            QVERIFY2(!spokenName(iface).isEmpty(), what + " has no name");
        }
    }
    // Every picture command the window shows was met on the way.
    for (Picture *command : window->findChildren<Picture *>()) {
        // A visible clickable picture that the accessible walk never reached would be out of
        // assistive tools' sight.
        if (command->isClickable() && command->isVisibleTo(window))
            QVERIFY2(seen.contains(command), qPrintable(command->objectName()));
    }
    // The editor's btnFocus must stay out of the accessible tree and never take the focus.
    if (auto *editor = qobject_cast<TfrmArchivio *>(window)) {
        QVERIFY(!seen.contains(editor->btnFocus));
        QCOMPARE(editor->btnFocus->focusPolicy(), Qt::NoFocus);
    }
    // Logs the counts for each row, so a row that checked nothing shows up in the output.
    qInfo("%s: %d commands, %d fields named", qPrintable(kind), commands, fields);
}

void TestAccessibility::tabChain_commandsFollowTheFormsOwnOrder_data()
{
    QTest::addColumn<QString>("kind");
    // The first control gets the focus directly and each later name must follow one more Tab; rows
    // whose chain ends on its first name also prove that the order wraps around.
    QTest::addColumn<QStringList>("chain"); // from the first control, Tab after Tab
    QTest::newRow("card editor") << "card editor"
                                 << QStringList{"txtNote",       "chkMancolista", "cmdNuovo",    "cmdDuplica",
                                                "cmdSalva",      "cmdTrova",      "cmdFile",     "cmdAnteprima",
                                                "cmdStampa",     "cmdPrimo",      "cmdIndietro", "cmdAvanti",
                                                "cmdUltimo",     "cmdEsporta",    "cmdMancolista", "cmdSlideshow",
                                                "cmdGuida",      "cmdEsci",       "btnCaricaFoto", "btnWebcam",
                                                "btnSalvaFoto",  "btnCancFoto",   "btnZoomFoto", "txtDescrizione"};
    QTest::newRow("main menu") << "main menu"
                               << QStringList{"imgInfo",    "imgGuida",   "imgEuro_02", "imgEuro_01", "imgCent_50",
                                              "imgCent_20", "imgCent_10", "appEuro_02", "appEuro_01", "appCent_50",
                                              "appCent_20", "appCent_10", "imgCent_05", "imgCent_02", "imgCent_01",
                                              "imgAltri",   "imgRarita",  "appCent_05", "appCent_02", "appCent_01",
                                              "appAltri",   "appRarita",  "imgSito",    "imgCopyright", "imgEsci",
                                              "imgInfo"};
    QTest::newRow("export") << "export" << QStringList{"grdRecords", "cmdEsporta", "cmdGuida", "cmdEsci", "grdRecords"};
    QTest::newRow("attachments") << "attachments"
                                 << QStringList{"btnApplica", "btnAnnulla", "imgCancella01", "imgCancella02",
                                                "imgCancella03", "txtFile01"};
    QTest::newRow("help") << "help" << QStringList{"btnChiudi", "txtGuida", "imgPDF", "btnChiudi"};
}

void TestAccessibility::tabChain_commandsFollowTheFormsOwnOrder()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, chain);
    Program p;
    std::vector<std::unique_ptr<QWidget>> owned;
    QWidget *window = buildWindow(kind, p, owned);
    window->show();
    // Tab moves the focus only in the active window, so the test waits for it.
    QVERIFY(QTest::qWaitForWindowActive(window));
    auto *first = window->findChild<QWidget *>(chain.first());
    QVERIFY(first);
    // Focus given with the Tab reason, so the start counts as a keyboard move like the steps after
    // it.
    first->setFocus(Qt::TabFocusReason);
    // An empty name is recorded when nothing has the focus, so the comparison shows where the
    // chain broke.
    QStringList reached{focused() ? focused()->objectName() : QString()};
    for (qsizetype i = 1; i < chain.size(); ++i) {
        key(Qt::Key_Tab);
        reached << (focused() ? focused()->objectName() : QString());
    }
    QCOMPARE(reached, chain);
    window->hide();
    // Fails if a dialog was expected but not shown, or shown without being scripted.
    VERIFY_DIALOGS_DONE(p.dialogs);
}

void TestAccessibility::pressAction_runsTheCommand()
{
    Program p;
    // Two cards, so the last is position 2 with Francia as its country.
    p.addCards(TCategoria::Euro_02,
               {test::coin(QStringLiteral("C-Moneta 1"), QStringLiteral("Moneta 1"), QStringLiteral("Italia")),
                test::coin(QStringLiteral("C-Moneta 2"), QStringLiteral("Moneta 2"), QStringLiteral("Francia"))});
    // Each command runs through the press action of its own accessible interface, never through a
    // mouse event.
    const auto press = [](QWidget *command) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(command);
        QVERIFY(iface && iface->actionInterface());
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    };
    TfrmAvvio *menu = p.windows.frmAvvio();
    menu->show();
    // Pressing the 2-euro app command shows that catalogue's card editor and hides the main menu.
    press(menu->picture("appEuro_02"));
    TfrmArchivio *editor = p.editor();
    QVERIFY(editor->isVisible());
    QVERIFY(!menu->isVisible());

    press(editor->command(QStringLiteral("cmdUltimo")));
    QCOMPARE(editor->lblPosizione->text(), QStringLiteral("2"));
    QCOMPARE(editor->txtNazione->text(), QStringLiteral("Francia"));
    // A new card empties both the fields and the position label.
    press(editor->command(QStringLiteral("cmdNuovo")));
    QCOMPARE(editor->txtNazione->text(), QString());
    QCOMPARE(editor->lblPosizione->text(), QString());

    // The attachments window is never shown; its clear command works all the same.
    TfrmAllegaCartella attachments(editor, p.windows.wiring());
    attachments.txtFile02->setText(QStringLiteral("bordo.jpg"));
    press(attachments.imgCancella02);
    QCOMPARE(attachments.txtFile02->text(), QString());

    TfrmExp exportWindow(editor, TCategoria::Euro_02);
    exportWindow.show();
    // The export window's exit command is looked up by its object name among its children.
    press(exportWindow.findChild<Picture *>(QStringLiteral("cmdEsci")));
    QVERIFY(!exportWindow.isVisible());

    press(editor->command(QStringLiteral("cmdEsci")));
    QVERIFY(!editor->isVisible());
    QVERIFY(menu->isVisible());
    // The main menu's exit command has to reach the window set's exit callback exactly once.
    press(menu->picture("imgEsci"));
    QCOMPARE(p.exits, 1);
    VERIFY_DIALOGS_DONE(p.dialogs);
}

void TestAccessibility::pictureCommand_spaceAndEnterRunItAndOnlyTheKeyboardFocusShowsTheMark()
{
    QWidget form;
    form.resize(200, 100);
    // A white form background, so the mark's black pixels can be told apart from it.
    form.setStyleSheet(QStringLiteral("background: white;"));
    auto *command = new Picture(&form);
    command->setGeometry(20, 20, 40, 40);
    command->setClickable(true);
    auto *other = new QLineEdit(&form);
    other->setGeometry(100, 20, 80, 22);
    QSignalSpy clicked(command, &Picture::clicked);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    other->setFocus();

    // A click leaves the focus where it was and draws no mark.
    const QImage atRest = command->grab().toImage();
    // A click emits clicked once, leaves the focus on the line edit and leaves the picture looking
    // as it did at rest.
    QTest::mouseClick(command, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(focused(), other);
    QCOMPARE(command->grab().toImage(), atRest);

    key(Qt::Key_Tab);
    QCOMPARE(focused(), command);
    const QImage marked = command->grab().toImage();
    // With the keyboard focus the 40x40 command is drawn black at its outer edge, white one pixel
    // inside, and black at the middle of its right edge.
    QCOMPARE(QColor(marked.pixel(0, 0)), QColor(Qt::black));
    QCOMPARE(QColor(marked.pixel(1, 1)), QColor(Qt::white));
    QCOMPARE(QColor(marked.pixel(39, 20)), QColor(Qt::black));

    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        // Space, Return and keypad Enter each click once; Ctrl+Return and a letter key do not
        // click.
        int clicks;
    } keys[] = {{Qt::Key_Space, Qt::NoModifier, 1},
                {Qt::Key_Return, Qt::NoModifier, 1},
                {Qt::Key_Enter, Qt::KeypadModifier, 1},
                {Qt::Key_Return, Qt::ControlModifier, 0},
                {Qt::Key_A, Qt::NoModifier, 0}};
    for (const auto &k : keys) {
        clicked.clear();
        QTest::keyClick(command, k.key, k.modifiers);
        // The failure message names the key sequence of the row that failed.
        QVERIFY2(clicked.count() == k.clicks, qPrintable(QKeySequence(k.key | k.modifiers).toString()));
    }
    // A disabled command ignores the press action; it is enabled again before the last check.
    command->setEnabled(false);
    clicked.clear();
    QAccessible::queryAccessibleInterface(command)->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    QCOMPARE(clicked.count(), 0);
    command->setEnabled(true);

    other->setFocus();
    // Once the focus has moved away, the command is drawn exactly as at rest again.
    QCOMPARE(command->grab().toImage(), atRest);
}

void TestAccessibility::focusMark_onlyOnceAKeyMovedTheFocus_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("main menu") << "main menu";
    // Built as the main menu, since only the text before the comma chooses the window; the kind
    // string also chooses the keystrokes below.
    QTest::newRow("main menu, back from a card editor left by the keyboard") << "main menu, back";
    QTest::newRow("zoom") << "zoom";
    QTest::newRow("slide show") << "slide show";
    QTest::newRow("export") << "export";
    QTest::newRow("print") << "print";
}

void TestAccessibility::focusMark_onlyOnceAKeyMovedTheFocus()
{
    QFETCH(QString, kind);
    Program p;
    std::vector<std::unique_ptr<QWidget>> owned;
    QWidget *window = buildWindow(kind.section(u',', 0, 0), p, owned);
    QVERIFY(window);
    window->show();
    activate(window);
    if (kind == u"main menu, back") {
        // Marks shown, then a catalogue opened and its card editor left with keys only.
        key(Qt::Key_Tab);
        tabTo(QStringLiteral("imgEuro_02"));
        key(Qt::Key_Space);
        activate(p.editor());
        tabTo(QStringLiteral("cmdEsci"));
        // Space on the editor's exit command brings the menu back, which then gets the keyboard
        // again as from a window manager.
        key(Qt::Key_Space);
        QVERIFY(window->isVisible());
        activate(window);
    }
    // Opened, and given the keyboard as a window manager does: the focus is
    // on a control, and the window looks as if none had it.
    QWidget *focus = focused();
    QVERIFY(focus && focus->window() == window);
    // Even after the trip through the editor by keyboard, the menu comes back looking as if no
    // control had the focus.
    QCOMPARE(window->grab().toImage(), lookWithoutFocus(window));

    // A Tab shows where the focus is.
    key(Qt::Key_Tab);
    focus = focused();
    QVERIFY(focus);
    const QImage marked = focus->grab().toImage();
    // Clearing the focus must change the look, proving that the mark was drawn; giving it back
    // with another reason must draw the same mark again.
    focus->clearFocus();
    QVERIFY2(focus->grab().toImage() != marked, qPrintable(focus->objectName() + QStringLiteral(" shows no mark")));
    focus->setFocus(Qt::OtherFocusReason);
    QCOMPARE(focus->grab().toImage(), marked);

    // A mouse button pressed in the window hides it again.
    QTest::mousePress(window, Qt::RightButton, Qt::NoModifier, QPoint(1, 1));
    QTest::mouseRelease(window, Qt::RightButton, Qt::NoModifier, QPoint(1, 1));
    QCOMPARE(focused(), focus);
    QCOMPARE(window->grab().toImage(), lookWithoutFocus(window));
    window->hide();
    VERIFY_DIALOGS_DONE(p.dialogs);
}

void TestAccessibility::lists_theCurrentLineLoadsItsCard_data()
{
    QTest::addColumn<QString>("kind");
    // Keys once Tab has brought the focus into the list; "press" is the
    // press action of the line assistive tools hear as the current one.
    QTest::addColumn<QStringList>("keys");
    // The expected position and the number in "Moneta n" of the loaded card.
    QTest::addColumn<QString>("loaded"); // the card then in the card editor
    for (const char *kind : {"search results", "want list"}) {
        // addRow formats the row name, giving "search results: Enter", "want list: Enter" and so
        // on.
        QTest::addRow("%s: Enter", kind) << kind << QStringList{"Return"} << "1";
        QTest::addRow("%s: Home, Enter", kind) << kind << QStringList{"Home", "Return"} << "1";
        // "Enter" is the keypad Enter key, "Return" the main one; Down then Enter loads the second
        // card.
        QTest::addRow("%s: Down, Enter", kind) << kind << QStringList{"Down", "Enter"} << "2";
        QTest::addRow("%s: End, Up, Enter", kind) << kind << QStringList{"End", "Up", "Return"} << "2";
        QTest::addRow("%s: the current line's press action", kind) << kind << QStringList{"press"} << "1";
    }
}

void TestAccessibility::lists_theCurrentLineLoadsItsCard()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, keys);
    QFETCH(QString, loaded);
    Program p;
    // All three cards are on the want list, so both windows list the same three lines in the same
    // order.
    p.addCards(TCategoria::Euro_02,
               {test::coin(QStringLiteral("C-Moneta 1"), QStringLiteral("Moneta 1"), QStringLiteral("Italia"), QStringLiteral("2002"), wantListYes()),
                test::coin(QStringLiteral("C-Moneta 2"), QStringLiteral("Moneta 2"), QStringLiteral("Francia"), QStringLiteral("2002"), wantListYes()),
                test::coin(QStringLiteral("C-Moneta 3"), QStringLiteral("Moneta 3"), QStringLiteral("Spagna"), QStringLiteral("2002"), wantListYes())});
    TfrmArchivio *editor = p.editor();
    editor->show();
    std::unique_ptr<QDialog> window;
    if (kind == u"want list") {
        window = std::make_unique<TfrmMancolista>(editor, *editor);
    } else {
        auto *search = new TfrmTrova(editor, p.windows.wiring(), TCategoria::Euro_02);
        window.reset(search);
        // The search window is given the editor's category code in lblMemory before it is
        // searched.
        search->lblMemory->setText(editor->descriptor().SiglaCategoria);
    }
    window->show();
    activate(window.get());
    if (qobject_cast<TfrmTrova *>(window.get())) {
        // Every card listed, by the keyboard.
        tabTo(QStringLiteral("btnCerca"));
        key(Qt::Key_Space);
    }
    // Both windows name their list lstRecords, so the same steps serve both rows.
    tabTo(QStringLiteral("lstRecords"));
    QListView *list = window->findChild<QListView *>(QStringLiteral("lstRecords"));
    QCOMPARE(list->model()->rowCount(), 3);
    // The first line is current, and nothing is selected.
    QCOMPARE(list->currentIndex().row(), 0);
    // The first line is current with no selection, so Enter alone must load the current line, not
    // a selected one.
    QVERIFY(list->selectionModel()->selectedIndexes().isEmpty());

    for (const QString &k : std::as_const(keys)) {
        if (k == u"press") {
            QAccessibleInterface *lines = QAccessible::queryAccessibleInterface(list);
            QAccessibleInterface *current = nullptr;
            for (int i = 0; i < lines->childCount(); ++i) {
                // The line that assistive tools hear as current is the child whose state is
                // focused; when several are, the last one wins.
                if (lines->child(i)->state().focused)
                    current = lines->child(i);
            }
            QVERIFY2(current, "no line is current for assistive tools");
            current->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        } else {
            // For example "Home" gives QKeySequence::fromString("Home")[0].key(), that is
            // Qt::Key_Home.
            key(Qt::Key(QKeySequence::fromString(k)[0].key()));
        }
    }
    // Loading a card closes the list window and fills the editor from the chosen line.
    QVERIFY(!window->isVisible());
    QCOMPARE(editor->lblPosizione->text(), loaded);
    QCOMPARE(editor->txtDescrizione->text(), QStringLiteral("Moneta ") + loaded);
    VERIFY_DIALOGS_DONE(p.dialogs);
}

void TestAccessibility::lists_enterOnAnEmptyListDoesNothing()
{
    Program p;
    TfrmArchivio *editor = p.editor();
    editor->show();
    TfrmMancolista wants(editor, *editor);
    wants.show();
    activate(&wants);
    tabTo(QStringLiteral("lstRecords"));
    // Return on a list with no lines neither closes the want list nor loads any card.
    key(Qt::Key_Return);
    QVERIFY(wants.isVisible());
    QCOMPARE(editor->lblPosizione->text(), QString());
    VERIFY_DIALOGS_DONE(p.dialogs);
}

void TestAccessibility::lists_linesAreListItemsWithAPressAction()
{
    Program p;
    const QString year = QStringLiteral("2002");
    p.addCards(TCategoria::Euro_02,
               {test::coin(QStringLiteral("C-Moneta 1"), QStringLiteral("Moneta 1"), QStringLiteral("Italia"), year,
                           wantListYes()),
                test::coin(QStringLiteral("C-Moneta 2"), QStringLiteral("Moneta 2"), QStringLiteral("Francia"), year,
                           wantListYes())});
    TfrmArchivio *editor = p.editor();
    editor->show();
    TfrmMancolista wants(editor, *editor);
    wants.show();
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(wants.list->lstRecords);
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::List);
    // The list is named for its content, the want list of the 2-euro catalogue.
    QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Mancolista monete da 2 euro"));
    QCOMPARE(list->childCount(), 2);
    // The second line, with the card "Moneta 2".
    QAccessibleInterface *line = list->child(1);
    QVERIFY(line);
    QCOMPARE(line->role(), QAccessible::ListItem);
    QVERIFY(line->text(QAccessible::Name).contains(u"Moneta 2"));
    // The line and the list must point at each other both ways, which assistive tools use to walk
    // the tree.
    QCOMPARE(list->indexOfChild(line), 1);
    QCOMPARE(line->parent(), list);
    QVERIFY(line->actionInterface());
    // Press is the line's one and only action.
    QCOMPARE(line->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    line->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(!wants.isVisible());
    QCOMPARE(editor->txtDescrizione->text(), QStringLiteral("Moneta 2"));
    QCOMPARE(editor->lblPosizione->text(), QStringLiteral("2"));
    VERIFY_DIALOGS_DONE(p.dialogs);
}

void TestAccessibility::keyboard_aWholeRoundWithoutTheMouse()
{
    Program p;
    // The password file holds the encrypted password in an [Accesso] section with CRLF line ends;
    // the password typed below differs from the encrypted one only in letter case, and the login
    // is expected to accept it.
    p.folder.write(QStringLiteral("unins000.dll"),
                   "[Accesso]\r\nValore=" + EncryptHex(QStringLiteral("MONETE2002")).toLatin1() + "\r\n");
    p.addCards(TCategoria::Euro_02,
               {test::cardWith(QStringLiteral("Moneta 1")), test::cardWith(QStringLiteral("Moneta 2"))});
    p.windows.start();
    // Starting shows the login window first, and the typing goes to its focused field.
    QVERIFY(QTest::qWaitForWindowActive(p.windows.frmPassword()));

    // Log in and open the 2-euro catalogue.
    typeKeys(QStringLiteral("monete2002"));
    key(Qt::Key_Return);
    TfrmAvvio *menu = p.windows.frmAvvio();
    QVERIFY(QTest::qWaitForWindowActive(menu));
    tabTo(QStringLiteral("imgEuro_02"));
    key(Qt::Key_Space);
    TfrmArchivio *editor = p.editor();
    QVERIFY(editor->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(editor));
    // The catalogue opens with the focus on the description field, so typing can start at once.
    QCOMPARE(focused(), editor->txtDescrizione);

    // The last card, a field changed and saved.
    tabTo(QStringLiteral("cmdUltimo"));
    key(Qt::Key_Space);
    QCOMPARE(editor->lblPosizione->text(), QStringLiteral("2"));
    tabTo(QStringLiteral("txtNazione"));
    // Ctrl+A selects the country's text, so the typed name replaces it instead of being added.
    key(Qt::Key_A, Qt::ControlModifier);
    typeKeys(QStringLiteral("Germania"));
    tabTo(QStringLiteral("cmdSalva"));
    // Expected before the Space that saves, since the save dialog opens inside that keystroke.
    p.dialogs.expectMessageDlg(ModalResult::Ok, kSaved);
    key(Qt::Key_Space);
    VERIFY_DIALOGS_DONE(p.dialogs);
    // Only the second card changed in the archive; the first keeps its country; both are compared
    // after trimming.
    QCOMPARE(ApriArchivio(editor->descriptor())->read(2).Nazione.trimmed(), QStringLiteral("Germania"));
    QCOMPARE(ApriArchivio(editor->descriptor())->read(1).Nazione.trimmed(), QStringLiteral("Italia"));

    // An empty card, then the saved one found and loaded with Enter.
    tabTo(QStringLiteral("cmdNuovo"));
    key(Qt::Key_Space);
    QCOMPARE(editor->txtNazione->text(), QString());
    tabTo(QStringLiteral("cmdTrova"));
    bool searched = false;
    // Set before the Space that opens the search window, whose modal loop runs these keystrokes.
    inModal([&searched](QWidget *search) {
        tabTo(QStringLiteral("txtNazione"));
        // Lowercase and partial, and still expected to find the card saved as Germania.
        typeKeys(QStringLiteral("germ"));
        tabTo(QStringLiteral("btnCerca"));
        key(Qt::Key_Space);
        QVERIFY(search->findChild<QWidget *>(QStringLiteral("panContainer"))->isVisible());
        tabTo(QStringLiteral("lstRecords"));
        // The cursor onto the line, Space selects it, Enter loads it.
        key(Qt::Key_Down);
        // Space selects the line the cursor was moved to, and Return loads it and closes the
        // search window.
        key(Qt::Key_Space);
        key(Qt::Key_Return);
        searched = !search->isVisible();
    });
    key(Qt::Key_Space);
    QVERIFY(searched);
    // The editor gets the keyboard back as after any modal window, before the next Tab.
    activate(editor);
    QCOMPARE(editor->txtNazione->text(), QStringLiteral("Germania"));
    QCOMPARE(editor->lblPosizione->text(), QStringLiteral("2"));

    // The export window: Escape keeps it, its exit command leaves it.
    tabTo(QStringLiteral("cmdEsporta"));
    bool left = false;
    inModal([&left](QWidget *exportWindow) {
        // Escape must leave the export window open; only its exit command closes it.
        key(Qt::Key_Escape);
        QVERIFY(exportWindow->isVisible());
        tabTo(QStringLiteral("cmdEsci"));
        key(Qt::Key_Space);
        left = !exportWindow->isVisible();
    });
    key(Qt::Key_Space);
    QVERIFY(left);
    activate(editor);

    // Leaving the card editor brings back the main menu.
    tabTo(QStringLiteral("cmdEsci"));
    key(Qt::Key_Space);
    QVERIFY(!editor->isVisible());
    QVERIFY(menu->isVisible());
    VERIFY_DIALOGS_DONE(p.dialogs);
}

// QTEST_MAIN builds the application object and runs the test slots; the moc include is needed
// because this class with Q_OBJECT lives in a .cpp file.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
