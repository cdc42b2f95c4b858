/*
 * Tests the attachments window that a card editor opens: its layout, captions and Tab order, and
 * the three file slots it fills from the editor's attachment labels. Browse copies the picked file
 * into the store folder, asking before it replaces a file of the same name, and a failed copy or a
 * refused name leaves the slot as it was. Open hands the stored file to the desktop only when the
 * name stays inside the store. Apply writes the slots into whichever editor the hidden token
 * names, and Cancel writes nothing. The Attachments fixture builds folder, dialogs, wiring, editor
 * and window in that order, and open() sets the token, loads the slots and shows the window.
 */
#include "archive/frmallegacartella.h"
#include "archive/frmarchivio.h"
#include "archive/testwiring.h"
#include "desktop/forms/gradientbox.h"
#include "desktop/forms/picturebox.h"
#include "testsupport/failingfiles.h"
#include "testsupport/scripteddialogs.h"
#include "testsupport/testfolder.h"
#include "testsupport/typing.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <sys/stat.h>

using namespace calvetra;

// Registers ModalResult with Qt's meta-type system so it can be a QTest data column and be read
// back with QFETCH in the overwrite-answer rows.
Q_DECLARE_METATYPE(calvetra::ModalResult)

namespace {

// The store folder, relative to the test folder; every stored copy is read and written through
// folder.file(kStore + name).
const QString kStore = QStringLiteral("Documenti_Allegati/");
// The exact confirmation text the scripted dialogs must see, including its \r\n line breaks; any
// difference in a single character fails the dialog script.
const QString kOverwrite =
    QStringLiteral("Attenzione: nella cartella dei documenti allegati è presente un file con lo stesso nome.\r\n\r\n"
                   "Si vuole sovrascrivere il file esistente?");

// Returns the inode number of a path, or 0 when stat fails. Comparing the values before and after
// an action shows whether the name still refers to the same file object, rather than to a new file
// created under the same name.
ino_t inodeOf(const QString &path)
{
    // Zero-initialised so that nothing undefined is read when stat fails; in that case the
    // function returns 0 and never reads info.
    struct stat info {};
    // QFile::encodeName converts the Qt path to the local 8-bit file-name bytes that the POSIX
    // stat call expects.
    return stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// The next control that Tab reaches.
QWidget *nextTabStop(QWidget *w)
{
    // The do-while always steps at least once, so w itself is never returned. Controls without Tab
    // focus, or hidden ones such as lblMemory, are skipped. The focus chain is circular, so the
    // search can wrap past the last control.
    do
        w = w->nextInFocusChain();
    while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible());
    return w;
}

// The attachments window opened by the 1-cent card editor as its opener
// does it, over its own program folder and scripted dialogs.
struct Attachments {
    // The folder and the dialogs are declared first. They are therefore built before any widget
    // and destroyed after all of them, so each widget's whole life runs against this folder and
    // this dialog script.
    test::TestFolder folder;
    test::ScriptedDialogs dialogs;
    // Openers that open nothing, so a button that would start another window does no more than
    // record its name.
    Wiring wiring{test::notingOpeners()};
    // The 1-cent editor, built on this wiring; the window below takes its address, so the editor
    // must be declared before the window.
    TfrmArchivio editor{TCategoria::Cent_01, wiring};
    // Declared last, so it is destroyed first, while the editor it was given still exists.
    TfrmAllegaCartella window{&editor, wiring};

    // Shown, the editor holds an empty card, as when the user comes to it.
    Attachments() { editor.show(); }

    // Sets the hidden token before loading. Apply later uses that token to find the target editor,
    // and the default names the fixture's own 1-cent catalogue. The slots are loaded from the
    // editor before the window is shown.
    void open(const QString &token = QStringLiteral("cent_01"))
    {
        window.lblMemory->setText(token);
        window.showAttachmentsOf(editor);
        window.show();
    }

    // A file elsewhere on the disk, as the open dialog would return it.
    QString outside(const QString &name, const QByteArray &bytes) const
    {
        // Creates the folder first so that write() has somewhere to put the file. The absolute
        // path returned is what the scripted open dialog hands back.
        QDir().mkpath(folder.file(QStringLiteral("Documenti utente")));
        folder.write(QStringLiteral("Documenti utente/") + name, bytes);
        return folder.file(QStringLiteral("Documenti utente/") + name);
    }

