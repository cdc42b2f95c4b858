// Every writer of the program against a disk that fails it: a file-size
// limit, a small file system that is full, a device that fails every write,
// a folder where the file belongs, and a file replaced under an open window.
// Each case drives the writer through its window's own handler and checks
// that the user is told, that nothing is reported done, and that every byte
// on disk before the write is still there. Then links, special files and
// folders where a writer writes or a reader reads: nothing outside the
// program folder changes, and no reader blocks or reads a giant.

#include "archive/frmallegacartella.h"
#include "archive/frmarchivio.h"
#include "archive/frmwebcam.h"
#include "browse/frmtrova.h"
#include "browse/listgroup.h"
#include "browse/slide.h"
#include "browse/summarylistmodel.h"
#include "cards/archiviocategoria.h"
#include "cards/foglioesportazione.h"
#include "cards/messaggi.h"
#include "desktop/forms/picturebox.h"
#include "output/frmexp.h"
#include "passwords/crypt.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "platform/programfolder.h"
#include "shell/frmcambiapassword.h"
#include "shell/frmpassword.h"
#include "shell/startup.h"
#include "testsupport/builders.h"
#include "testsupport/failingfiles.h"
#include "testsupport/handcamera.h"
#include "testsupport/memory.h"
#include "testsupport/records.h"
#include "testsupport/scripteddialogs.h"
#include "testsupport/testfolder.h"
#include "testsupport/typing.h"

#include <QApplication>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QtTest>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

using namespace calvetra;

// Each fault case builds a throwaway program folder with Stage, seeds it with files, opens the
// window under test, and only then puts the fault in place with spoil, replace or during. A
// Snapshot is taken right before the click that runs the writer and another right after. account
// compares the two with bytesLost and adds a row to the shared outcomes list, which
// cleanupTestCase prints once as a table. The second half swaps Stage's faults for an Obstacle
// standing at the path a writer writes or a reader reads, checked by accountInTheWay and, for
// readers, by MemoryWatch or a peak-memory bound.
enum class Fault { SizeLimit, FullDisk, FullDevice, FolderInPlace, Replaced };
// Registers Fault with the meta-type system; QTest::addColumn<Fault> and QFETCH need this to carry
// the values of each data row.
Q_DECLARE_METATYPE(Fault)

namespace {
// What stands in a file's place: the writers must leave it, and what it
// points to, as it is; the readers must neither block on it nor read it.
enum class InTheWay { OutsideLink, DanglingLink, Fifo, Device, Folder, StoreFolderLink, ZeroLink, Sparse };
}
// Same registration for InTheWay, which the obstacle cases take from their data rows.
Q_DECLARE_METATYPE(InTheWay)

namespace {

using test::cardRecords;
using test::cardWith;
using test::kRecordSize;

// Paths relative to the program folder, which the cases seed, spoil and compare. A case tests a
// writer only while its path matches the file that window writes.
const QString kCardFile = QStringLiteral("Archivio_Monete_Cent_01.pro");
const QString kExportFile = QStringLiteral("Archivio_Monete_Cent_01.xls");
// The password file is INI text whatever its extension: passwordChange seeds it with sections,
// CRLF lines and a Valore key.
const QString kPasswordFile = QStringLiteral("unins000.dll");
// Ends in a slash so that kStore + name gives a path inside the attachment store.
const QString kStore = QStringLiteral("Documenti_Allegati/");
// The card number is appended as written: photoName(2) gives Foto_Monete/Moneta_Cent_01_2.jpg,
// which Stage::write places after creating Foto_Monete.
QString photoName(int card) { return QStringLiteral("Foto_Monete/Moneta_Cent_01_%1.jpg").arg(card); }

// The texts the windows are expected to show. The cases pass them to the scripted dialogs before
// the click that brings the dialog.
const QString kInserted = QStringLiteral("La scheda corrente è stata inserita in archivio.");
const QString kUpdated = QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");
const QString kChanged = QStringLiteral("Modifica della password completata con successo.");
const QString kChangeError = QStringLiteral("Attenzione: si è verificato un errore durante la procedura di modifica "
                                            "della password. Si consiglia di reinstallare il software.");
const QString kWrongOld = QStringLiteral("Attenzione: vecchia password errata.");
const QString kAskOverwrite = QStringLiteral("Attenzione: nella cartella dei documenti allegati è presente un file "
                                             "con lo stesso nome.\r\n\r\nSi vuole sovrascrivere il file esistente?");
const QString kAskExport = QStringLiteral("L'esportazione dei dati in Excel può richiedere diversi minuti a seconda "
                                          "del numero di schede presenti in archivio.\r\n\r\nSi vuole esportare i "
                                          "dati adesso?");
const QString kAskOpen = QStringLiteral("Le schede in archivio sono state esportate con successo.\r\n\r\n"
                                        "Si vuole aprire il file di Excel?");
// Its line breaks run \n\r\n\r, not \r\n\r\n as in kAskOverwrite and kAskExport.
const QString kExportFailed = QStringLiteral("Attenzione: il sistema non permette di esportare i dati.\n\r\n\r"
                                             "Accertarsi che il file di Excel non sia già aperto.");

// Gives the label for the fault column of the closing table. Each enum value has its case; the
// empty return after the switch is reached only for a value outside the enum.
QString faultName(Fault fault)
{
    switch (fault) {
    case Fault::SizeLimit: return QStringLiteral("file-size limit");
    case Fault::FullDisk: return QStringLiteral("full tmpfs");
    case Fault::FullDevice: return QStringLiteral("/dev/full");
    case Fault::FolderInPlace: return QStringLiteral("folder in place");
    case Fault::Replaced: return QStringLiteral("replaced while open");
    }
    return {};
}

// What a program folder held: each regular file's bytes, and every entry
// (files, folders, links) by its path inside the folder.
struct Snapshot {
    // Each regular file's whole content, keyed by its path inside the folder, with no leading
    // slash.
    QMap<QString, QByteArray> files;
    // Sorted by snapshot(), so two snapshots of the same tree compare equal whatever order the
    // iterator used.
    QStringList entries;
};

Snapshot snapshot(const QString &folder)
{
    Snapshot s;
    // Hidden and System make dot files, FIFOs, device nodes and broken links show up as entries. A
    // stray temporary file, or a link a writer left behind, therefore changes the entry list.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // Strips the folder prefix. This needs the folder to end in a slash, as Stage's does:
        // ".../programma/Foto_Monete/x.jpg" becomes "Foto_Monete/x.jpg".
        const QString name = info.filePath().mid(folder.size());
        s.entries << name;
        // A link to a device is an entry only: reading /dev/full never ends.
        if (info.isFile() && !info.isSymLink()) {
            // A regular file that cannot be read stops the whole run with qFatal rather than
            // leaving a gap that bytesLost would count as loss.
            QFile f(info.filePath());
            if (!f.open(QIODevice::ReadOnly))
                qFatal("cannot read %s for the snapshot", qPrintable(name));
            s.files.insert(name, f.readAll());
        }
    }
    // Sorting makes QCOMPARE of entries order-independent; files is a QMap and is already ordered
    // by key.
    s.entries.sort();
    return s;
}

// The bytes of the files before that are not at their place after: a file
// gone counts whole, a file cut short or changed counts each byte. Bytes
// added after the old end (a card appended) lose nothing.
qint64 bytesLost(const Snapshot &before, const Snapshot &after)
{
    // Only files in the before snapshot count; new files in after are never looked at. Example: a
    // 10-byte file that is now 6 bytes long, with its byte 2 changed, loses 4 + 1 = 5.
    qint64 lost = 0;
    for (auto it = before.files.cbegin(); it != before.files.cend(); ++it) {
        const QByteArray &old = it.value();
        // value() gives an empty array for a file that is gone, so each of its old bytes fails the
        // size test and counts.
        const QByteArray now = after.files.value(it.key());
        for (qsizetype i = 0; i < old.size(); ++i)
            lost += i >= now.size() || now[i] != old[i];
    }
    return lost;
}

// The closing table: one line per fault and writer.
struct Outcome {
    // The row label: a faultName, an inTheWayName or a free text such as "failing device".
    QString fault;
    QString writer;
    QString outcome;
    // What bytesLost found, stored before the case's QCOMPARE runs, so a failing case still shows
    // its loss in the table.
    qint64 lost;
};
// A function-local static shared by every test function and data row. It is filled as the cases
// run and read once by cleanupTestCase.
QList<Outcome> &outcomes()
{
    static QList<Outcome> list;
    return list;
}

