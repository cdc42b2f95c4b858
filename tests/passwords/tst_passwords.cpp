/*
 * Tests the hex scrambler, which turns each character into two upper-case hex digits and back, and
 * the password store. The store normalises a typed password, scrambles it and keeps it under key
 * Valore of section [Accesso] in unins000.dll in the test folder. The scrambler tests trace exact
 * output, round-trip all 256 codes, read lower-case and odd-length text leniently, and expect
 * ConversionError for any bad pair. The store tests check what a missing file reads as and the
 * exact bytes written. They also check that a password outside the code page is refused before the
 * file is touched.
 */
#include "platform/errors.h"
#include "passwords/crypt.h"
#include "passwords/passwordstore.h"
#include "testsupport/testfolder.h"

#include <QRegularExpression>
#include <QtTest>

using namespace calvetra;

// The scrambler and the password store. The suite runs under a core
// application only, so a window made here by mistake aborts it.
class TestPasswords : public QObject {
    Q_OBJECT
private slots:
    void crypt_scramblesTwoUpperDigitsPerCharacter();
    void crypt_roundTripsEveryCode();
    void crypt_readsUnusualValues_data();
    void crypt_readsUnusualValues();
    void crypt_badPairFails_data();
    void crypt_badPairFails();

    void store_missingFileOrKeyIsAnEmptyPassword();
    void store_writesNormalisedPasswordIntoMissingFile();
    void store_normalisesOnlyAsciiLetters_data();
    void store_normalisesOnlyAsciiLetters();
    void store_refusesAPasswordItCannotHold();
};

void TestPasswords::crypt_scramblesTwoUpperDigitsPerCharacter()
{
    // With 'P' as 0x50 and the seed's high byte 0xA1, the first pair must read F1, since 0x50 XOR
    // 0xA1 is 0xF1; nine characters give 18 digits.
    const ScramblerKey key{0xA1B2, 52845, 22719};
    const QString hex = EncryptHex(QStringLiteral("PASSWORD1"), key);
    QCOMPARE(hex.size(), 18);
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]+$")).match(hex).hasMatch());
    // The first character is masked with the seed's high byte.
    QCOMPARE(hex.left(2).toInt(nullptr, 16), int('P' ^ 0xA1));
    // The same input and key give the same text again, so nothing random enters the scramble.
    QCOMPARE(EncryptHex(QStringLiteral("PASSWORD1"), key), hex);
    // PASSWORD1 and PASSXYZ share PASS, so their first four pairs match while the fifth differs: a
    // character's pair is not affected by what follows it.
    QCOMPARE(EncryptHex(QStringLiteral("PASSXYZ"), key).left(8), hex.left(8));
    QVERIFY(EncryptHex(QStringLiteral("PASSXYZ"), key).mid(8, 2) != hex.mid(8, 2));
    // An empty password scrambles to empty text.
    QCOMPARE(EncryptHex(QString(), key), QString());
}

void TestPasswords::crypt_roundTripsEveryCode()
{
    QString all;
    // Codes 0 to 255 are every value one byte can hold, each sent through the one-argument forms
    // and back.
    for (int c = 0; c < 256; ++c)
        all += QChar(char16_t(c));
    QCOMPARE(DecryptHex(EncryptHex(all)), all);
}

void TestPasswords::crypt_readsUnusualValues_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("plain");
    const QString hex = EncryptHex(QStringLiteral("MONETE"));
    // Lower-case hex digits are read like upper-case ones.
    QTest::newRow("lower-case digits") << hex.toLower() << QStringLiteral("MONETE");
    // MONETE gives 12 digits; the appended 13th is dropped when reading.
    QTest::newRow("odd length ignores the last digit") << hex + u'7' << QStringLiteral("MONETE");
    QTest::newRow("one digit") << QStringLiteral("A") << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestPasswords::crypt_readsUnusualValues()
{
    QFETCH(QString, stored);
    QFETCH(QString, plain);
    QCOMPARE(DecryptHex(stored), plain);
    // Re-scrambling gives back the stored text cut to an even length and upper-cased: 13 digits
    // become the first 12, and the lone 'A' becomes empty, since 1 / 2 * 2 is 0.
    QCOMPARE(EncryptHex(DecryptHex(stored)), stored.left(stored.size() / 2 * 2).toUpper());
}