    // Puts a file in the store before the window opens, creating the store first. This models a
    // copy left there by an earlier pick or by another card.
    void putInStore(const QString &name, const QByteArray &bytes) const
    {
        QDir().mkpath(folder.file(kStore));
        folder.write(kStore + name, bytes);
    }

    // Reads back a stored copy by name. stored() returns the bytes, and storedPath() returns the
    // absolute path for stat and QFileInfo checks.
    QByteArray stored(const QString &name) const { return folder.read(kStore + name); }
    QString storedPath(const QString &name) const { return folder.file(kStore + name); }

    // Queues the open-dialog answer before the click, because the dialog runs inside the click. An
    // empty path is the cancelled dialog.
    void pickInto(QPushButton *browse, const QString &path)
    {
        dialogs.expectOpenFile(path);
        QTest::mouseClick(browse, Qt::LeftButton);
    }

    QString report() const { return dialogs.report(); }
};

}

// Slots are named area_behaviour. Each _data slot supplies the rows that QtTest runs its twin
// with, and every test builds a fresh Attachments fixture.
class TestAttachmentsWindow : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function. It keeps the application alive when a test hides or closes
    // what would otherwise be its last visible window.
    void init();

    void form_controls_data();
    void form_controls();
    void form_captionsAndTabOrder();

    void open_startsFromTheCardTrimmed();
    void open_newCardHasEmptySlots();

    void pick_newNameCopiesWithoutAsking();
    void pick_cancelledChangesNothing();
    void pick_nameAlreadyStored_data();
    void pick_nameAlreadyStored();
    void pick_theStoredCopyItselfIsNeverRewritten();
    void pick_failedCopyKeepsThePreviousName_data();
    void pick_failedCopyKeepsThePreviousName();
    void pick_nameTheCardCannotHoldIsRefused_data();
    void pick_nameTheCardCannotHoldIsRefused();

    void openStored_handsTheQuotedPathToTheDesktop();
    void openStored_nameOutsideTheStoreIsNeverOpened_data();
    void openStored_nameOutsideTheStoreIsNeverOpened();

    void clear_keepsTheDescriptionAndTheStoredCopy();
    void apply_writesTrimmedValuesIntoTheEditorOfTheToken();
    void apply_unknownTokenWritesNothing_data();
    void apply_unknownTokenWritesNothing();
    void cancel_keepsTheEditorButNotTheCopy();
};

void TestAttachmentsWindow::init()
{
    QApplication::setQuitOnLastWindowClosed(false);
}

// Each row names a direct child of panContainer with its exact rectangle in the container's
// coordinates. The slots repeat every 120 pixels, so shpFile03 sits at y 80 + 2 × 120 = 320, and
// txtFile03 at 108 + 240 = 348.
void TestAttachmentsWindow::form_controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    // Inside the container; slot N 120 pixels under slot N - 1.
    QTest::newRow("shpSfondo") << "shpSfondo" << QRect(8, 8, 593, 433);
    QTest::newRow("imgLogo") << "imgLogo" << QRect(20, 20, 543, 49);
    QTest::newRow("shpFile01") << "shpFile01" << QRect(16, 80, 577, 113);
    QTest::newRow("txtFile01") << "txtFile01" << QRect(28, 108, 338, 22);
    QTest::newRow("imgCancella01") << "imgCancella01" << QRect(370, 108, 22, 22);
    QTest::newRow("btnSfoglia01") << "btnSfoglia01" << QRect(400, 104, 86, 28);
    QTest::newRow("btnApri01") << "btnApri01" << QRect(494, 104, 86, 28);
    QTest::newRow("txtDesc01") << "txtDesc01" << QRect(28, 158, 552, 22);
    QTest::newRow("shpFile03") << "shpFile03" << QRect(16, 320, 577, 113);
    QTest::newRow("txtFile03") << "txtFile03" << QRect(28, 348, 338, 22);
    QTest::newRow("btnApri03") << "btnApri03" << QRect(494, 344, 86, 28);
    QTest::newRow("txtDesc03") << "txtDesc03" << QRect(28, 398, 552, 22);
    QTest::newRow("btnAnnulla") << "btnAnnulla" << QRect(312, 456, 126, 32);
    QTest::newRow("btnApplica") << "btnApplica" << QRect(447, 456, 154, 32);
}