// A program folder for one case: on a tmpfs of 64 KB of its own for a full
// disk (which the test fills right before the write), a plain temporary
// folder otherwise.
class Stage {
public:
    // Every path except a refused mount ends by pointing the program-folder override at m_folder.
    // A Stage must therefore exist before any window of the case, and STAGE_OR_SKIP must run
    // before the folder is used.
    explicit Stage(Fault fault) : m_fault(fault)
    {
        // The program folder sits below the test's own folder, so that the
        // user's files and the replacements stay out of its snapshots.
        if (fault != Fault::FullDisk) {
            // TestFolder::file gives a path with the trailing slash kept, which snapshot() and
            // file() rely on.
            m_folder = m_root.file(QStringLiteral("programma/"));
            QDir().mkpath(m_folder);
            testing::setProgramFolderOverride(m_folder);
            return;
        }
        const QString disk = m_root.file(QStringLiteral("disk"));
        QDir().mkpath(disk);
        // The size option gives the tmpfs 64 KB of pages. fill() uses them up only later, so the
        // seeding writes still find room.
        if (::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=64k") != 0) {
            m_refused = QStringLiteral("cannot mount a tmpfs here (%1); the full-disk case needs root with "
                                       "the right to mount")
                            .arg(QString::fromLocal8Bit(std::strerror(errno)));
            // After a refused mount, m_folder stays empty and no override is set; only refused()
            // is meaningful then.
            return;
        }
        // Set only after a successful mount, so the destructor unmounts only what this stage
        // mounted.
        m_mounted = disk;
        m_folder = disk + QStringLiteral("/programma/");
        QDir().mkpath(m_folder);
        testing::setProgramFolderOverride(m_folder);
    }

    // MNT_DETACH unmounts lazily, which succeeds even while a window still holds a file open on
    // the tmpfs. The body runs before m_root is destroyed, so the mount point is gone before the
    // test folder is removed.
    ~Stage()
    {
        if (!m_mounted.isEmpty()) {
            ::umount2(QFile::encodeName(m_mounted).constData(), MNT_DETACH);
        }
    }

    // A copy would run the destructor twice and unmount the same tmpfs twice.
    Stage(const Stage &) = delete;
    Stage &operator=(const Stage &) = delete;

    // Empty when the stage is ready, else why it cannot be.
    QString refused() const { return m_refused; }

    // Ends in a slash; snapshot() and userFolder() depend on that.
    QString path() const { return m_folder; }
    QString file(const QString &name) const { return m_folder + name; }
    // Creates missing parent folders first, so nested names such as photoName(1) or kStore +
    // "scheda.pdf" can be seeded directly.
    void write(const QString &name, const QByteArray &bytes) const
    {
        QDir().mkpath(QFileInfo(file(name)).path());
        QFile f(file(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), bytes.size());
    }
    // A missing or unreadable file gives the same empty array as an empty file.
    QByteArray read(const QString &name) const
    {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Outside the program folder and off the small disk: where the user keeps files.
    QString outside(const QString &name, const QByteArray &bytes) const
    {
        // Under the test's own folder, beside the program folder: the tmpfs mount and the
        // program-folder snapshots never include it. The returned absolute path is what the cases
        // hand to the file dialog.
        const QString path = m_root.file(QStringLiteral("Documenti utente/") + name);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write a fixture");
        return path;
    }

    // Puts a folder or a link to /dev/full where the written file belongs;
    // other faults change nothing here.
    void spoil(const QString &name) const
    {
        // SizeLimit, FullDisk and Replaced leave the file alone; they act later, through during()
        // or replace().
        if (m_fault != Fault::FolderInPlace && m_fault != Fault::FullDevice)
            return;
        // The seeded file is removed here. Every case snapshots after spoil, so those bytes are
        // not in before and are not counted as lost.
        QFile::remove(file(name));
        QDir().mkpath(QFileInfo(file(name)).path());
        if (m_fault == Fault::FolderInPlace)
            QVERIFY(QDir().mkdir(file(name)));
        else
            QVERIFY(QFile::link(QStringLiteral("/dev/full"), file(name)));
    }

    // Renames another file with the given bytes over the file, as another
    // program (a restore, a sync) would while a window holds it.
    void replace(const QString &name, const QByteArray &bytes) const
    {
        // The new bytes are written beside the program folder and renamed over the file. The name
        // then points to a new inode, while a descriptor a window already holds still sees the old
        // one. Renaming works only within one file system, which holds for every stage except the
        // tmpfs one.
        const QString other = m_root.file(QStringLiteral("altro"));
        QFile f(other);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), bytes.size());
        f.close();
        QVERIFY(::rename(QFile::encodeName(other).constData(), QFile::encodeName(file(name)).constData()) == 0);
    }

    // The fault that bites while the writer runs: the limit, or a disk with
    // no page left.
    [[nodiscard]] std::optional<test::FileSizeLimit> during(rlim_t room) const
    {
        if (m_fault == Fault::FullDisk)
            fill();
        if (m_fault == Fault::SizeLimit)
            return std::optional<test::FileSizeLimit>(std::in_place, room);
        return std::nullopt;
    }

    Snapshot snap() const { return snapshot(m_folder); }

private:
    // Writes 4096-byte pages unbuffered, so each write reaches the tmpfs and the loop stops at the
    // first page that does not fit. The filler sits at the mount root, outside programma/, so
    // snapshots never see it, and it stays on disk to keep the disk full.
    void fill() const
    {
        QFile filler(m_mounted + QStringLiteral("/riempitivo"));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray page(4096, 'f');
        while (filler.write(page) == page.size()) {
        }
    }

    Fault m_fault;
    // The test's own temporary folder. It holds programma/ or the tmpfs mount point, the user's
    // files and the file replace() renames.
    test::TestFolder m_root;
    QString m_folder;
    // Empty unless the tmpfs was mounted; both the destructor and fill() use it.
    QString m_mounted;
    // Empty when the stage is ready.
    QString m_refused;
};

// Skips the data row with the refusal as its message. QSKIP returns from the test function, so it
// must follow the Stage's construction and come before any use of it.
#define STAGE_OR_SKIP(stage)                                                                                  \
    if (!(stage).refused().isEmpty())                                                                         \
    QSKIP(qPrintable((stage).refused()))

// Records the case for the closing table and checks the bytes.
void account(const QString &fault, const char *writer, const QString &outcome, const Snapshot &expected,
             const Snapshot &after, bool sameEntries)
{
    // Loss is computed and the row recorded before QCOMPARE, because a failing QCOMPARE returns
    // from this helper and the row would otherwise be missing from the table.
    const qint64 lost = bytesLost(expected, after);
    outcomes() << Outcome{fault, QString::fromLatin1(writer), outcome, lost};
    QCOMPARE(lost, 0);
    // A caller passes false where a new entry is allowed or the entry list is not checked.
    if (sameEntries)
        QCOMPARE(after.entries, expected.entries); // nothing half written left beside
}

// The Fault overload only turns the fault into its table label.
void account(Fault fault, const char *writer, const QString &outcome, const Snapshot &expected, const Snapshot &after,
             bool sameEntries)
{
    account(faultName(fault), writer, outcome, expected, after, sameEntries);
}

// The 1-cent card editor over the stage's program folder.
struct Editor {
    test::ScriptedDialogs dialogs;
    Wiring wiring{catalogueWindowOpeners()};
    TfrmArchivio window{TCategoria::Cent_01, wiring};

    // Waits until the window is exposed so that the clicks that follow reach a shown window.
    Editor()
    {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    // Looks up the command button by its name through the window, then clicks it.
    void click(const char *command) { QTest::mouseClick(window.command(QString::fromLatin1(command)), Qt::LeftButton); }
    // Sets the description, code, nation and year fields that the save cases type; only the
    // description differs between cases.
    void fillRequired(const QString &descrizione)
    {
        window.txtDescrizione->setText(descrizione);
        window.txtCodice->setText(QStringLiteral("IT-01"));
        window.txtNazione->setText(QStringLiteral("Italia"));
        window.txtAnno->setText(QStringLiteral("2002"));
    }
    // Shows card n of the card file, through the navigation commands.
    void showCard(int n)
    {
        click("cmdPrimo");
        for (int i = 1; i < n; ++i)
            click("cmdAvanti");
        QCOMPARE(window.lblPosizione->text(), QString::number(n));
    }
};

// Text for the table only. The /dev/full row names the link that the writer meets in the card
// file's place.
QString failedSaveOutcome(Fault fault)
{
    return fault == Fault::FullDevice ? QStringLiteral("error shown (a link is never opened), nothing saved")
                                      : QStringLiteral("error shown, nothing reported saved");
}

// Cards described "Altra 1" to "Altra count". exportDocument relies on that word not appearing in
// the cards of cardRecords.
QByteArray otherCards(int count)
{
    QByteArray bytes;
    for (int i = 1; i <= count; ++i)
        bytes += cardWith(QStringLiteral("Altra %1").arg(i)).encode();
    return bytes;
}

// Replaces the 1-based n-th record. For n = 2 it replaces bytes kRecordSize to 2 * kRecordSize -
// 1. The array is taken by value, so the caller's copy stays as it was.
QByteArray withRecord(QByteArray file, int n, const QByteArray &record)
{
    return file.replace((n - 1) * kRecordSize, kRecordSize, record);
}

}

class TestFaults : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function. A window that hides itself, such as the password window
    // after a change, then cannot end the application while later cases still run.
    void init();
    // Runs once after every test function and prints the outcomes table, one row per recorded
    // case, in the order the cases ran.
    void cleanupTestCase();

    void cardAppend_data();
    void cardAppend();
    void cardOverwrite_data();
    void cardOverwrite();
    void photoStore_data();
    void photoStore();
    void passwordChange_data();
    void passwordChange();
    void attachmentCopy_data();
    void attachmentCopy();
    void exportDocument_data();
    void exportDocument();
    void exportDocumentOnAFailingDevice_data();
    void exportDocumentOnAFailingDevice();
    void webcamStill_data();
    void webcamStill();

    void cardFileInPlaceOfTheSave_data();
    void cardFileInPlaceOfTheSave();
    void cardFileInPlaceOfTheReaders_data();
    void cardFileInPlaceOfTheReaders();
    void cardFileSparseReadsPromptly();

