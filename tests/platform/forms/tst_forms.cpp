/*
 * Tests how a command string becomes the address to open, and that openCommand hands that address
 * to the dialog service. Also tests how a filter of description|patterns pairs becomes the
 * toolkit's filter text, with entries separated by ";;".
 */
#include "platform/forms/dialogservice.h"
#include "platform/forms/opener.h"
#include "testsupport/scripteddialogs.h"

#include <QtTest>

using namespace calvetra;

class TestForms : public QObject {
    Q_OBJECT
private slots:
    void opener_buildsAddresses_data();
    void opener_buildsAddresses();
    void opener_goesThroughTheDialogService();
    void fileFilter_inTheToolkitsForm_data();
    void fileFilter_inTheToolkitsForm();
};

void TestForms::opener_buildsAddresses_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QUrl>("url");
    // One pair of enclosing quotes is stripped and the rest is taken as a local path, blanks
    // included.
    QTest::newRow("quoted path with blanks")
        << QStringLiteral("\"/opt/My Coins/Guida.pdf\"") << QUrl::fromLocalFile(QStringLiteral("/opt/My Coins/Guida.pdf"));
    QTest::newRow("bare web address")
        << QStringLiteral("https://www.calvetra.example") << QUrl(QStringLiteral("https://www.calvetra.example"));
    // Blanks are percent-encoded, while commas, colons and the query separators stay as typed.
    QTest::newRow("quoted mail link, unencoded text")
        << QStringLiteral("\"mailto:a@b.example?subject=Software Calvetra&body=Salve, ciao:\"")
        << QUrl(QStringLiteral("mailto:a@b.example?subject=Software%20Calvetra&body=Salve,%20ciao:"));
    // Only the outer pair goes; the inner quotes become part of the file name.
    QTest::newRow("only one pair of quotes is stripped")
        << QStringLiteral("\"\"/tmp/x\"\"") << QUrl::fromLocalFile(QStringLiteral("\"/tmp/x\""));
    // Semicolons and blanks inside the quotes stay in the one file path.
    QTest::newRow("shell characters stay part of the file name")
        << QStringLiteral("\"/tmp/a; rm -rf b.pdf\"") << QUrl::fromLocalFile(QStringLiteral("/tmp/a; rm -rf b.pdf"));
}

void TestForms::opener_buildsAddresses()
{
    QFETCH(QString, command);
    QFETCH(QUrl, url);
    QCOMPARE(urlForCommand(command), url);
}

void TestForms::opener_goesThroughTheDialogService()
{
    test::ScriptedDialogs dialogs;
    // The scripted service expects one open-url call; VERIFY_DIALOGS_DONE fails if it was not
    // made, and the recorded text shows the address passed unchanged.
    dialogs.expectOpenUrl();
    openCommand(QStringLiteral("https://www.calvetra.example"));
    VERIFY_DIALOGS_DONE(dialogs);
    QCOMPARE(dialogs.calls().first().text, QStringLiteral("https://www.calvetra.example"));
}

void TestForms::fileFilter_inTheToolkitsForm_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("toolkit");
    // Patterns listed with ';' become a blank-separated list in parentheses after each
    // description, and the entries are joined by ";;".
    QTest::newRow("two entries, patterns split at semicolons")
        << QStringLiteral("Immagine JPEG (*.jpg; *.jpeg)|*.jpg;*.jpeg|Immagine Bitmap (*.bmp)|*.bmp")
        << QStringLiteral("Immagine JPEG (*.jpg; *.jpeg) (*.jpg *.jpeg);;Immagine Bitmap (*.bmp) (*.bmp)");
    // "*.*" would hide every file without an extension.
    QTest::newRow("a description alone offers every file")
        << QStringLiteral("Tutti i file (*.*)") << QStringLiteral("Tutti i file (*.*) (*)");
}

void TestForms::fileFilter_inTheToolkitsForm()
{
    QFETCH(QString, filter);
    QFETCH(QString, toolkit);
    QCOMPARE(toolkitFilter(filter), toolkit);
}

QTEST_MAIN(TestForms)
#include "tst_forms.moc"