void TestAttachmentsWindow::form_controls()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    Attachments a;
    a.open();
    // FindDirectChildrenOnly keeps a deeper widget of the same name from matching, and it means
    // geometry() is measured relative to panContainer.
    auto *control = a.window.panContainer->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
}

void TestAttachmentsWindow::form_captionsAndTabOrder()
{
    Attachments a;
    a.open();
    TfrmAllegaCartella &w = a.window;
    // The title starts with a space, and the comparison is exact, so that space is part of the
    // expected caption.
    QCOMPARE(w.windowTitle(), QStringLiteral(" Allega file"));
    QCOMPARE(w.size(), QSize(634, 534));
    QCOMPARE(w.panContainer->geometry(), QRect(12, 15, 609, 503));
    QCOMPARE(w.lblCampo01->text(), QStringLiteral("Nome 1° file allegato:"));
    QCOMPARE(w.lblCampo01->pos(), QPoint(28, 90));
    QCOMPARE(w.lblCampo04->text(), QStringLiteral("Descrizione 2° file allegato:"));
    QCOMPARE(w.lblCampo04->pos(), QPoint(28, 260));
    QCOMPARE(w.lblCampo05->text(), QStringLiteral("Nome 3° file allegato:"));
    QCOMPARE(w.btnSfoglia02->text(), QStringLiteral("Sfoglia..."));
    QCOMPARE(w.btnApri02->text(), QStringLiteral("Apri"));
    QCOMPARE(w.btnApplica->text(), QStringLiteral("Applica e chiudi"));
    QCOMPARE(w.btnAnnulla->text(), QStringLiteral("Annulla"));
    QVERIFY(w.txtFile01->isReadOnly());
    QVERIFY(!w.txtDesc01->isReadOnly());
    // lblMemory holds the token, and it must stay hidden. This is also why nextTabStop skips it.
    QVERIFY(!w.lblMemory->isVisible());
    QVERIFY(w.imgCancella02->isClickable());
    QCOMPARE(w.btnSfoglia03->cursor().shape(), Qt::PointingHandCursor);

    // The expected Tab order runs slot by slot (file name, Browse, Open, description), then Apply,
    // then Cancel.
    const QList<QWidget *> order = {w.txtFile01, w.btnSfoglia01, w.btnApri01, w.txtDesc01, w.txtFile02,
                                    w.btnSfoglia02, w.btnApri02, w.txtDesc02, w.txtFile03, w.btnSfoglia03,
                                    w.btnApri03, w.txtDesc03, w.btnApplica, w.btnAnnulla};
    // Checks each consecutive pair only. The step from the last control back to the first is not
    // tested.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        QCOMPARE(nextTabStop(order[i]), order[i + 1]);
}

// The editor's labels carry spaces and a tab, and the window must show the trimmed text. Open is
// enabled only for a slot that has a file name; slot 3 has a description but no file, so its Open
// stays disabled.
void TestAttachmentsWindow::open_startsFromTheCardTrimmed()
{
    Attachments a;
    a.editor.lblFile02->setText(QStringLiteral("  certificato.pdf \t"));
    a.editor.lblDesc02->setText(QStringLiteral(" Certificato di autenticità "));
    a.editor.lblDesc03->setText(QStringLiteral("Senza file"));
    a.open();
    QCOMPARE(a.window.txtFile02->text(), QStringLiteral("certificato.pdf"));
    QCOMPARE(a.window.txtDesc02->text(), QStringLiteral("Certificato di autenticità"));
    QCOMPARE(a.window.txtDesc03->text(), QStringLiteral("Senza file"));
    QVERIFY(!a.window.btnApri01->isEnabled());
    QVERIFY(a.window.btnApri02->isEnabled());
    QVERIFY(!a.window.btnApri03->isEnabled());
}

// An editor that was just shown holds no attachments, so all six edits are empty and all three
// Open buttons are disabled.
void TestAttachmentsWindow::open_newCardHasEmptySlots()
{
    Attachments a;
    a.open();
    for (QLineEdit *e : {a.window.txtFile01, a.window.txtDesc01, a.window.txtFile02, a.window.txtDesc02,
                         a.window.txtFile03, a.window.txtDesc03})
        QCOMPARE(e->text(), QString());
    for (QPushButton *b : {a.window.btnApri01, a.window.btnApri02, a.window.btnApri03})
        QVERIFY(!b->isEnabled());
}

