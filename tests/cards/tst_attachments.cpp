/*
 * Tests ArchivioAllegati, the store that copies a picked file into the Documenti_Allegati folder
 * under its bare name. One data table drives the name checks: isBareName, fitsCard, pathOf and
 * nameFor. Each store test makes its own TestFolder and places source files under its esterni
 * folder with outside(). It then calls store() and reads the result back through the folder's
 * helpers. Failures are expected as FileError, after which the tests check that no stored copy or
 * leftover temporary file is left and that any previous copy keeps its bytes.
 */
#include "cards/archivioallegati.h"
#include "platform/errors.h"
#include "testsupport/failingfiles.h"
#include "testsupport/testfolder.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <sys/stat.h>

using namespace calvetra;

namespace {

// Store path relative to the test folder; the trailing slash lets a file name be appended
// directly, as in kStore + "a.pdf".
const QString kStore = QStringLiteral("Documenti_Allegati/");

// A file outside the store, in a folder of the test's program folder.
QString outside(const test::TestFolder &folder, const QString &name, const QByteArray &bytes)
{
    // The esterni folder is made before the write into it. The returned path from folder.file is
    // what store() is given as its source.
    QDir().mkpath(folder.file(QStringLiteral("esterni")));
    const QString path = folder.file(QStringLiteral("esterni/") + name);
    folder.write(QStringLiteral("esterni/") + name, bytes);
    return path;
}

// A rewritten file (a copy renamed into place) is a new file.
ino_t inodeOf(const QString &path)
{
    struct stat info {};
    // Zero when stat fails, for instance on a path that does not exist.
    return stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

}

// Each slot with a _data partner runs once per row of that table, and QFETCH reads the row's
// columns.
class TestAttachments : public QObject {
    Q_OBJECT
private slots:
    void names_data();
    void names();
    void nameFor_takesTheBareNameTrimmed();

    void store_createsTheFolderAndCopies();
    void store_replacesAStoredFile();
    void store_keepsNamesUpTo250Characters_data();
    void store_keepsNamesUpTo250Characters();
    void store_theStoredCopyItselfCopiesNothing_data();
    void store_theStoredCopyItselfCopiesNothing();
    void store_refusesNamesOutsideTheStore();
    void store_failures_data();
    void store_failures();
    void store_writeBeyondTheSizeLimitKeepsThePreviousCopy();
};

// bare means the name may be stored at all. fitsCard also asks that it fit the card: 246 x's plus
// ".pdf" make 250 characters and fit, while 247 make 251 and do not. Letters outside the code page
// or the basic plane do not fit either.
void TestAttachments::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("bare");
    QTest::addColumn<bool>("fitsCard");
    QTest::newRow("plain") << "a.pdf" << true << true;
    QTest::newRow("blanks and dots inside") << "Scheda 1..bis.pdf" << true << true;
    QTest::newRow("code page letters") << QStringLiteral("Köln € 2002.pdf") << true << true;
    QTest::newRow("250 characters") << QString(246, u'x') + ".pdf" << true << true;
    QTest::newRow("251 characters") << QString(247, u'x') + ".pdf" << true << false;
    QTest::newRow("letter outside the code page") << QStringLiteral("Kőszeg.pdf") << true << false;
    QTest::newRow("outside the basic plane") << QStringLiteral("moneta \U0001F4B0.jpg") << true << false;
    QTest::newRow("parent folder") << "../a.pdf" << false << false;
    QTest::newRow("absolute") << "/etc/passwd" << false << false;
    QTest::newRow("sub-folder") << "sub/a.pdf" << false << false;
    QTest::newRow("Windows parent folder") << "..\\a.pdf" << false << false;
    QTest::newRow("Windows absolute") << "C:\\Documenti\\a.pdf" << false << false;
    QTest::newRow("dot dot") << ".." << false << false;
    QTest::newRow("dot") << "." << false << false;
    QTest::newRow("empty") << "" << false << false;
    QTest::newRow("control character") << QStringLiteral("a\nb.pdf") << false << false;
    // Built with an explicit length of 7 so the string keeps the nul instead of ending at it.
    QTest::newRow("nul character") << QString::fromUtf16(u"a\0b.pdf", 7) << false << false;
}