private slots:
    // A link, a special file or a folder where a file is written or read.
    void photoStoreInTheWay_data();
    void photoStoreInTheWay();
    void passwordChangeInTheWay_data();
    void passwordChangeInTheWay();
    void attachmentCopyInTheWay_data();
    void attachmentCopyInTheWay();
    void exportDocumentInTheWay_data();
    void exportDocumentInTheWay();
    void webcamStillInTheWay_data();
    void webcamStillInTheWay();
    void photoReadersOnSpecialFiles_data();
    void photoReadersOnSpecialFiles();
    void passwordReadOnSpecialFiles_data();
    void passwordReadOnSpecialFiles();
    void attachmentSourceOnSpecialFiles_data();
    void attachmentSourceOnSpecialFiles();
    void attachmentOpen_data();
    void attachmentOpen();
};

void TestFaults::init()
{
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestFaults::cleanupTestCase()
{
    // Column widths fit the longest labels used in this file; the lost column is the qint64
    // printed with %lld.
    qInfo("%-22s | %-20s | %-62s | %s", "fault", "writer", "outcome", "bytes lost");
    for (const Outcome &o : outcomes())
        qInfo("%-22s | %-20s | %-62s | %lld", qPrintable(o.fault), qPrintable(o.writer), qPrintable(o.outcome), o.lost);
}

// ---- the card editor's save of a new card ----------------------------------

void TestFaults::cardAppend_data()
{
    // One row per fault; each row builds its own Stage.
    QTest::addColumn<Fault>("fault");
    QTest::newRow("size limit") << Fault::SizeLimit;
    QTest::newRow("full tmpfs") << Fault::FullDisk;
    QTest::newRow("/dev/full") << Fault::FullDevice;
    QTest::newRow("folder in place") << Fault::FolderInPlace;
    QTest::newRow("replaced while open") << Fault::Replaced;
}

// Seeds two cards, opens the editor and types a third card. Only then is the fault put in place,
// before the snapshot and before the Save click.
void TestFaults::cardAppend()
{
    QFETCH(Fault, fault);
    Stage stage(fault);
    STAGE_OR_SKIP(stage);
    // Two records on disk before the window opens: a failed append must leave exactly these bytes.
    stage.write(kCardFile, cardRecords(2));
    Editor e;
    e.fillRequired(QStringLiteral("Terza"));
    stage.spoil(kCardFile);
    if (fault == Fault::Replaced) {
        // Another catalogue takes the file's place while the card is typed:
        // the new card belongs after its cards, which stay as they are.
        stage.replace(kCardFile, otherCards(3));
        e.dialogs.expectMessageDlg(ModalResult::Ok, kInserted);
    } else {
        // Every fault except Replaced must end in the archive-access error dialog.
        e.dialogs.expectMessageDlg(ModalResult::Ok, ErroreAccessoArchivio());
    }
    // Taken after spoil and replace, so the bytes that must survive are the ones on disk at the
    // moment of the click.
    const Snapshot before = stage.snap();
    {
        // Room for part of the third record.
        const auto limit = stage.during(2 * kRecordSize + 1000);
        e.click("cmdSalva");
    }
    VERIFY_DIALOGS_DONE(e.dialogs);
    const Snapshot after = stage.snap();
    if (fault == Fault::Replaced) {
        // Position 4: the three cards of the replacement come first, then the new one.
        QCOMPARE(e.window.lblPosizione->text(), QStringLiteral("4"));
        // The bytes from the end of the third record onward must be exactly the new card's record,
        // as RaccogliScheda().encode() gives it.
        QCOMPARE(after.files.value(kCardFile).mid(3 * kRecordSize), e.window.RaccogliScheda().encode());
        account(fault, "card save (append)", QStringLiteral("saved after the new file's cards, reported saved"),
                before, after, false);
    } else {
        // The first dialog the script saw must have been shown as an error.
        QCOMPARE(e.dialogs.calls().first().type, MsgDlgType::Error);
        // An empty position label means the typed card is not taken as stored.
        QCOMPARE(e.window.lblPosizione->text(), QString());
        // The typed description stays on screen, so the user can save again once the disk is
        // fixed.
        QCOMPARE(e.window.txtDescrizione->text(), QStringLiteral("Terza"));
        account(fault, "card save (append)", failedSaveOutcome(fault), before, after, true);
    }
}

// ---- the card editor's save over the card on screen ------------------------

void TestFaults::cardOverwrite_data()
{
    QTest::addColumn<Fault>("fault");
    // Used only by the Replaced rows; the other rows carry an empty array.
    QTest::addColumn<QByteArray>("replacement"); // for a file replaced while open
    // True where the save must succeed and report kUpdated.
    QTest::addColumn<bool>("saved");
    QTest::newRow("size limit inside the record") << Fault::SizeLimit << QByteArray() << false;
    // Rewriting a record in place needs no new room.
    QTest::newRow("full tmpfs") << Fault::FullDisk << QByteArray() << true;
    QTest::newRow("/dev/full") << Fault::FullDevice << QByteArray() << false;
    QTest::newRow("folder in place") << Fault::FolderInPlace << QByteArray() << false;
    // The card on screen is card 2 whatever the file holds there now.
    QTest::newRow("replaced by other cards") << Fault::Replaced << otherCards(3) << true;
    // Record 2 of this replacement is the original second record, so card 2 reads the same while
    // cards 1 and 3 differ.
    QTest::newRow("replaced by other cards, card 2 the same") << Fault::Replaced
                                                              << withRecord(otherCards(3), 2, cardRecords(2).mid(kRecordSize))
                                                              << true;
}

void TestFaults::cardOverwrite()
{
    QFETCH(Fault, fault);
    QFETCH(QByteArray, replacement);
    QFETCH(bool, saved);
    Stage stage(fault);
    STAGE_OR_SKIP(stage);
    // Three cards, so a save of card 2 has records on both sides that must stay as they are.
    stage.write(kCardFile, cardRecords(3));
    // A stored photo for card 2 that the save must also leave unharmed.
    stage.write(photoName(2), test::jpegBytes(QSize(40, 30)));
    Editor e;
    e.showCard(2);
    e.window.txtZecca->setText(QStringLiteral("Roma"));
    stage.spoil(kCardFile);
    if (fault == Fault::Replaced)
        stage.replace(kCardFile, replacement);
    e.dialogs.expectMessageDlg(ModalResult::Ok, saved ? kUpdated : ErroreAccessoArchivio());
    // Not const: when the save succeeds, the expected card file is patched below.
    Snapshot before = stage.snap();
    {
        // The limit falls inside card 2: part of the new record would fit.
        const auto limit = stage.during(kRecordSize + 1000);
        e.click("cmdSalva");
    }
    VERIFY_DIALOGS_DONE(e.dialogs);
    // Whether or not the save worked, the editor stays on card 2 with the edit on screen.
    QCOMPARE(e.window.lblPosizione->text(), QStringLiteral("2"));
    QCOMPARE(e.window.txtZecca->text(), QStringLiteral("Roma"));
    if (saved) {
        // The expected file is the file from before with record 2 replaced by the form's record.
        // For a 3-card file, records 1 and 3 must match byte for byte.
        before.files[kCardFile] = withRecord(before.files.value(kCardFile), 2, e.window.RaccogliScheda().encode());
        account(fault, "card save (overwrite)",
                fault == Fault::Replaced ? QStringLiteral("saved over card 2 of the new file, its other cards intact")
                                         : QStringLiteral("saved in place, reported saved, other cards intact"),
                before, stage.snap(), true);
    } else {
        QCOMPARE(e.dialogs.calls().first().type, MsgDlgType::Error);
        account(fault, "card save (overwrite)", failedSaveOutcome(fault), before, stage.snap(), true);
    }
}

// ---- the photo stored with a save ------------------------------------------

void TestFaults::photoStore_data()
{
    // No /dev/full row here.
    QTest::addColumn<Fault>("fault");
    QTest::newRow("size limit") << Fault::SizeLimit;
    QTest::newRow("full tmpfs") << Fault::FullDisk;
    QTest::newRow("folder in place") << Fault::FolderInPlace;
    QTest::newRow("replaced while open") << Fault::Replaced;
}

void TestFaults::photoStore()
{
    QFETCH(Fault, fault);
    Stage stage(fault);
    STAGE_OR_SKIP(stage);
    // One card and its stored 40×30 photo; the picked 300×300 noisy image is to replace that
    // photo.
    stage.write(kCardFile, cardRecords(1));
    stage.write(photoName(1), test::jpegBytes(QSize(40, 30)));
    Editor e;
    e.showCard(1);
    const QImage picked = test::noisyImage(QSize(300, 300));
    if (fault == Fault::Replaced) {
        // Another photo takes the stored one's place; the user changes only
        // the text, so the photo on screen is not written over it.
        stage.replace(photoName(1), test::jpegBytes(QSize(64, 48)));
        e.window.txtZecca->setText(QStringLiteral("Roma"));
        e.dialogs.expectMessageDlg(ModalResult::Ok, kUpdated);
    } else {
        // Spoils the photo path only; the card file stays writable, so the card part of the save
        // can succeed.
        stage.spoil(photoName(1));
        e.window.setPhoto(picked);
        e.dialogs.expectMessageDlg(ModalResult::Ok, kUpdated);
        // The second dialog, answered with Ok and checked below, is the photo warning.
        e.dialogs.expectMessageDlg(ModalResult::Ok);
    }
    // Not const: the card file's expected bytes are set once the save is done.
    Snapshot before = stage.snap();
    {
        // Room for the card, rewritten in place, not for the new photo.
        const auto limit = stage.during(kRecordSize + 1000);
        e.click("cmdSalva");
    }
    VERIFY_DIALOGS_DONE(e.dialogs);
    // With one card on file, the whole card file must equal the form's single record.
    before.files[kCardFile] = e.window.RaccogliScheda().encode();
    if (fault == Fault::Replaced) {
        account(fault, "photo store", QStringLiteral("card saved, the new photo file kept as it is"), before,
                stage.snap(), true);
        return;
    }
    // calls().at(1) is the second dialog, which comes after the kUpdated message.
    const test::DialogCall warning = e.dialogs.calls().at(1);
    QCOMPARE(warning.type, MsgDlgType::Warning);
    QVERIFY(warning.text.contains(QStringLiteral("foto")));
    // The picture stays on screen and is not taken for stored: the next save tries again.
    QCOMPARE(e.window.photo(), picked);
    // storedAs() staying empty is what makes the next save try to store the photo again.
    QVERIFY(e.window.cardPhoto().storedAs().isEmpty());
    account(fault, "photo store", QStringLiteral("card saved, photo warning shown, photo kept on screen"), before,
            stage.snap(), true);
}

// ---- the password change ---------------------------------------------------

void TestFaults::passwordChange_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::newRow("size limit") << Fault::SizeLimit;
    QTest::newRow("full tmpfs") << Fault::FullDisk;
    QTest::newRow("folder in place") << Fault::FolderInPlace;
    QTest::newRow("replaced while open") << Fault::Replaced;
}