// Picking a name the store does not yet hold copies the file without a confirmation.
// VERIFY_DIALOGS_DONE proves that only the scripted open dialog ran, and the window stays open
// after the pick.
void TestAttachmentsWindow::pick_newNameCopiesWithoutAsking()
{
    Attachments a;
    a.open();
    a.pickInto(a.window.btnSfoglia03, a.outside(QStringLiteral("scansione bordo.tif"), "II*bordo"));
    VERIFY_DIALOGS_DONE(a.dialogs);
    // The open dialog's exact title and filter, as the scripted dialogs recorded them.
    QCOMPARE(a.dialogs.lastFileDialog().title, QStringLiteral("Selezionare il file da allegare:"));
    QCOMPARE(a.dialogs.lastFileDialog().filter, QStringLiteral("Tutti i file (*.*)"));
    QCOMPARE(a.stored(QStringLiteral("scansione bordo.tif")), QByteArray("II*bordo"));
    QCOMPARE(a.window.txtFile03->text(), QStringLiteral("scansione bordo.tif"));
    QVERIFY(a.window.btnApri03->isEnabled());
    QVERIFY(a.window.isVisible());
}

// An empty path from the dialog is a cancel. The slot keeps its old name, Open stays enabled, and
// the store folder is not even created.
void TestAttachmentsWindow::pick_cancelledChangesNothing()
{
    Attachments a;
    a.editor.lblFile01->setText(QStringLiteral("vecchio.pdf"));
    a.open();
    a.pickInto(a.window.btnSfoglia01, QString());
    VERIFY_DIALOGS_DONE(a.dialogs);
    QCOMPARE(a.window.txtFile01->text(), QStringLiteral("vecchio.pdf"));
    QVERIFY(a.window.btnApri01->isEnabled());
    QVERIFY(!QFileInfo::exists(a.folder.file(kStore)));
}

// Each answer to the overwrite question, with the stored bytes expected afterwards. The slot names
// the file with either answer.
void TestAttachmentsWindow::pick_nameAlreadyStored_data()
{
    QTest::addColumn<ModalResult>("answer");
    QTest::addColumn<QByteArray>("storedAfter");
    QTest::newRow("yes replaces the stored file") << ModalResult::Yes << QByteArray("nuovo");
    QTest::newRow("no keeps it, the slot names it") << ModalResult::No << QByteArray("già in archivio");
}

// The store already holds a.pdf with other bytes, and a different a.pdf is picked from elsewhere.
// Yes replaces the stored bytes with the picked ones, while No keeps them.
void TestAttachmentsWindow::pick_nameAlreadyStored()
{
    QFETCH(ModalResult, answer);
    QFETCH(QByteArray, storedAfter);
    Attachments a;
    a.putInStore(QStringLiteral("a.pdf"), "già in archivio");
    a.open();
    // The expectations are queued in the order the window raises dialogs: the open dialog first,
    // then the confirmation.
    a.dialogs.expectOpenFile(a.outside(QStringLiteral("a.pdf"), "nuovo"));
    a.dialogs.expectMessageDlg(answer, kOverwrite);
    QTest::mouseClick(a.window.btnSfoglia02, Qt::LeftButton);
    VERIFY_DIALOGS_DONE(a.dialogs);
    // The question is a Confirmation type with Yes and No buttons. An Information or OK-only
    // message would fail these checks.
    QCOMPARE(a.dialogs.calls().last().type, MsgDlgType::Confirmation);
    QCOMPARE(a.dialogs.calls().last().buttons, MsgDlgButtons::YesNo);
    QCOMPARE(a.stored(QStringLiteral("a.pdf")), storedAfter);
    QCOMPARE(a.window.txtFile02->text(), QStringLiteral("a.pdf"));
    QVERIFY(a.window.btnApri02->isEnabled());
}