void TestPasswords::crypt_badPairFails_data()
{
    QTest::addColumn<QString>("stored");
    // The pair " 1" fails although "AB" before it is valid: one bad pair anywhere makes the whole
    // read fail.
    QTest::newRow("blank and digit") << QStringLiteral("AB 1");
    QTest::newRow("sign") << QStringLiteral("-1");
    QTest::newRow("letter past F") << QStringLiteral("0G");
    // ABC gives six valid digits, then the bad pair Z0 comes last.
    QTest::newRow("bad pair at the end") << (EncryptHex(QStringLiteral("ABC")) + QStringLiteral("Z0"));
}

void TestPasswords::crypt_badPairFails()
{
    QFETCH(QString, stored);
    QVERIFY_THROWS_EXCEPTION(ConversionError, DecryptHex(stored));
}

void TestPasswords::store_missingFileOrKeyIsAnEmptyPassword()
{
    test::TestFolder folder;
    // With no file the password reads as empty, and it does too when the file exists but lacks
    // [Accesso].
    QCOMPARE(readPassword(), QString());
    folder.write(QStringLiteral("unins000.dll"), "[Altro]\r\nValore=4142\r\n");
    QCOMPARE(readPassword(), QString());
}

void TestPasswords::store_writesNormalisedPasswordIntoMissingFile()
{
    test::TestFolder folder;
    // Blanks are trimmed and ASCII letters upper-cased while à stays; the missing file is created
    // with CRLF line ends and the digits of the normalised text.
    writePassword(QStringLiteral("  nuova Città  "));
    QCOMPARE(readPassword(), QStringLiteral("NUOVA CITTà"));
    QCOMPARE(folder.read(QStringLiteral("unins000.dll")),
             "[Accesso]\r\nValore=" + EncryptHex(QStringLiteral("NUOVA CITTà")).toLatin1() + "\r\n");
}

void TestPasswords::store_normalisesOnlyAsciiLetters_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("normalised");
    QTest::newRow("small letters") << "monete" << "MONETE";
    QTest::newRow("blanks and controls around") << " \tMonete\r\n" << "MONETE";
    QTest::newRow("accented letter kept") << "é" << "é";
    // € becomes U+0080, its one byte in code page 1252, so each stored character fits in one byte.
    QTest::newRow("euro sign keeps its one byte") << "€5" << QString(QChar(0x80)) + u'5';
}

void TestPasswords::store_normalisesOnlyAsciiLetters()
{
    QFETCH(QString, typed);
    QFETCH(QString, normalised);
    QCOMPARE(normalisePassword(typed), normalised);
    // What the store keeps must survive a scramble round trip unchanged.
    QCOMPARE(DecryptHex(EncryptHex(normalisePassword(typed))), normalised);
}

void TestPasswords::store_refusesAPasswordItCannotHold()
{
    // Its low bytes alone would make another password, one that others open.
    test::TestFolder folder;
    writePassword(QStringLiteral("MONETE"));
    const QByteArray before = folder.read(QStringLiteral("unins000.dll"));
    // Neither fits code page 1252, and the second also holds a character outside the BMP.
    for (const QString &password : {QStringLiteral("中文"), QStringLiteral("moneta😀")}) {
        // canStorePassword agrees with writePassword, which throws before writing: the file's
        // bytes stay as MONETE left them.
        QVERIFY(!canStorePassword(password));
        QVERIFY_THROWS_EXCEPTION(ConversionError, writePassword(password));
        QCOMPARE(folder.read(QStringLiteral("unins000.dll")), before);
    }
}

QTEST_GUILESS_MAIN(TestPasswords)
#include "tst_passwords.moc"