void TestFaults::passwordChange()
{
    QFETCH(Fault, fault);
    Stage stage(fault);
    STAGE_OR_SKIP(stage);
    // The stored value is the upper-case form of what the user types: "monete2002" is checked
    // against EncryptHex("MONETE2002"), and the new "collezione" is expected stored as
    // EncryptHex("COLLEZIONE").
    const QByteArray value = EncryptHex(QStringLiteral("MONETE2002")).toLatin1();
    // Besides the key, the file holds a comment line, CRLF endings and a lone 0xE8 byte that is
    // not valid UTF-8. A rewrite that re-encoded the text would change bytes that bytesLost
    // counts.
    stage.write(kPasswordFile, "; installazione\r\n[Accesso]\r\nValore=" + value + "\r\n[Altro]\r\nNota=\xE8\r\n");
    stage.spoil(kPasswordFile);
    test::ScriptedDialogs dialogs;
    TfrmCambiaPassword window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    test::typeText(window.txtPasswordOld, QStringLiteral("monete2002"));
    test::typeText(window.txtPasswordNew, QStringLiteral("collezione"));
    test::typeText(window.txtConferma, QStringLiteral("collezione"));
    // LF endings and a section the original lacked, so the check below shows that the change is
    // made in the new file and not in the one read at opening.
    const QByteArray replacement = "[Accesso]\nValore=" + value + "\n[Backup]\nData=2024\n";
    if (fault == Fault::Replaced) {
        // A restored copy takes the file's place while the window is open:
        // the change goes into it and every other line of it stays.
        stage.replace(kPasswordFile, replacement);
        dialogs.expectMessage(kChanged);
    } else {
        // A folder cannot be read: the stored password reads as none.
        dialogs.expectMessage(fault == Fault::FolderInPlace ? kWrongOld : kChangeError);
    }
    Snapshot before = stage.snap();
    {
        // A 10-byte limit, far below the file's present size.
        const auto limit = stage.during(10);
        QTest::mouseClick(window.cmdOK, Qt::LeftButton);
    }
    VERIFY_DIALOGS_DONE(dialogs);
    if (fault == Fault::Replaced) {
        // A successful change closes the window.
        QVERIFY(!window.isVisible());
        // The expected file is the replacement with only Valore in [Accesso] changed, as
        // iniWithValue builds it.
        before.files[kPasswordFile] = iniWithValue(replacement, QStringLiteral("Accesso"), QStringLiteral("Valore"),
                                                   EncryptHex(QStringLiteral("COLLEZIONE")));
        account(fault, "password change", QStringLiteral("changed in the new file, its other lines kept"), before,
                stage.snap(), true);
        return;
    }
    // On failure the window stays open with what was typed.
    QVERIFY(window.isVisible());
    account(fault, "password change",
            fault == Fault::FolderInPlace ? QStringLiteral("old password called wrong, nothing changed")
                                          : QStringLiteral("change error shown, window stays, nothing changed"),
            before, stage.snap(), true);
}

// ---- the attachment copy ---------------------------------------------------

void TestFaults::attachmentCopy_data()
{
    QTest::addColumn<Fault>("fault");
    // Says whether the fault sits in the store or in the file the user picks.
    QTest::addColumn<QString>("where"); // "store": the stored copy's place; "source": the picked file
    QTest::newRow("size limit") << Fault::SizeLimit << "store";
    QTest::newRow("full tmpfs") << Fault::FullDisk << "store";
    QTest::newRow("folder in the store") << Fault::FolderInPlace << "store";
    QTest::newRow("folder picked") << Fault::FolderInPlace << "source";
    QTest::newRow("source replaced by a folder during the question") << Fault::Replaced << "source";
}

void TestFaults::attachmentCopy()
{
    QFETCH(Fault, fault);
    QFETCH(QString, where);
    Stage stage(fault);
    STAGE_OR_SKIP(stage);
    const QByteArray old = "%PDF la scheda di prima";
    stage.write(kStore + QStringLiteral("scheda.pdf"), old);
    // A second attachment that must survive whatever happens to scheda.pdf.
    stage.write(kStore + QStringLiteral("altro.pdf"), "un altro allegato");
    // 200000 bytes, twice the 100000-byte size limit set below, so a copy under the limit stops
    // halfway.
    QString picked = stage.outside(QStringLiteral("scheda.pdf"), QByteArray(200000, 'n'));
    if (fault == Fault::FolderInPlace && where == QLatin1String("source")) {
        QFile::remove(picked);
        QVERIFY(QDir().mkdir(picked));
    }

    test::ScriptedDialogs dialogs;
    Wiring wiring{catalogueWindowOpeners()};
    TfrmArchivio editor{TCategoria::Cent_01, wiring};
    editor.show();
    // The slot's name before the copy; the slot must still show it after the failure.
    editor.lblFile01->setText(QStringLiteral("precedente.pdf"));
    TfrmAllegaCartella window{&editor, wiring};
    window.lblMemory->setText(QStringLiteral("cent_01"));
    window.showAttachmentsOf(editor);
    window.show();

    // Only the store rows spoil the stored copy; the source rows leave the store alone.
    if (where == QLatin1String("store"))
        stage.spoil(kStore + QStringLiteral("scheda.pdf"));
    dialogs.expectOpenFile(picked);
    // The overwrite question is expected unless a folder stands at the stored name in the store.
    if (fault != Fault::FolderInPlace || where == QLatin1String("source"))
        dialogs.expectMessageDlg(ModalResult::Yes, kAskOverwrite);
    if (fault == Fault::Replaced) {
        // The first dialog is the file dialog; the change comes with the next, the question.
        dialogs.onNextDialog([&dialogs, picked] {
            dialogs.onNextDialog([picked] {
                QFile::remove(picked);
                QDir().mkdir(picked);
            });
        });
    }
    // Whatever the row, the copy must end in the copy-failed message shown as a warning.
    dialogs.expectMessageDlg(ModalResult::Ok, TfrmAllegaCartella::copyFailedMessage());
    const Snapshot before = stage.snap();
    {
        const auto limit = stage.during(100000);
        QTest::mouseClick(window.btnSfoglia01, Qt::LeftButton);
    }
    VERIFY_DIALOGS_DONE(dialogs);
    QCOMPARE(dialogs.calls().last().type, MsgDlgType::Warning);
    QCOMPARE(window.txtFile01->text(), QStringLiteral("precedente.pdf"));
    // The two source rows get their own writer label in the table.
    account(fault, where == QLatin1String("source") ? "attachment copy (read)" : "attachment copy",
            QStringLiteral("copy failure shown, slot keeps its name"), before, stage.snap(), true);
}

// ---- the export document ---------------------------------------------------