void TestAttachments::names()
{
    QFETCH(QString, name);
    QFETCH(bool, bare);
    QFETCH(bool, fitsCard);
    test::TestFolder folder;
    QCOMPARE(ArchivioAllegati::isBareName(name), bare);
    QCOMPARE(ArchivioAllegati::fitsCard(name), fitsCard);
    const ArchivioAllegati store;
    // pathOf gives a path exactly for bare names, and that path is the name under the store folder
    // inside the test folder.
    QCOMPARE(store.pathOf(name).has_value(), bare);
    if (bare)
        QCOMPARE(*store.pathOf(name), folder.file(kStore + name));
}

void TestAttachments::nameFor_takesTheBareNameTrimmed()
{
    // Only the last path part is kept, with surrounding blanks removed; a name that does not fit
    // the card, such as Kőszeg.pdf, is returned all the same.
    QCOMPARE(ArchivioAllegati::nameFor(QStringLiteral("/home/anna/Documenti/ certificato.pdf ")),
             QStringLiteral("certificato.pdf"));
    QCOMPARE(ArchivioAllegati::nameFor(QStringLiteral("/tmp/Kőszeg.pdf")), QStringLiteral("Kőszeg.pdf"));
}

void TestAttachments::store_createsTheFolderAndCopies()
{
    test::TestFolder folder;
    const QString source = outside(folder, QStringLiteral("certificato.pdf"), "%PDF certificato");
    const ArchivioAllegati store;
    QCOMPARE(store.folder(), folder.file(kStore));
    // Before the first store, holds() is false for the name.
    QVERIFY(!store.holds(QStringLiteral("certificato.pdf")));

    store.store(source, QStringLiteral("certificato.pdf"));
    QVERIFY(store.holds(QStringLiteral("certificato.pdf")));
    QCOMPARE(folder.read(kStore + "certificato.pdf"), QByteArray("%PDF certificato"));
    // The source keeps its bytes: it is copied, not moved.
    QCOMPARE(folder.read(QStringLiteral("esterni/certificato.pdf")), QByteArray("%PDF certificato"));
}

void TestAttachments::store_keepsNamesUpTo250Characters_data()
{
    test::addLongNameRows({247, 248, 250}, "characters");
}