// Picking the stored copy itself, and answering Yes, must leave both its bytes and its inode
// unchanged. A copy of a file onto itself must neither empty it nor replace it with a new file,
// because other cards may name that same copy.
void TestAttachmentsWindow::pick_theStoredCopyItselfIsNeverRewritten()
{
    Attachments a;
    a.putInStore(QStringLiteral("unico.pdf"), "l'unica copia, che altre schede condividono");
    const ino_t before = inodeOf(a.storedPath(QStringLiteral("unico.pdf")));
    a.open();
    a.dialogs.expectOpenFile(a.storedPath(QStringLiteral("unico.pdf")));
    a.dialogs.expectMessageDlg(ModalResult::Yes, kOverwrite);
    QTest::mouseClick(a.window.btnSfoglia01, Qt::LeftButton);
    VERIFY_DIALOGS_DONE(a.dialogs);
    QCOMPARE(a.stored(QStringLiteral("unico.pdf")), QByteArray("l'unica copia, che altre schede condividono"));
    QCOMPARE(inodeOf(a.storedPath(QStringLiteral("unico.pdf"))), before);
    QCOMPARE(a.window.txtFile01->text(), QStringLiteral("unico.pdf"));
}

// Four ways the copy can fail, each set up in the test body by the text of its row.
void TestAttachmentsWindow::pick_failedCopyKeepsThePreviousName_data()
{
    QTest::addColumn<QString>("failure");
    QTest::newRow("a folder where the file should be") << "folder in the way";
    QTest::newRow("the store cannot be made") << "store is a file";
    QTest::newRow("the disk fills up") << "size limit";
    QTest::newRow("the picked file went away") << "missing";
}

// Every failure raises the copy-failed warning. The slot keeps precedente.pdf, and no regular file
// named nuovo.pdf is left in the store.
void TestAttachmentsWindow::pick_failedCopyKeepsThePreviousName()
{
    QFETCH(QString, failure);
    Attachments a;
    a.editor.lblFile01->setText(QStringLiteral("precedente.pdf"));
    a.open();
    // The picked file is 3 MiB (3 << 20), so the size-limit row's 1 MiB limit (1 << 20) stops the
    // copy partway through.
    QString picked = a.outside(QStringLiteral("nuovo.pdf"), QByteArray(3 << 20, 'x'));
    // Three of the failures are set up here. A folder occupies the target name, a plain file
    // stands where the store folder would be, or the picked file is deleted after its path is
    // taken. The size limit is applied only around the click.
    if (failure == "folder in the way")
        QDir().mkpath(a.storedPath(QStringLiteral("nuovo.pdf")));
    else if (failure == "store is a file")
        a.folder.write(QStringLiteral("Documenti_Allegati"), "un file");
    else if (failure == "missing")
        QFile::remove(picked);

    a.dialogs.expectOpenFile(picked);
    a.dialogs.expectMessageDlg(ModalResult::Ok, TfrmAllegaCartella::copyFailedMessage());
    {
        std::optional<test::FileSizeLimit> limit;
        if (failure == "size limit")
            limit.emplace(1 << 20);
        QTest::mouseClick(a.window.btnSfoglia01, Qt::LeftButton);
    }
    VERIFY_DIALOGS_DONE(a.dialogs);
    QCOMPARE(a.dialogs.calls().last().type, MsgDlgType::Warning);
    QCOMPARE(a.window.txtFile01->text(), QStringLiteral("precedente.pdf"));
    // Checks isFile, not exists. In the folder-in-the-way row a directory of that name is still
    // there, and what must be absent is a full or partial copy.
    QVERIFY(!QFileInfo(a.storedPath(QStringLiteral("nuovo.pdf"))).isFile());
}

// Names the card cannot hold: a letter outside the card's code page, a name that is too long, and
// a backslash.
void TestAttachmentsWindow::pick_nameTheCardCannotHoldIsRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("a letter outside the code page") << QStringLiteral("Kőszeg.pdf");
    // 247 'n' characters plus ".pdf" gives 251 characters, one more than 250.
    QTest::newRow("more than 250 characters") << QString(247, u'n') + QStringLiteral(".pdf");
    QTest::newRow("a Windows folder separator") << QStringLiteral("Documenti\\a.pdf");
}