void TestFaults::exportDocument_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::newRow("size limit") << Fault::SizeLimit;
    QTest::newRow("full tmpfs") << Fault::FullDisk;
    QTest::newRow("folder in place") << Fault::FolderInPlace;
    QTest::newRow("card file replaced while open") << Fault::Replaced;
}

void TestFaults::exportDocument()
{
    QFETCH(Fault, fault);
    Stage stage(fault);
    STAGE_OR_SKIP(stage);
    stage.write(kCardFile, cardRecords(3));
    // A previous export in place: a failed export must leave it byte for byte.
    stage.write(kExportFile, "<html>the export before</html>");
    test::ScriptedDialogs dialogs;
    TfrmExp window(nullptr, TCategoria::Cent_01);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    stage.spoil(kExportFile);
    dialogs.expectMessageDlg(ModalResult::Yes, kAskExport);
    if (fault == Fault::Replaced) {
        // The export writes the grid it shows and never the card file.
        stage.replace(kCardFile, otherCards(2));
        // After a successful export the open question is answered No, so nothing is launched.
        dialogs.expectMessageDlg(ModalResult::No, kAskOpen);
    } else {
        dialogs.expectMessage(kExportFailed);
    }
    Snapshot before = stage.snap();
    {
        const auto limit = stage.during(1000);
        QTest::mouseClick(window.cmdEsporta, Qt::LeftButton);
    }
    VERIFY_DIALOGS_DONE(dialogs);
    if (fault == Fault::Replaced) {
        const QByteArray document = stage.read(kExportFile);
        // The export must hold the third seeded card and none of the replacement's cards.
        QVERIFY(document.contains("Moneta 3"));
        QVERIFY(!document.contains("Altra"));
        // The export file is rewritten on success, so only the other files, the replaced card file
        // included, must be unchanged.
        before.files.remove(kExportFile);
        account(fault, "export document", QStringLiteral("grid on screen exported, the new card file untouched"),
                before, stage.snap(), true);
        return;
    }
    account(fault, "export document", QStringLiteral("export failure shown, no open question"), before, stage.snap(),
            true);
}

void TestFaults::exportDocumentOnAFailingDevice_data()
{
    // "failing" selects the test device; any other value is opened as a device path.
    QTest::addColumn<QString>("device");
    QTest::newRow("/dev/full") << "/dev/full";
    QTest::newRow("a device failing past 100 bytes") << "failing";
}

void TestFaults::exportDocumentOnAFailingDevice()
{
    QFETCH(QString, device);
    // The window writes through a temporary file and a rename, which never
    // reaches a device: the document's writer is driven on the device here.
    std::unique_ptr<QIODevice> out;
    if (device == QLatin1String("failing")) {
        // A test device that, as the row name says, fails past 100 bytes; nothing is written to
        // disk.
        out = std::make_unique<test::FailingDevice>(QByteArray(), -1, 100);
    } else {
        auto file = std::make_unique<QFile>(device);
        // Unbuffered, so each write reaches /dev/full and fails there, not at a later flush.
        QVERIFY(file->open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        out = std::move(file);
    }
    // Stays false unless a FileError reaches the catch below; a document that finishes without
    // throwing fails the case.
    bool failed = false;
    try {
        FoglioEsportazione document(*out, descriptor(TCategoria::Cent_01));
        document.writeHead();
        // 50 rows make the document far longer than the 100 bytes the failing device takes.
        for (int row = 0; row < 50; ++row)
            document.writeRow([](int column) { return QStringLiteral("valore %1").arg(column); });
        document.finish();
    } catch (const FileError &) {
        failed = true;
    }
    QVERIFY(failed);
    // Nothing on disk is involved, so the row records 0 bytes lost.
    outcomes() << Outcome{device == QLatin1String("failing") ? QStringLiteral("failing device")
                                                              : QStringLiteral("/dev/full"),
                          QStringLiteral("export document"), QStringLiteral("the writer fails (FileError)"), 0};
}

// ---- the webcam still ------------------------------------------------------

void TestFaults::webcamStill_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::newRow("size limit") << Fault::SizeLimit;
    QTest::newRow("full tmpfs") << Fault::FullDisk;
    QTest::newRow("folder in place") << Fault::FolderInPlace;
}

void TestFaults::webcamStill()
{
    QFETCH(Fault, fault);
    Stage stage(fault);
    STAGE_OR_SKIP(stage);
    // A still already saved at the path the save dialog will return.
    stage.write(QStringLiteral("Foto.jpg"), test::jpegBytes(QSize(40, 30)));
    test::ScriptedDialogs dialogs;
    Wiring wiring{catalogueWindowOpeners()};
    TfrmArchivio editor{TCategoria::Cent_01, wiring};
    editor.show();
    auto camera = std::make_unique<test::HandCamera>();
    // Taken before the camera is moved into the window, since the unique_ptr is empty after the
    // move.
    const std::shared_ptr<FrameMailbox> mailbox = camera->mailbox();
    TfrmWebCam window(&editor, wiring, std::move(camera));
    window.lblMemory->setText(QStringLiteral("cent_01"));
    window.show();
    QTest::mouseClick(window.btnAccendi, Qt::LeftButton);
    const QImage frame = test::noisyImage(QSize(640, 480)).convertToFormat(QImage::Format_RGB32);
    bool posted = false;
    // The frame is posted from a separate thread that is joined before the check, so the post is
    // over when posted is read.
    std::thread([&] { posted = mailbox->post(frame); }).join();
    QVERIFY(posted);
    // Runs the event loop until the window's latest frame equals the posted one, or until
    // qWaitFor's default timeout runs out.
    QVERIFY(QTest::qWaitFor([&] { return window.latestFrame() == frame; }));
    QTest::mouseClick(window.btnCattura, Qt::LeftButton);

    // Spoiled only after the capture, so the fault affects the save alone.
    stage.spoil(QStringLiteral("Foto.jpg"));
    dialogs.expectSaveFile(stage.file(QStringLiteral("Foto.jpg")));
    dialogs.expectMessageDlg(ModalResult::Ok, TfrmWebCam::saveFailedMessage());
    const Snapshot before = stage.snap();
    {
        const auto limit = stage.during(1000);
        QTest::mouseClick(window.btnSalvaFotogramma, Qt::LeftButton);
    }
    VERIFY_DIALOGS_DONE(dialogs);
    QCOMPARE(dialogs.calls().last().type, MsgDlgType::Warning);
    // The captured still stays on screen after the failed save.
    QCOMPARE(window.imgTarget->image(), frame);
    account(fault, "webcam still", QStringLiteral("save failure shown, the still stays"), before, stage.snap(), true);
}

// ---- special files and links where a writer writes or a reader reads ------

namespace {

// The store-folder row makes sense only for writers whose file sits in a subfolder: Foto_Monete
// for photos, Documenti_Allegati for attachments.
void addWriterRows(bool withStoreFolder)
{
    QTest::addColumn<InTheWay>("inTheWay");
    QTest::newRow("link to a file outside") << InTheWay::OutsideLink;
    QTest::newRow("dangling link") << InTheWay::DanglingLink;
    QTest::newRow("FIFO") << InTheWay::Fifo;
    QTest::newRow("device node") << InTheWay::Device;
    QTest::newRow("folder") << InTheWay::Folder;
    if (withStoreFolder)
        QTest::newRow("store folder is a link") << InTheWay::StoreFolderLink;
}

// Files whose reading would block, never end or take 8 GB.
void addReaderRows()
{
    QTest::addColumn<InTheWay>("inTheWay");
    QTest::newRow("FIFO") << InTheWay::Fifo;
    QTest::newRow("link to /dev/zero") << InTheWay::ZeroLink;
    QTest::newRow("sparse 8 GB file") << InTheWay::Sparse;
}

QString inTheWayName(InTheWay kind)
{
    switch (kind) {
    case InTheWay::OutsideLink: return QStringLiteral("link to outside file");
    case InTheWay::DanglingLink: return QStringLiteral("dangling link");
    case InTheWay::Fifo: return QStringLiteral("FIFO");
    case InTheWay::Device: return QStringLiteral("device node");
    case InTheWay::Folder: return QStringLiteral("folder");
    case InTheWay::StoreFolderLink: return QStringLiteral("store folder is a link");
    case InTheWay::ZeroLink: return QStringLiteral("link to /dev/zero");
    case InTheWay::Sparse: return QStringLiteral("sparse 8 GB file");
    }
    return {};
}

// lstat does not follow links, so a link is seen as a link. On failure the mode is set to 0, so a
// path that vanished compares as a different type.
struct stat lstatOf(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        st.st_mode = 0;
    return st;
}

// The path a link points to, compared with m_outside to show a dangling link still points where it
// did.
QString linkTarget(const QString &path)
{
    return QFile::symLinkTarget(path);
}

// Puts one of those in a file's place (or, for a store folder that is a
// link, in its folder's place) and checks afterwards that it is unchanged.
class Obstacle {
public:
    // `outsideBytes` is what the file outside holds, where there is one.
    Obstacle(const QString &path, InTheWay kind, const QString &outsideFolder, const QByteArray &outsideBytes)
        : m_path(path), m_kind(kind), m_outsideBytes(outsideBytes)
    {
        // The outside copy takes the same file name under fuori/ in the given folder, which must
        // end in a slash, as userFolder's does.
        const QString name = QFileInfo(path).fileName();
        m_outside = outsideFolder + QStringLiteral("fuori/") + name;
        QDir().mkpath(QFileInfo(m_outside).path());
        // Moves the whole store folder, with what it holds (altro.pdf in the attachment cases), to
        // fuori/. The empty fuori/ made just above is removed first so the rename has a free
        // target.
        if (kind == InTheWay::StoreFolderLink) {
            // The store folder moved elsewhere with what it holds, and a link
            // to it in its place; the file keeps its name inside.
            m_place = QFileInfo(path).path();
            QDir().mkpath(m_place);
            QDir().rmdir(QFileInfo(m_outside).path());
            QVERIFY(QDir().rename(m_place, QFileInfo(m_outside).path()));
        } else {
            m_place = path;
        }
        // The file's folder may not exist yet, for example Foto_Monete.
        QDir().mkpath(QFileInfo(m_place).path());
        // Clears a seeded file at that path; for a store-folder link the folder was already
        // renamed away.
        QFile::remove(m_place);
        const QByteArray place = QFile::encodeName(m_place);
        switch (kind) {
        case InTheWay::OutsideLink:
        case InTheWay::StoreFolderLink:
            writeOutside();
            // A file link for OutsideLink, a folder link for StoreFolderLink; in both cases the
            // target is written first.
            QVERIFY(QFile::link(kind == InTheWay::OutsideLink ? m_outside : QFileInfo(m_outside).path(), m_place));
            break;
        case InTheWay::DanglingLink:
            // m_outside is never written, so the link points to nothing.
            QVERIFY(QFile::link(m_outside, m_place));
            break;
        case InTheWay::Fifo:
            QVERIFY(::mkfifo(place.constData(), 0600) == 0);
            break;
        case InTheWay::Device:
            // The numbers of /dev/null: harmless if anything did write to it.
            if (::mknod(place.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
                m_refused = QStringLiteral("mknod refused here: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            break;
        case InTheWay::Folder:
            QVERIFY(QDir().mkdir(m_place));
            break;
        case InTheWay::ZeroLink:
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), m_place));
            break;
        case InTheWay::Sparse: {
            QFile f(m_place);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Sets the size to 8 << 30 bytes without writing any, so the file takes almost no room
            // on disk.
            QVERIFY(::ftruncate(f.handle(), off_t(8) << 30) == 0);
            break;
        }
        }
        // Taken after the obstacle is in place; verifyUnchanged compares its type and inode.
        m_before = lstatOf(m_place);
        // What fuori/ holds now, so that a temporary file a writer drops beside the target shows
        // up later.
        m_outsideEntries = outsideEntries();
    }