void TestAttachments::store_keepsNamesUpTo250Characters()
{
    // The card keeps names up to 250 characters: the temporary copy's name
    // must not grow with the stored file's.
    QFETCH(int, length);
    QFETCH(bool, replacing);
    QFETCH(bool, named);
    test::TestFolder folder;
    const test::NamedTemporaries mode(named);
    // length counts the whole name: for 250 that is 246 n's plus ".pdf".
    const QString name = QString(length - 4, u'n') + QStringLiteral(".pdf");
    QVERIFY(ArchivioAllegati::fitsCard(name));
    const ArchivioAllegati store;
    // A replacing row puts an older copy in place first, so store() has to replace rather than
    // create.
    if (replacing) {
        QDir().mkpath(folder.file(kStore));
        folder.write(kStore + name, "copia precedente");
    }
    store.store(outside(folder, name, "%PDF allegato"), name);
    QCOMPARE(folder.read(kStore + name), QByteArray("%PDF allegato"));
    // Hidden entries are listed too, so a leftover temporary copy with a dot name would make the
    // list longer than the one stored name.
    QCOMPARE(QDir(folder.file(kStore)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{name});
}

void TestAttachments::store_replacesAStoredFile()
{
    test::TestFolder folder;
    QDir().mkpath(folder.file(kStore));
    // The old content is longer than the new one, so a write over it that kept the old length
    // would leave a tail behind.
    folder.write(kStore + "a.pdf", "vecchio contenuto, più lungo del nuovo");
    const ArchivioAllegati store;
    QVERIFY(store.holds(QStringLiteral("a.pdf")));
    store.store(outside(folder, QStringLiteral("a.pdf"), "nuovo"), QStringLiteral("a.pdf"));
    QCOMPARE(folder.read(kStore + "a.pdf"), QByteArray("nuovo"));
}

void TestAttachments::store_theStoredCopyItselfCopiesNothing_data()
{
    QTest::addColumn<bool>("throughALink");
    QTest::newRow("the store's own path") << false;
    QTest::newRow("a link to it") << true;
}

void TestAttachments::store_theStoredCopyItselfCopiesNothing()
{
    QFETCH(bool, throughALink);
    test::TestFolder folder;
    QDir().mkpath(folder.file(kStore));
    folder.write(kStore + "unico.pdf", "l'unica copia");
    // The source is the stored file itself.
    QString source = folder.file(kStore + "unico.pdf");
    if (throughALink) {
        QDir().mkpath(folder.file(QStringLiteral("esterni")));
        // The link gives a different source path that leads to the same stored file.
        QVERIFY(QFile::link(source, folder.file(QStringLiteral("esterni/unico.pdf"))));
        source = folder.file(QStringLiteral("esterni/unico.pdf"));
    }
    // The inode is taken before store(), so a copy renamed into place would show up as a different
    // inode.
    const ino_t before = inodeOf(folder.file(kStore + "unico.pdf"));
    const ArchivioAllegati store;
    // isStoredCopy recognises the stored file both by its own path and through the link.
    QVERIFY(store.isStoredCopy(source, QStringLiteral("unico.pdf")));
    store.store(source, QStringLiteral("unico.pdf"));
    QCOMPARE(folder.read(kStore + "unico.pdf"), QByteArray("l'unica copia"));
    QCOMPARE(inodeOf(folder.file(kStore + "unico.pdf")), before); // not even rewritten
    // Only the one file remains: no temporary copy was left behind.
    QCOMPARE(QDir(folder.file(kStore)).entryList(QDir::Files), QStringList{"unico.pdf"});
}

void TestAttachments::store_refusesNamesOutsideTheStore()
{
    test::TestFolder folder;
    const QString source = outside(folder, QStringLiteral("a.pdf"), "contenuto");
    folder.write(QStringLiteral("bersaglio.pdf"), "da non toccare");
    const ArchivioAllegati store;
    // A parent path, the absolute path of a file right beside the store folder, a backslash parent
    // path and a sub-folder name.
    for (const QString &name : {QStringLiteral("../bersaglio.pdf"), folder.file(QStringLiteral("bersaglio.pdf")),
                               QStringLiteral("..\\bersaglio.pdf"), QStringLiteral("sub/a.pdf")}) {
        QVERIFY_THROWS_EXCEPTION(FileError, store.store(source, name));
        QVERIFY(!store.holds(name));
    }
    QCOMPARE(folder.read(QStringLiteral("bersaglio.pdf")), QByteArray("da non toccare"));
    // The store folder does not exist afterwards, so each name was refused before the folder was
    // made.
    QVERIFY(!QFileInfo::exists(folder.file(kStore))); // refused before anything was made
}

void TestAttachments::store_failures_data()
{
    QTest::addColumn<QString>("failure");
    QTest::newRow("the store is a file") << "store is a file";
    QTest::newRow("a folder where the file should be") << "folder in the way";
    QTest::newRow("the picked file is gone") << "missing source";
    QTest::newRow("the picked file is a folder") << "source is a folder";
}

void TestAttachments::store_failures()
{
    QFETCH(QString, failure);
    test::TestFolder folder;
    QString source = outside(folder, QStringLiteral("a.pdf"), "contenuto");
    // Each row breaks one thing before the store is made: a file in the store folder's place, a
    // folder at the target name, a removed source, or a folder at the source path.
    if (failure == "store is a file") {
        folder.write(QStringLiteral("Documenti_Allegati"), "un file");
    } else if (failure == "folder in the way") {
        QDir().mkpath(folder.file(kStore + "a.pdf"));
    } else if (failure == "missing source") {
        QFile::remove(source);
    } else {
        QFile::remove(source);
        QDir().mkpath(source);
    }
    const ArchivioAllegati store;
    QVERIFY_THROWS_EXCEPTION(FileError, store.store(source, QStringLiteral("a.pdf")));
    // After the FileError, holds() must still be false for the name.
    QVERIFY(!store.holds(QStringLiteral("a.pdf")));
}

void TestAttachments::store_writeBeyondTheSizeLimitKeepsThePreviousCopy()
{
    test::TestFolder folder;
    QDir().mkpath(folder.file(kStore));
    folder.write(kStore + "scansione.tif", "la copia precedente");
    // Several blocks, so the limit strikes in the middle of the copy.
    const QString source = outside(folder, QStringLiteral("scansione.tif"), QByteArray(3 << 20, 'x'));
    const ArchivioAllegati store;
    {
        // The limit lasts only for this block, so the checks after it read without it.
        test::FileSizeLimit limit(1 << 20);
        QVERIFY_THROWS_EXCEPTION(FileError, store.store(source, QStringLiteral("scansione.tif")));
    }
    // The earlier copy survives byte for byte, and the store holds just that one file with no
    // partial copy.
    QCOMPARE(folder.read(kStore + "scansione.tif"), QByteArray("la copia precedente"));
    QCOMPARE(QDir(folder.file(kStore)).entryList(QDir::Files), QStringList{"scansione.tif"});
}

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestAttachments)
#include "tst_attachments.moc"