// A valid pick first stores primo.pdf. A refused name then raises nameRefusedMessage; the slot
// keeps primo.pdf, and the store holds only that file, so the refused file was never copied.
void TestAttachmentsWindow::pick_nameTheCardCannotHoldIsRefused()
{
    QFETCH(QString, name);
    Attachments a;
    a.open();
    a.pickInto(a.window.btnSfoglia01, a.outside(QStringLiteral("primo.pdf"), "primo"));
    a.dialogs.expectOpenFile(a.outside(name, "contenuto"));
    a.dialogs.expectMessageDlg(ModalResult::Ok, TfrmAllegaCartella::nameRefusedMessage());
    QTest::mouseClick(a.window.btnSfoglia01, Qt::LeftButton);
    VERIFY_DIALOGS_DONE(a.dialogs);
    QCOMPARE(a.window.txtFile01->text(), QStringLiteral("primo.pdf"));
    QCOMPARE(QDir(a.folder.file(kStore)).entryList(QDir::Files), QStringList{"primo.pdf"});
}

// The stored name contains a space and '#'. The desktop call receives a URL, and comparing it with
// QUrl::fromLocalFile checks that '#' is encoded as part of the path rather than read as the start
// of a fragment.
void TestAttachmentsWindow::openStored_handsTheQuotedPathToTheDesktop()
{
    Attachments a;
    a.putInStore(QStringLiteral("certificato #2.pdf"), "%PDF");
    a.editor.lblFile02->setText(QStringLiteral("certificato #2.pdf"));
    a.open();
    a.dialogs.expectOpenUrl();
    QTest::mouseClick(a.window.btnApri02, Qt::LeftButton);
    VERIFY_DIALOGS_DONE(a.dialogs);
    QCOMPARE(QUrl(a.dialogs.calls().last().text), QUrl::fromLocalFile(a.storedPath(QStringLiteral("certificato #2.pdf"))));
}

// Each name would reach outside the store, or name a file the store does not hold.
void TestAttachmentsWindow::openStored_nameOutsideTheStoreIsNeverOpened_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("parent folder") << "../segreto.pdf";
    QTest::newRow("absolute path") << "/etc/passwd";
    QTest::newRow("sub-folder") << "sub/a.pdf";
    QTest::newRow("Windows parent folder") << "..\\segreto.pdf";
    QTest::newRow("not in the store") << "mancante.pdf";
}

// Open is enabled because slot 3 has a name. The click shows only notInStoreMessage, and the
// single recorded call shows that no file or URL was opened.
void TestAttachmentsWindow::openStored_nameOutsideTheStoreIsNeverOpened()
{
    QFETCH(QString, name);
    Attachments a;
    // Each name leads to a file that exists, had it been followed.
    a.folder.write(QStringLiteral("segreto.pdf"), "fuori dall'archivio");
    // On this platform a backslash is an ordinary character, so this creates one file inside the
    // store whose name contains the backslash.
    a.putInStore(QStringLiteral("..\\segreto.pdf"), "nome di Windows");
    QDir().mkpath(a.storedPath(QStringLiteral("sub")));
    a.folder.write(kStore + QStringLiteral("sub/a.pdf"), "in una sottocartella");
    a.editor.lblFile03->setText(name);
    a.open();
    QVERIFY(a.window.btnApri03->isEnabled());
    a.dialogs.expectMessageDlg(ModalResult::Ok, TfrmAllegaCartella::notInStoreMessage());
    QTest::mouseClick(a.window.btnApri03, Qt::LeftButton);
    VERIFY_DIALOGS_DONE(a.dialogs);
    QCOMPARE(a.dialogs.calls().size(), 1); // no open of any kind
}

// The clear icon empties the file name and disables Open. Apply then writes the empty name back
// but keeps the description. The stored copy is not deleted, because the clear touches only the
// slot.
void TestAttachmentsWindow::clear_keepsTheDescriptionAndTheStoredCopy()
{
    Attachments a;
    a.putInStore(QStringLiteral("a.pdf"), "copia");
    a.editor.lblFile01->setText(QStringLiteral("a.pdf"));
    a.editor.lblDesc01->setText(QStringLiteral("Dritto ingrandito"));
    a.open();
    QTest::mouseClick(a.window.imgCancella01, Qt::LeftButton);
    QCOMPARE(a.window.txtFile01->text(), QString());
    QVERIFY(!a.window.btnApri01->isEnabled());
    QTest::mouseClick(a.window.btnApplica, Qt::LeftButton);
    QCOMPARE(a.editor.lblFile01->text(), QString());
    QCOMPARE(a.editor.lblDesc01->text(), QStringLiteral("Dritto ingrandito"));
    QCOMPARE(a.stored(QStringLiteral("a.pdf")), QByteArray("copia"));
    VERIFY_DIALOGS_DONE(a.dialogs);
}