    // Empty when the obstacle is in place, else why it cannot be.
    QString refused() const { return m_refused; }
    QString path() const { return m_path; }

    // Same type and same inode mean nothing was put in place of the obstacle. A writer renaming a
    // temporary file over a link would leave a regular file with a new inode.
    void verifyUnchanged() const
    {
        const struct stat now = lstatOf(m_place);
        QCOMPARE(now.st_mode & S_IFMT, m_before.st_mode & S_IFMT);
        QCOMPARE(now.st_ino, m_before.st_ino);
        switch (m_kind) {
        case InTheWay::OutsideLink:
        case InTheWay::StoreFolderLink: {
            QFile f(m_outside);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // The file a link leads to must hold the bytes it was given, and its folder no new
            // entry.
            QCOMPARE(f.readAll(), m_outsideBytes);
            QCOMPARE(outsideEntries(), m_outsideEntries);
            break;
        }
        case InTheWay::DanglingLink:
            // A write through a dangling link would create the file it points to; it must still
            // point to m_outside, and m_outside must still not exist.
            QCOMPARE(linkTarget(m_place), m_outside);
            QVERIFY(!QFileInfo::exists(m_outside));
            break;
        case InTheWay::Device:
            QCOMPARE(now.st_rdev, makedev(1, 3));
            break;
        case InTheWay::Folder:
            // A folder in a file's place must not have gained anything written into it.
            QVERIFY(QDir(m_place).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
            break;
        // Type and inode are all these cases check.
        case InTheWay::Fifo:
        case InTheWay::ZeroLink:
        case InTheWay::Sparse:
            break;
        }
    }

private:
    // Lists fuori/, the folder of the link target.
    QStringList outsideEntries() const
    {
        return QDir(QFileInfo(m_outside).path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    void writeOutside() const
    {
        QFile f(m_outside);
        if (!f.open(QIODevice::WriteOnly) || f.write(m_outsideBytes) != m_outsideBytes.size())
            qFatal("cannot write a fixture");
    }

    QString m_path;
    // The file's own path, or the store folder's path when the folder itself is the link.
    QString m_place;
    QString m_outside;
    InTheWay m_kind;
    QByteArray m_outsideBytes;
    QString m_refused;
    QStringList m_outsideEntries;
    struct stat m_before {};
};

// A QVERIFY inside the Obstacle constructor only returns from the constructor, so the failed-test
// check must come first; a refusal from mknod then skips the row.
#define OBSTACLE_OR_SKIP(obstacle)                                                                            \
    if (QTest::currentTestFailed())                                                                           \
        return;                                                                                               \
    if (!(obstacle).refused().isEmpty())                                                                      \
    QSKIP(qPrintable((obstacle).refused()))

// A folder beside the program folder, where the user's own files are.
QString userFolder(const Stage &stage)
{
    return QDir::cleanPath(stage.path() + QStringLiteral("../Documenti utente")) + u'/';
}

// Records the case for the closing table and checks that what stood in the
// way, what it points to and the rest of the program folder are as before.
void accountInTheWay(InTheWay kind, const char *who, const QString &outcome, const Obstacle &obstacle,
                     const Snapshot &before, const Snapshot &after)
{
    // The row is recorded before the checks, so a failing case still appears in the table.
    outcomes() << Outcome{inTheWayName(kind), QString::fromLatin1(who), outcome, bytesLost(before, after)};
    obstacle.verifyUnchanged();
    QCOMPARE(bytesLost(before, after), 0);
    QCOMPARE(after.entries, before.entries); // no temporary file left, nothing new
}

// The process's peak memory must not come near what the file declares.
class MemoryWatch {
public:
    // Keeps the peak before the reader runs. The check then limits the growth of the peak,
    // whatever the process had used before.
    MemoryWatch() : m_before(test::peakMemoryMB()) {}
    // 512 MB is far below the 8 GB a sparse file declares, and /dev/zero never ends.
    void verify() const { QVERIFY2(test::peakMemoryMB() - m_before < 512, "a reader took memory near the file's size"); }

private:
    qint64 m_before;
};

}

void TestFaults::photoStoreInTheWay_data()
{
    addWriterRows(true);
}

void TestFaults::photoStoreInTheWay()
{
    QFETCH(InTheWay, inTheWay);
    // FolderInPlace serves only to give a plain folder; spoil is never called in these cases.
    Stage stage(Fault::FolderInPlace); // a plain program folder
    stage.write(kCardFile, cardRecords(1));
    // The obstacle stands at card 1's photo path, and the outside file holds a small JPEG that
    // must not be overwritten.
    const Obstacle obstacle(stage.file(photoName(1)), inTheWay, userFolder(stage), test::jpegBytes(QSize(40, 30)));
    OBSTACLE_OR_SKIP(obstacle);
    Editor e;
    e.showCard(1);
    const QImage picked = test::noisyImage(QSize(300, 300));
    e.window.setPhoto(picked);
    e.dialogs.expectMessageDlg(ModalResult::Ok, kUpdated);
    e.dialogs.expectMessageDlg(ModalResult::Ok);
    // Taken with the obstacle already in place, so its entry is part of what must not change.
    Snapshot before = stage.snap();
    e.click("cmdSalva");
    VERIFY_DIALOGS_DONE(e.dialogs);
    const test::DialogCall warning = e.dialogs.calls().at(1);
    QCOMPARE(warning.type, MsgDlgType::Warning);
    QVERIFY(warning.text.contains(QStringLiteral("foto")));
    QCOMPARE(e.window.photo(), picked);
    // The card itself is saved; only the photo write is refused.
    before.files[kCardFile] = e.window.RaccogliScheda().encode();
    accountInTheWay(inTheWay, "photo store", QStringLiteral("card saved, photo warning shown, nothing written"),
                    obstacle, before, stage.snap());
}

void TestFaults::passwordChangeInTheWay_data()
{
    addWriterRows(false);
}

void TestFaults::passwordChangeInTheWay()
{
    QFETCH(InTheWay, inTheWay);
    Stage stage(Fault::FolderInPlace);
    const QByteArray outside = "[Accesso]\r\nValore=" + EncryptHex(QStringLiteral("MONETE2002")).toLatin1() + "\r\n";
    const Obstacle obstacle(stage.file(kPasswordFile), inTheWay, userFolder(stage), outside);
    OBSTACLE_OR_SKIP(obstacle);
    test::ScriptedDialogs dialogs;
    TfrmCambiaPassword window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    test::typeText(window.txtPasswordOld, QStringLiteral("monete2002"));
    test::typeText(window.txtPasswordNew, QStringLiteral("collezione"));
    test::typeText(window.txtConferma, QStringLiteral("collezione"));
    // Only the file a link leads to can be read: the old password checks out
    // there, and the write fails. Nothing else holds a password.
    const bool readable = inTheWay == InTheWay::OutsideLink;
    // Only through a link to a real file can the stored password be read; every other obstacle
    // leaves the old password unchecked.
    dialogs.expectMessage(readable ? kChangeError : kWrongOld);
    const Snapshot before = stage.snap();
    QTest::mouseClick(window.cmdOK, Qt::LeftButton);
    VERIFY_DIALOGS_DONE(dialogs);
    QVERIFY(window.isVisible());
    accountInTheWay(inTheWay, "password change",
                    readable ? QStringLiteral("change error shown, nothing written")
                             : QStringLiteral("old password called wrong, nothing written"),
                    obstacle, before, stage.snap());
}

void TestFaults::attachmentCopyInTheWay_data()
{
    addWriterRows(true);
}

void TestFaults::attachmentCopyInTheWay()
{
    QFETCH(InTheWay, inTheWay);
    Stage stage(Fault::FolderInPlace);
    stage.write(kStore + QStringLiteral("altro.pdf"), "un altro allegato");
    // The outside file has the same name as the stored copy the copy would create.
    const Obstacle obstacle(stage.file(kStore + QStringLiteral("scheda.pdf")), inTheWay, userFolder(stage),
                            "%PDF un file fuori dal programma");
    OBSTACLE_OR_SKIP(obstacle);
    // Picked from its own subfolder, so it does not collide with fuori/scheda.pdf in the same user
    // folder.
    const QString picked = stage.outside(QStringLiteral("scelto/scheda.pdf"), QByteArray(200000, 'n'));

    test::ScriptedDialogs dialogs;
    Wiring wiring{catalogueWindowOpeners()};
    TfrmArchivio editor{TCategoria::Cent_01, wiring};
    editor.show();
    editor.lblFile01->setText(QStringLiteral("precedente.pdf"));
    TfrmAllegaCartella window{&editor, wiring};
    window.lblMemory->setText(QStringLiteral("cent_01"));
    window.showAttachmentsOf(editor);
    window.show();
    // The store holds no file of that name: no question, and the copy fails.
    dialogs.expectOpenFile(picked);
    dialogs.expectMessageDlg(ModalResult::Ok, TfrmAllegaCartella::copyFailedMessage());
    const Snapshot before = stage.snap();
    QTest::mouseClick(window.btnSfoglia01, Qt::LeftButton);
    VERIFY_DIALOGS_DONE(dialogs);
    QCOMPARE(dialogs.calls().last().type, MsgDlgType::Warning);
    // The slot keeps its earlier name.
    QCOMPARE(window.txtFile01->text(), QStringLiteral("precedente.pdf"));
    accountInTheWay(inTheWay, "attachment copy", QStringLiteral("copy failure shown, slot keeps its name"), obstacle,
                    before, stage.snap());
}

void TestFaults::exportDocumentInTheWay_data()
{
    // No store-folder row: the export file sits directly in the program folder.
    addWriterRows(false);
}

void TestFaults::exportDocumentInTheWay()
{
    QFETCH(InTheWay, inTheWay);
    Stage stage(Fault::FolderInPlace);
    stage.write(kCardFile, cardRecords(3));
    const Obstacle obstacle(stage.file(kExportFile), inTheWay, userFolder(stage), "<html>un foglio fuori</html>");
    OBSTACLE_OR_SKIP(obstacle);
    test::ScriptedDialogs dialogs;
    TfrmExp window(nullptr, TCategoria::Cent_01);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    dialogs.expectMessageDlg(ModalResult::Yes, kAskExport);
    dialogs.expectMessage(kExportFailed);
    const Snapshot before = stage.snap();
    QTest::mouseClick(window.cmdEsporta, Qt::LeftButton);
    VERIFY_DIALOGS_DONE(dialogs);
    accountInTheWay(inTheWay, "export document", QStringLiteral("export failure shown, no open question"), obstacle,
                    before, stage.snap());
}

void TestFaults::webcamStillInTheWay_data()
{
    addWriterRows(false);
}

void TestFaults::webcamStillInTheWay()
{
    QFETCH(InTheWay, inTheWay);
    Stage stage(Fault::FolderInPlace);
    const Obstacle obstacle(stage.file(QStringLiteral("Foto.jpg")), inTheWay, userFolder(stage),
                            test::jpegBytes(QSize(40, 30)));
    OBSTACLE_OR_SKIP(obstacle);
    test::ScriptedDialogs dialogs;
    Wiring wiring{catalogueWindowOpeners()};
    TfrmArchivio editor{TCategoria::Cent_01, wiring};
    editor.show();
    TfrmWebCam window(&editor, wiring, std::make_unique<test::HandCamera>());
    window.lblMemory->setText(QStringLiteral("cent_01"));
    window.show();
    // No frame is posted here; the still is whatever the window shows after the capture, and it
    // must be the same after the save.
    QTest::mouseClick(window.btnCattura, Qt::LeftButton);
    const QImage still = window.imgTarget->image();
    // The save dialog returns the obstacle's path.
    dialogs.expectSaveFile(obstacle.path());
    dialogs.expectMessageDlg(ModalResult::Ok, TfrmWebCam::saveFailedMessage());
    const Snapshot before = stage.snap();
    QTest::mouseClick(window.btnSalvaFotogramma, Qt::LeftButton);
    VERIFY_DIALOGS_DONE(dialogs);
    QCOMPARE(dialogs.calls().last().type, MsgDlgType::Warning);
    QCOMPARE(window.imgTarget->image(), still);
    accountInTheWay(inTheWay, "webcam still", QStringLiteral("save failure shown, the still stays"), obstacle, before,
                    stage.snap());
}

// The readers. A FIFO opened for reading would block until a writer comes,
// so a reader that blocks hangs the test: that is the fault shown.

void TestFaults::photoReadersOnSpecialFiles_data()
{
    addReaderRows();
}

void TestFaults::photoReadersOnSpecialFiles()
{
    QFETCH(InTheWay, inTheWay);
    Stage stage(Fault::FolderInPlace);
    stage.write(kCardFile, cardRecords(1));
    // No outside bytes: none of the reader rows writes a file outside.
    const Obstacle obstacle(stage.file(photoName(1)), inTheWay, userFolder(stage), QByteArray());
    OBSTACLE_OR_SKIP(obstacle);
    // Started before the editor loads anything, so the whole load counts toward the memory check.
    const MemoryWatch memory;
    Editor e;
    // The card editor's load; zoom and print take the picture it shows.
    e.showCard(1);
    // With the photo unreadable, the editor shows its blank placeholder picture.
    QCOMPARE(e.window.photo(), e.window.imgBianco->image());
    // The same file picked with the load command leaves the picture as it is.
    const QImage shown = test::noisyImage(QSize(300, 300));
    e.window.setPhoto(shown);
    // The load command is given the same path; the picture set just before must stay.
    e.dialogs.expectOpenFile(obstacle.path());
    e.click("btnCaricaFoto");
    VERIFY_DIALOGS_DONE(e.dialogs);
    QCOMPARE(e.window.photo(), shown);
    // The slide show decodes its next photo on a worker thread.
    SlideAhead ahead;
    // Prepared and taken with the same path and size; an empty image means nothing was decoded.
    ahead.prepare(obstacle.path(), QSize(969, 669));
    QVERIFY(ahead.take(obstacle.path(), QSize(969, 669)).isNull());
    memory.verify();
    outcomes() << Outcome{inTheWayName(inTheWay), QStringLiteral("photo readers"),
                          QStringLiteral("placeholder / picture kept / blank slide, nothing read"), 0};
}

void TestFaults::passwordReadOnSpecialFiles_data()
{
    addReaderRows();
}

void TestFaults::passwordReadOnSpecialFiles()
{
    QFETCH(InTheWay, inTheWay);
    Stage stage(Fault::FolderInPlace);
    const Obstacle obstacle(stage.file(kPasswordFile), inTheWay, userFolder(stage), QByteArray());
    OBSTACLE_OR_SKIP(obstacle);
    const MemoryWatch memory;
    test::ScriptedDialogs dialogs;
    TfrmPassword window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    test::typeText(window.txtPassword, QStringLiteral("monete2002"));
    // Nothing readable holds a password, so the login answers with the wrong-password message.
    dialogs.expectMessage(QStringLiteral("Attenzione: password errata."));
    QTest::mouseClick(window.cmdOK, Qt::LeftButton);
    VERIFY_DIALOGS_DONE(dialogs);
    // A failed login keeps the window open.
    QVERIFY(window.isVisible());
    memory.verify();
    outcomes() << Outcome{inTheWayName(inTheWay), QStringLiteral("login"), QStringLiteral("\"password errata\""), 0};
}

void TestFaults::attachmentSourceOnSpecialFiles_data()
{
    addReaderRows();
}

void TestFaults::attachmentSourceOnSpecialFiles()
{
    QFETCH(InTheWay, inTheWay);
    Stage stage(Fault::FolderInPlace);
    stage.write(kStore + QStringLiteral("altro.pdf"), "un altro allegato");
    // The obstacle is the picked source in the user folder, not a file in the program folder.
    const Obstacle obstacle(userFolder(stage) + QStringLiteral("grande.pdf"), inTheWay, userFolder(stage),
                            QByteArray());
    OBSTACLE_OR_SKIP(obstacle);
    const MemoryWatch memory;
    test::ScriptedDialogs dialogs;
    Wiring wiring{catalogueWindowOpeners()};
    TfrmArchivio editor{TCategoria::Cent_01, wiring};
    editor.show();
    TfrmAllegaCartella window{&editor, wiring};
    window.lblMemory->setText(QStringLiteral("cent_01"));
    window.showAttachmentsOf(editor);
    window.show();
    dialogs.expectOpenFile(obstacle.path());
    dialogs.expectMessageDlg(ModalResult::Ok, TfrmAllegaCartella::copyFailedMessage());
    const Snapshot before = stage.snap();
    QTest::mouseClick(window.btnSfoglia01, Qt::LeftButton);
    VERIFY_DIALOGS_DONE(dialogs);
    // The slot had no name before and must still have none.
    QVERIFY(window.txtFile01->text().isEmpty());
    memory.verify();
    accountInTheWay(inTheWay, "attachment source", QStringLiteral("copy failure shown, nothing copied"), obstacle,
                    before, stage.snap());
}

// "Apri" hands the desktop a stored copy only when it is a regular file of
// the store itself; anything else is not in the store.
void TestFaults::attachmentOpen_data()
{
    QTest::addColumn<InTheWay>("inTheWay");
    QTest::newRow("link to a file outside") << InTheWay::OutsideLink;
    QTest::newRow("FIFO") << InTheWay::Fifo;
    QTest::newRow("store folder is a link") << InTheWay::StoreFolderLink;
}

void TestFaults::attachmentOpen()
{
    QFETCH(InTheWay, inTheWay);
    Stage stage(Fault::FolderInPlace);
    const Obstacle obstacle(stage.file(kStore + QStringLiteral("scheda.pdf")), inTheWay, userFolder(stage),
                            "%PDF fuori dal programma");
    OBSTACLE_OR_SKIP(obstacle);
    test::ScriptedDialogs dialogs;
    Wiring wiring{catalogueWindowOpeners()};
    TfrmArchivio editor{TCategoria::Cent_01, wiring};
    editor.show();
    // The slot names scheda.pdf, so Apri looks for that stored name, where the obstacle stands.
    editor.lblFile01->setText(QStringLiteral("scheda.pdf"));
    TfrmAllegaCartella window{&editor, wiring};
    window.lblMemory->setText(QStringLiteral("cent_01"));
    window.showAttachmentsOf(editor);
    window.show();
    dialogs.expectMessageDlg(ModalResult::Ok, TfrmAllegaCartella::notInStoreMessage());
    QTest::mouseClick(window.btnApri01, Qt::LeftButton);
    VERIFY_DIALOGS_DONE(dialogs);
    // Only the obstacle is checked; the case adds no row to the table.
    obstacle.verifyUnchanged();
}

// ---- what stands in the card file's place ---------------------------------

void TestFaults::cardFileInPlaceOfTheSave_data()
{
    QTest::addColumn<InTheWay>("inTheWay");
    QTest::addColumn<QString>("label"); // empty: a new card
    // Each kind is tried twice: saving a new card, and saving over card 1.
    for (InTheWay kind :
         {InTheWay::OutsideLink, InTheWay::DanglingLink, InTheWay::Fifo, InTheWay::Device, InTheWay::Folder}) {
        const QByteArray name = inTheWayName(kind).toUtf8();
        QTest::addRow("%s, new card", name.constData()) << kind << QString();
        QTest::addRow("%s, card 1", name.constData()) << kind << QStringLiteral("1");
    }
}

void TestFaults::cardFileInPlaceOfTheSave()
{
    QFETCH(InTheWay, inTheWay);
    QFETCH(QString, label);
    // Replaced serves only to give a plain folder; replace() is never called.
    Stage stage(Fault::Replaced); // a plain program folder; nothing is replaced here
    const Obstacle obstacle(stage.file(kCardFile), inTheWay, userFolder(stage), cardRecords(2));
    OBSTACLE_OR_SKIP(obstacle);
    Editor e;
    // Card 1 is put on screen directly, without reading the card file the obstacle occupies.
    if (!label.isEmpty())
        e.window.showCard(cardWith(QStringLiteral("Moneta 1")), 1);
    e.fillRequired(QStringLiteral("Nuova"));
    e.dialogs.expectMessageDlg(ModalResult::Ok, ErroreAccessoArchivio());
    const Snapshot before = stage.snap();
    e.click("cmdSalva");
    VERIFY_DIALOGS_DONE(e.dialogs);
    QCOMPARE(e.dialogs.calls().first().type, MsgDlgType::Error);
    // The position label stays as it was: empty for a new card, "1" for card 1.
    QCOMPARE(e.window.lblPosizione->text(), label);
    accountInTheWay(inTheWay, label.isEmpty() ? "card save (append)" : "card save (overwrite)",
                    QStringLiteral("access error, nothing written"), obstacle, before, stage.snap());
}

void TestFaults::cardFileInPlaceOfTheReaders_data()
{
    QTest::addColumn<InTheWay>("inTheWay");
    QTest::addColumn<QString>("reader");
    for (InTheWay kind : {InTheWay::Fifo, InTheWay::ZeroLink, InTheWay::Device, InTheWay::OutsideLink}) {
        const QByteArray name = inTheWayName(kind).toUtf8();
        QTest::addRow("%s, navigation", name.constData()) << kind << QStringLiteral("navigation");
        QTest::addRow("%s, search list", name.constData()) << kind << QStringLiteral("search list");
    }
}

void TestFaults::cardFileInPlaceOfTheReaders()
{
    QFETCH(InTheWay, inTheWay);
    QFETCH(QString, reader);
    Stage stage(Fault::Replaced); // a plain program folder; nothing is replaced here
    const Obstacle obstacle(stage.file(kCardFile), inTheWay, userFolder(stage), cardRecords(2));
    OBSTACLE_OR_SKIP(obstacle);
    Editor e;
    if (reader == QLatin1String("navigation")) {
        e.dialogs.expectMessageDlg(ModalResult::Ok, ErroreAccessoArchivio());
        // Going to the last card must fail at once with the access error and show no position.
        e.click("cmdUltimo");
        QCOMPARE(e.window.lblPosizione->text(), QString());
    } else {
        TfrmTrova search(&e.window, e.wiring, TCategoria::Cent_01);
        search.lblMemory->setText(QStringLiteral("cent_01"));
        search.show();
        e.dialogs.expectMessage(ErroreAccessoArchivio());
        QTest::mouseClick(search.btnCerca, Qt::LeftButton);
        // The search list stays empty.
        QCOMPARE(search.list->model()->rowCount(), 0);
    }
    VERIFY_DIALOGS_DONE(e.dialogs);
    obstacle.verifyUnchanged();
    // An absolute bound on the peak, unlike MemoryWatch's growth bound: a reader that read
    // /dev/zero or the 8 GB file would go past it.
    QVERIFY2(test::peakMemoryMB() < 400, qPrintable(QString::number(test::peakMemoryMB())));
    outcomes() << Outcome{inTheWayName(inTheWay), QStringLiteral("card file read (") + reader + u')',
                          QStringLiteral("access error at once, nothing read"), 0};
}

void TestFaults::cardFileSparseReadsPromptly()
{
    // 8 GB of cards that take no room on the disk: a card is read alone,
    // never the whole file.
    Stage stage(Fault::Replaced); // a plain program folder; nothing is replaced here
    // Whole records only: with a 1000-byte record, (8 << 30) / 1000 = 8589934 cards, and the file
    // is resized to 8589934000 bytes.
    const qint64 cards = (qint64(8) << 30) / kRecordSize;
    {
        QFile file(stage.file(kCardFile));
        if (!file.open(QIODevice::WriteOnly) || !file.resize(cards * kRecordSize))
            QSKIP("this file system holds no sparse file of 8 GB");
    }
    Editor e;
    // A note on screen, so the empty field after the jump shows that the last card was really
    // loaded over it.
    e.window.txtNote->setText(QStringLiteral("sullo schermo"));
    e.click("cmdUltimo");
    // The last position equals the record count, taken from the file's size.
    QCOMPARE(e.window.lblPosizione->text(), QString::number(cards));
    QCOMPARE(e.window.txtNote->text(), QString()); // a record of zeros is a card of empty fields
    e.click("cmdPrimo");
    QCOMPARE(e.window.lblPosizione->text(), QStringLiteral("1"));
    VERIFY_DIALOGS_DONE(e.dialogs);
    QVERIFY2(test::peakMemoryMB() < 400, qPrintable(QString::number(test::peakMemoryMB())));
    outcomes() << Outcome{QStringLiteral("sparse 8 GB"), QStringLiteral("card file read (navigation)"),
                          QStringLiteral("first and last card shown at once"), 0};
}

// Creates the QApplication the windows need and runs every slot, each data row included.
QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