// The token, with surrounding spaces, names the 2-euro editor, which was built on the same wiring.
// Apply writes the trimmed slots into that editor instead of the window's owner, then closes with
// Accepted.
void TestAttachmentsWindow::apply_writesTrimmedValuesIntoTheEditorOfTheToken()
{
    Attachments a;
    // Built on the fixture's wiring so the token can resolve to it. It is declared after a, so it
    // is destroyed before the fixture.
    TfrmArchivio euro(TCategoria::Euro_02, a.wiring);
    a.editor.lblFile01->setText(QStringLiteral("a.pdf"));
    a.open(QStringLiteral("  euro_02 "));
    // Typed key by key into the empty slot, so the trailing and leading spaces reach the edit and
    // the trimming on Apply is exercised.
    test::typeText(a.window.txtDesc01, QStringLiteral("   Bordo, lettere in rilievo  "));
    test::typeText(a.window.txtDesc03, QStringLiteral(" Certificato "));
    a.pickInto(a.window.btnSfoglia03, a.outside(QStringLiteral("certificato.pdf"), "%PDF"));
    QTest::mouseClick(a.window.btnApplica, Qt::LeftButton);

    QCOMPARE(euro.lblFile01->text(), QStringLiteral("a.pdf"));
    QCOMPARE(euro.lblDesc01->text(), QStringLiteral("Bordo, lettere in rilievo"));
    QCOMPARE(euro.lblFile02->text(), QString());
    QCOMPARE(euro.lblDesc02->text(), QString());
    QCOMPARE(euro.lblFile03->text(), QStringLiteral("certificato.pdf"));
    QCOMPARE(euro.lblDesc03->text(), QStringLiteral("Certificato"));
    // The owner is not the catalogue the token names.
    QCOMPARE(a.editor.lblDesc01->text(), QString());
    QCOMPARE(a.editor.lblFile03->text(), QString());
    QVERIFY(!a.window.isVisible());
    QCOMPARE(a.window.result(), int(QDialog::Accepted));
    VERIFY_DIALOGS_DONE(a.dialogs);
}

// Tokens no editor answers to: the design-time text, the right word in the wrong letter case, and
// nothing.
void TestAttachmentsWindow::apply_unknownTokenWritesNothing_data()
{
    QTest::addColumn<QString>("token");
    QTest::newRow("the design text") << "lblMemory";
    QTest::newRow("another letter case") << "CENT_01";
    QTest::newRow("empty") << "";
}

// With an unknown token, Apply writes nothing into the owner and the window stays open.
void TestAttachmentsWindow::apply_unknownTokenWritesNothing()
{
    QFETCH(QString, token);
    Attachments a;
    a.editor.lblDesc01->setText(QStringLiteral("di prima"));
    a.open(token);
    a.window.txtDesc01->setText(QStringLiteral("nuova"));
    QTest::mouseClick(a.window.btnApplica, Qt::LeftButton);
    QCOMPARE(a.editor.lblDesc01->text(), QStringLiteral("di prima"));
    QVERIFY(a.window.isVisible());
}

// Cancel hides the window and leaves the editor's file name as it was. The copy made when the file
// was picked stays in the store.
void TestAttachmentsWindow::cancel_keepsTheEditorButNotTheCopy()
{
    Attachments a;
    a.editor.lblFile02->setText(QStringLiteral("vecchio.pdf"));
    a.open();
    a.pickInto(a.window.btnSfoglia02, a.outside(QStringLiteral("nuovo.pdf"), "nuovo"));
    QTest::mouseClick(a.window.btnAnnulla, Qt::LeftButton);
    QVERIFY(!a.window.isVisible());
    QCOMPARE(a.editor.lblFile02->text(), QStringLiteral("vecchio.pdf"));
    QCOMPARE(a.stored(QStringLiteral("nuovo.pdf")), QByteArray("nuovo"));
    VERIFY_DIALOGS_DONE(a.dialogs);
}

QTEST_MAIN(TestAttachmentsWindow)
#include "tst_attachments_window.moc"
