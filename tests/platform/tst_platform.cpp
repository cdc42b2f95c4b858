/*
 * Tests the platform layer: conversion to and from code page 1252, trimming, and case folding of A
 * to Z only with a word-wise folded search. It also covers INI values read from bytes and written
 * into files, capped reads and copies, and file replacement through a temporary that is either
 * committed or dropped. Further tests cover opening of regular files only, regional date and time
 * patterns, and picture decoding under memory limits. QtTest runs the slots in declaration order,
 * which puts the picture tests first. File tests compare folder listings taken before and after a
 * write, so a stray temporary or created entry shows as a difference; the killed-write test runs
 * the half-writer as a separate process.
 */
#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/formats.h"
#include "platform/inifile.h"
#include "platform/picture.h"
#include "platform/text.h"
#include "testsupport/builders.h"
#include "testsupport/failingfiles.h"
#include "testsupport/memory.h"
#include "testsupport/pictures.h"
#include "testsupport/testfolder.h"

#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace calvetra;

namespace {

// Every name in the folder, hidden ones too.
QStringList entriesOf(const QString &folder)
{
    // Hidden brings in names starting with a dot, as named temporaries have, and System brings in
    // fifos and other special entries; the list comes sorted by name.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// The names in the folder that are not in `known`.
QStringList newEntriesOf(const QString &folder, const QStringList &known)
{
    QStringList added = entriesOf(folder);
    // Removing in place keeps that order, which the comparisons with a temporary followed by
    // unins000.dll rely on.
    added.removeIf([&](const QString &name) { return known.contains(name); });
    return added;
}

}

class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    // First, before anything large is built, so the peak memory they measure is their own.
    void picture_bombsAreUnreadableWithinTheLimit_data();
    void picture_bombsAreUnreadableWithinTheLimit();
    void picture_fewBitsAPixelHeldWithinTheLimit_data();
    void picture_fewBitsAPixelHeldWithinTheLimit();
    void picture_onlyWholeJpegPngOrBmp_data();
    void picture_onlyWholeJpegPngOrBmp();
    void picture_damageSeenWhateverTheLoggingRules();

    void cp1252_everyByteRoundTrips();
    void cp1252_mapsKnownCharacters_data();
    void cp1252_mapsKnownCharacters();
    void cp1252_unknownCharacterBecomesQuestionMark();

    void trimControls_removesBlanksAndControlsOnly_data();
    void trimControls_removesBlanksAndControlsOnly();
    void upperAsciiLetters_leavesAccentedLetters();
    void asciiFold_bytesFoldOnlyAToZ();
    void asciiFoldedSearch_findsTheFirstPlace_data();
    void asciiFoldedSearch_findsTheFirstPlace();
    void asciiFoldedSearch_agreesWithALoweredCopy();

    void ini_readsValues_data();
    void ini_readsValues();
    void ini_namesIgnoreTheCaseOfAToZOnly_data();
    void ini_namesIgnoreTheCaseOfAToZOnly();
    void ini_writeKeepsTheRestOfTheFile_data();
    void ini_writeKeepsTheRestOfTheFile();
    void ini_missingOrUnreadableFileGivesDefault();
    void ini_writeCreatesMissingFile();
    void ini_failedWriteKeepsPreviousFile();
    void ini_writeOverFolderFails();

    void files_readStopsAtTheCap_data();
    void files_readStopsAtTheCap();
    void files_copyStopsAtTheCap();
    void files_uncommittedWriteLeavesThePreviousFile();
    void files_replacedLargeFileLeavesNoDescriptor_data();
    void files_replacedLargeFileLeavesNoDescriptor();
    void files_temporaryNameDoesNotGrowWithTheTarget_data();
    void files_temporaryNameDoesNotGrowWithTheTarget();
    void files_killedWriteLeavesNoTemporary_data();
    void files_killedWriteLeavesNoTemporary();
    void files_openRegularFile_data();
    void files_openRegularFile();

    void formats_shortDateUsesRegionalSeparator_data();
    void formats_shortDateUsesRegionalSeparator();
    void formats_longTimeWithoutTheZone_data();
    void formats_longTimeWithoutTheZone();
    void formats_noLocaleLeavesTracesOfTheZone();

};

// The 256 bytes decode to 256 characters and encode back, undefined ones included, so no byte of a
// file is lost passing through text.
void TestPlatform::cp1252_everyByteRoundTrips()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = decodeCp1252(all);
    QCOMPARE(text.size(), 256);
    QCOMPARE(encodeCp1252(text), all);
}

void TestPlatform::cp1252_mapsKnownCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("Sì") << QStringLiteral("Sì") << QByteArray("\x53\xEC");
    QTest::newRow("euro sign") << QStringLiteral("€") << QByteArray("\x80");
    QTest::newRow("curly quotes") << QStringLiteral("“x”") << QByteArray("\x93x\x94");
    QTest::newRow("oe ligature and caron") << QStringLiteral("œŠž") << QByteArray("\x9C\x8A\x9E");
    // 0x81 has no character in the code page and maps to U+0081 both ways.
    QTest::newRow("undefined 0x81 stays a control") << QString(QChar(0x81)) << QByteArray("\x81");
    QTest::newRow("latin-1 upper half") << QStringLiteral("ÿà") << QByteArray("\xFF\xE0");
}

void TestPlatform::cp1252_mapsKnownCharacters()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(encodeCp1252(text), bytes);
    QCOMPARE(decodeCp1252(bytes), text);
}

void TestPlatform::cp1252_unknownCharacterBecomesQuestionMark()
{
    // Ω has no byte in the code page and becomes '?', one for each unmappable character.
    QCOMPARE(encodeCp1252(QStringLiteral("Ωa")), QByteArray("?a"));
    // A character outside the BMP is one character and so one "?".
    QCOMPARE(encodeCp1252(QStringLiteral("a😀b")), QByteArray("a?b"));
    // fitsCp1252 tells beforehand whether encoding would lose anything.
    QVERIFY(!fitsCp1252(QStringLiteral("Ω")));
    QVERIFY(fitsCp1252(QStringLiteral("Sì €")));
}

void TestPlatform::trimControls_removesBlanksAndControlsOnly_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    // Only the ends are trimmed, of blanks and controls; U+00A0 at the start is kept, and text of
    // blanks alone ends empty.
    QTest::newRow("blanks") << QStringLiteral("  a b  ") << QStringLiteral("a b");
    QTest::newRow("controls") << QStringLiteral("\t\r\na\x01") << QStringLiteral("a");
    QTest::newRow("inner kept") << QStringLiteral("a\t b") << QStringLiteral("a\t b");
    QTest::newRow("non-breaking space kept") << QStringLiteral("\u00A0a") << QStringLiteral("\u00A0a");
    QTest::newRow("only blanks") << QStringLiteral(" \t ") << QString();
}

void TestPlatform::trimControls_removesBlanksAndControlsOnly()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(trimControls(input), expected);
}

void TestPlatform::upperAsciiLetters_leavesAccentedLetters()
{
    // Only a to z and A to Z change case; é and É stay as they are.
    QCOMPARE(upperAsciiLetters(QStringLiteral("abcé z")), QStringLiteral("ABCé Z"));
    QCOMPARE(lowerAsciiLetters(QStringLiteral("ABCÉ Z")), QStringLiteral("abcÉ z"));
}

void TestPlatform::asciiFold_bytesFoldOnlyAToZ()
{
    // Every byte of the code page, lowered one at a time and eight at a
    // time from every alignment and for every length of tail: only A to Z
    // change, bytes with the high bit set never (0xC1 to 0xDA look like A
    // to Z below it).
    QByteArray bytes;
    // Two runs of every byte value give 512 bytes, enough for a slice starting at 7 with 259
    // bytes, 266 in all.
    for (int round = 0; round < 2; ++round) {
        for (int b = 0; b < 256; ++b)
            bytes += char(b);
    }
    QByteArray expected = bytes;
    // Bytes from 0x80 up fall outside 'A'..'Z' whether char is signed or not, so only the 26
    // capitals change.
    for (char &b : expected) {
        if (b >= 'A' && b <= 'Z')
            b = char(b + ('a' - 'A'));
    }
    for (int b = 0; b < 256; ++b) {
        // Each byte goes alone through the one-character forms, in both directions.
        QCOMPARE(lowerAsciiLetter(char(b)), expected.at(b));
        QCOMPARE(upperAsciiLetter(char(b)), b >= 'a' && b <= 'z' ? char(b - ('a' - 'A')) : char(b));
    }
    // A character past the first 256 is no letter A to Z, whatever its low byte.
    QCOMPARE(lowerAsciiLetter(char16_t(0x0100 + 'A')), char16_t(0x0100 + 'A'));
    QCOMPARE(upperAsciiLetter(char16_t(0x0100 + 'a')), char16_t(0x0100 + 'a'));
    // Starts 0 to 7 give every alignment to an 8-byte word; lengths 0, 1, 7, 8, 9, 255 and 259
    // cover no word, a tail only, one word, a word and a tail, and long runs ending at different
    // offsets.
    for (int start = 0; start < 8; ++start) {
        for (int length : {0, 1, 7, 8, 9, 255, 256 + 3}) {
            const QByteArrayView from = QByteArrayView(bytes).sliced(start, length);
            QByteArray to(length, '#');
            // The output goes to a separate buffer of exactly length bytes, prefilled with '#'.
            lowerAsciiLetters(from, to.data());
            QCOMPARE(to, expected.sliced(start, length));
        }
    }
}

void TestPlatform::asciiFoldedSearch_findsTheFirstPlace_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("needle");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("expected");
    // The first IT at 5 is followed by '-', so the match is ITALIA at 14, after two blanks.
    QTest::newRow("capitals in the text") << QByteArray("Cod. IT-2002  ITALIA") << QByteArray("italia") << 0 << 14;
    QTest::newRow("from after the first") << QByteArray("abcABCabc") << QByteArray("abc") << 1 << 3;
    // A one-byte needle in the 17th and last byte, past the first 16.
    QTest::newRow("at the very end") << QByteArray("0123456789abcdefX") << QByteArray("x") << 0 << 16;
    // IT at 16 and 17 has no 'a' before the end, so nothing is found.
    QTest::newRow("cut by the end") << QByteArray("0123456789abcdefIT") << QByteArray("ita") << 0 << -1;
    // 0xC9 and 0xE9 are É and é in the code page; É is not folded, so the word at 11 is passed
    // over and the match is at 16.
    QTest::newRow("accented capital stays") << QByteArray("REPUBBLICA \xC9IRE \xE9ire") << QByteArray("\xe9ire") << 0
                                            << 16;
    // 7h starts at 13; digits have no other case, so folding must leave them as they are.
    QTest::newRow("no capital for a digit") << QByteArray("a1b2c3d4e5f6g7h8") << QByteArray("7h") << 0 << 13;
    // An empty needle, a start at the size, and a needle longer than the text all give -1.
    QTest::newRow("empty needle") << QByteArray("abc") << QByteArray() << 0 << -1;
    QTest::newRow("from past the end") << QByteArray("abc") << QByteArray("c") << 3 << -1;
    QTest::newRow("needle longer than text") << QByteArray("ab") << QByteArray("abc") << 0 << -1;
}

void TestPlatform::asciiFoldedSearch_findsTheFirstPlace()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, needle);
    QFETCH(int, from);
    QFETCH(int, expected);
    // The cast is there because QCOMPARE wants both sides of one type.
    QCOMPARE(indexOfAsciiFolded(text, needle, from), qsizetype(expected));
}

void TestPlatform::asciiFoldedSearch_agreesWithALoweredCopy()
{
    // Every byte value in a text of mixed case, searched from every start for
    // needles cut from it at every alignment: the word-wise search finds
    // what a plain search of the lowered text finds, bytes next to the
    // needle's first one (where a borrow marks a byte that is none) included.
    QByteArray text;
    for (int round = 0; round < 3; ++round) {
        for (int b = 0; b < 256; ++b)
            text += char((b * 37 + round * 11) % 256);
        text += "AaAaAbBbBaAAa";
    }
    QByteArray lowered(text.size(), Qt::Uninitialized);
    // The reference is the text lowered by the bytewise routine tested above.
    lowerAsciiLetters(text, lowered.data());
    // Steps of 5 reach every remainder modulo 8, and at + 12 <= size leaves room for the 9-byte
    // needles.
    for (int at = 0; at + 12 <= text.size(); at += 5) {
        for (int length : {1, 2, 3, 9}) {
            const QByteArray needle = lowered.sliced(at, length);
            // From at, the needle's own place is found; from at + 1, a later copy or -1.
            for (int from : {0, 1, at, at + 1}) {
                // QByteArray::indexOf on the lowered copy gives the reference answer.
                QCOMPARE(indexOfAsciiFolded(text, needle, from), lowered.indexOf(needle, from));
            }
        }
    }
}

void TestPlatform::ini_readsValues_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("found");
    // Section Accesso, key Valore throughout; a missing key gives no value at all rather than an
    // empty one.
    QTest::newRow("plain") << QByteArray("[Accesso]\r\nValore=AB12\r\n") << "AB12" << true;
    // Names match in either case of A to Z, and blanks around '=' and after the value are dropped.
    QTest::newRow("case of names") << QByteArray("[ACCESSO]\nvalore = AB12 \n") << "AB12" << true;
    QTest::newRow("other section first") << QByteArray("[Altro]\nValore=X\n[Accesso]\nValore=Y") << "Y" << true;
    // Lines starting with ';' are comments, even when they look like the key.
    QTest::newRow("comment and blank") << QByteArray("; note\n\n[Accesso]\n;Valore=X\nValore=Z\n") << "Z" << true;
    // One pair of quotes is removed and the blanks inside are kept.
    QTest::newRow("quoted value") << QByteArray("[Accesso]\nValore=\" a \"\n") << " a " << true;
    QTest::newRow("key in other section") << QByteArray("[Altro]\nValore=X\n") << "" << false;
    QTest::newRow("empty file") << QByteArray() << "" << false;
    QTest::newRow("byte-order mark before the section")
        << QByteArray("\xEF\xBB\xBF[Accesso]\r\nValore=AB12\r\n") << "AB12" << true;
    // After a byte-order mark the value is read as UTF-8, giving Città; without one the bytes are
    // code page 1252, as the accented names below show.
    QTest::newRow("byte-order mark, UTF-8 value")
        << QByteArray("\xEF\xBB\xBF[Accesso]\nValore=Citt\xC3\xA0\n") << "Città" << true;
    QTest::newRow("byte-order mark only") << QByteArray("\xEF\xBB\xBF") << "" << false;
}

void TestPlatform::ini_readsValues()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    QFETCH(bool, found);
    const auto value = iniValue(content, QStringLiteral("Accesso"), QStringLiteral("Valore"));
    // has_value tells a missing key from an empty value.
    QCOMPARE(value.has_value(), found);
    if (found)
        QCOMPARE(*value, expected);
}

void TestPlatform::ini_namesIgnoreTheCaseOfAToZOnly_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("found");
    // 0xC0 and 0xC8 are À and È in code page 1252.
    const QByteArray cp1252("[CITT\xC0]\r\nVALOR\xC8=1\r\n");
    QTest::newRow("A to Z in other case") << QByteArray("[ACCESSO]\nVALORE=1\n") << "accesso" << "valore" << true;
    QTest::newRow("accented names as written") << cp1252 << "cittÀ" << "VALORÈ" << true;
    // Only A to Z fold: è does not match È, nor à À.
    QTest::newRow("accented key in other case") << cp1252 << "cittÀ" << "valorè" << false;
    QTest::newRow("accented section in other case") << cp1252 << "CITTà" << "VALORÈ" << false;
    QTest::newRow("UTF-8 behind a byte-order mark, as written")
        << QByteArray("\xEF\xBB\xBF[Citt\xC3\xA0]\nVALOR\xC3\x88=1\n") << "città" << "VALORÈ" << true;
    QTest::newRow("UTF-8 behind a byte-order mark, other case")
        << QByteArray("\xEF\xBB\xBF[Citt\xC3\xA0]\nVALOR\xC3\x88=1\n") << "città" << "valorè" << false;
}

void TestPlatform::ini_namesIgnoreTheCaseOfAToZOnly()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(bool, found);
    QCOMPARE(iniValue(content, section, key).has_value(), found);
    // A write replaces the line it finds, or adds one.
    const QByteArray written = iniWithValue(content, section, key, QStringLiteral("2"));
    // With the key found, its line is replaced and the line count kept; otherwise a key or a whole
    // section is added and the count grows.
    QCOMPARE(written.count('\n') == content.count('\n'), found);
    // Either way, the new value reads back under the same names.
    QCOMPARE(iniValue(written, section, key), std::optional<QString>(QStringLiteral("2")));
}

void TestPlatform::ini_writeKeepsTheRestOfTheFile_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    // Only the value changes: the comment, the other key, the following section with its byte
    // 0xE8, and the CRLF ends all stay.
    QTest::newRow("replace value")
        << QByteArray("; keep me\r\n[Accesso]\r\nAltro=1\r\nValore=OLD\r\n[Dopo]\r\nx=\xE8\r\n")
        << QByteArray("; keep me\r\n[Accesso]\r\nAltro=1\r\nValore=NEW\r\n[Dopo]\r\nx=\xE8\r\n");
    // The new key goes after the section's last key, before the blank line that ends it.
    QTest::newRow("add key to section, before blank line")
        << QByteArray("[Accesso]\nAltro=1\n\n[Dopo]\nx=y\n")
        << QByteArray("[Accesso]\nAltro=1\nValore=NEW\n\n[Dopo]\nx=y\n");
    // The file's CRLF is put before the new line and none after it, as the last line had none.
    QTest::newRow("add key after last line without line end")
        << QByteArray("[Accesso]\r\nAltro=1")
        << QByteArray("[Accesso]\r\nAltro=1\r\nValore=NEW");
    // A section appended to an LF file first ends the unterminated last line, then uses LF
    // throughout.
    QTest::newRow("append section")
        << QByteArray("[Altro]\nk=v")
        << QByteArray("[Altro]\nk=v\n[Accesso]\nValore=NEW\n");
    // A file with nothing in it gets CRLF line ends.
    QTest::newRow("empty file")
        << QByteArray()
        << QByteArray("[Accesso]\r\nValore=NEW\r\n");
    // The byte-order mark stays in front.
    QTest::newRow("byte-order mark kept")
        << QByteArray("\xEF\xBB\xBF[Accesso]\r\nValore=OLD\r\n")
        << QByteArray("\xEF\xBB\xBF[Accesso]\r\nValore=NEW\r\n");
    QTest::newRow("byte-order mark kept, section appended")
        << QByteArray("\xEF\xBB\xBF[Altro]\nk=\xC3\xA8\n")
        << QByteArray("\xEF\xBB\xBF[Altro]\nk=\xC3\xA8\n[Accesso]\nValore=NEW\n");
}

void TestPlatform::ini_writeKeepsTheRestOfTheFile()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    test::TestFolder folder;
    folder.write(QStringLiteral("x.ini"), before);
    // The write goes to the file on disk, which is then read back byte for byte.
    writeIniString(folder.file(QStringLiteral("x.ini")), QStringLiteral("Accesso"), QStringLiteral("Valore"),
                   QStringLiteral("NEW"));
    QCOMPARE(folder.read(QStringLiteral("x.ini")), after);
}

void TestPlatform::ini_missingOrUnreadableFileGivesDefault()
{
    test::TestFolder folder;
    // A missing file gives the default.
    QCOMPARE(readIniString(folder.file(QStringLiteral("none.ini")), QStringLiteral("A"), QStringLiteral("B"),
                           QStringLiteral("dflt")),
             QStringLiteral("dflt"));
    // A folder in the file's place also gives the default, not an error.
    QVERIFY(QDir().mkdir(folder.file(QStringLiteral("dir.ini"))));
    QCOMPARE(readIniString(folder.file(QStringLiteral("dir.ini")), QStringLiteral("A"), QStringLiteral("B"),
                           QStringLiteral("dflt")),
             QStringLiteral("dflt"));
}

void TestPlatform::ini_writeCreatesMissingFile()
{
    test::TestFolder folder;
    const QString path = folder.file(QStringLiteral("new.ini"));
    // The file did not exist; writing creates it, with the value readable.
    writeIniString(path, QStringLiteral("Accesso"), QStringLiteral("Valore"), QStringLiteral("AB"));
    QCOMPARE(readIniString(path, QStringLiteral("Accesso"), QStringLiteral("Valore"), QString()),
             QStringLiteral("AB"));
}

void TestPlatform::ini_failedWriteKeepsPreviousFile()
{
    test::TestFolder folder;
    const QByteArray before("[Accesso]\r\nValore=OLD\r\n");
    folder.write(QStringLiteral("x.ini"), before);
    {
        // Within this scope the write must fail with FileError.
        const test::FileSizeLimit limit(0);
        QVERIFY_THROWS_EXCEPTION(FileError, writeIniString(folder.file(QStringLiteral("x.ini")),
                                                           QStringLiteral("Accesso"), QStringLiteral("Valore"),
                                                           QStringLiteral("NEW")));
    }
    // After the failure the old bytes are intact and no other file is left beside x.ini.
    QCOMPARE(folder.read(QStringLiteral("x.ini")), before);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("x.ini")});
}

void TestPlatform::ini_writeOverFolderFails()
{
    test::TestFolder folder;
    QVERIFY(QDir().mkdir(folder.file(QStringLiteral("dir.ini"))));
    // A folder where the file should be makes the write throw, and the folder stays a folder.
    QVERIFY_THROWS_EXCEPTION(FileError, writeIniString(folder.file(QStringLiteral("dir.ini")), QStringLiteral("A"),
                                                       QStringLiteral("B"), QStringLiteral("C")));
    QVERIFY(folderExists(folder.file(QStringLiteral("dir.ini"))));
}

void TestPlatform::files_readStopsAtTheCap_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("read");
    // The cap of 100 is inclusive: 100 bytes are read, and 101 throw FileError.
    QTest::newRow("empty") << 0 << true;
    QTest::newRow("one byte under the cap") << 99 << true;
    QTest::newRow("at the cap") << 100 << true;
    QTest::newRow("one byte over the cap") << 101 << false;
}

void TestPlatform::files_readStopsAtTheCap()
{
    QFETCH(int, size);
    QFETCH(bool, read);
    test::TestFolder folder;
    const QByteArray bytes(size, 'x');
    folder.write(QStringLiteral("f"), bytes);
    if (read)
        QCOMPARE(readWholeFile(folder.file(QStringLiteral("f")), 100), bytes);
    else
        QVERIFY_THROWS_EXCEPTION(FileError, readWholeFile(folder.file(QStringLiteral("f")), 100));
}

void TestPlatform::files_copyStopsAtTheCap()
{
    test::TestFolder folder;
    folder.write(QStringLiteral("source"), QByteArray(101, 's'));
    folder.write(QStringLiteral("target"), "before");
    // 101 bytes over a cap of 100 throw and leave the target as it was; with a cap of 101, the
    // copy replaces it whole.
    QVERIFY_THROWS_EXCEPTION(FileError, copyFileReplacing(folder.file(QStringLiteral("source")),
                                                          folder.file(QStringLiteral("target")), 100));
    QCOMPARE(folder.read(QStringLiteral("target")), QByteArray("before"));
    copyFileReplacing(folder.file(QStringLiteral("source")), folder.file(QStringLiteral("target")), 101);
    QCOMPARE(folder.read(QStringLiteral("target")), QByteArray(101, 's'));
}

void TestPlatform::files_uncommittedWriteLeavesThePreviousFile()
{
    test::TestFolder folder;
    folder.write(QStringLiteral("f"), "before");
    {
        // The replacer is destroyed without commit. The flush makes sure bytes reached the
        // temporary, so the old content surviving shows the temporary was dropped, not merely
        // empty.
        FileReplacer file(folder.file(QStringLiteral("f")));
        file.write("half of the new");
        QVERIFY(file.device().flush());
    }
    QCOMPARE(folder.read(QStringLiteral("f")), QByteArray("before"));
    // Hidden names are listed, so a dot-named temporary left behind would show.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("f")});
}

void TestPlatform::files_replacedLargeFileLeavesNoDescriptor_data()
{
    QTest::addColumn<qint64>("size");
    QTest::newRow("small file") << qint64(6);
    // 64 * 1024 * 1024 is 67108864 bytes; the rows sit one below it and at it, around the size at
    // which the close is moved aside.
    QTest::newRow("just below the size let go of aside") << qint64(64 * 1024 * 1024 - 1);
    QTest::newRow("large file, let go of aside") << qint64(64 * 1024 * 1024);
}

void TestPlatform::files_replacedLargeFileLeavesNoDescriptor()
{
    // A large replaced file is closed on a thread of its own after the
    // rename: the new bytes are in place at once, and no descriptor of the
    // old file stays open for long.
    QFETCH(qint64, size);
    test::TestFolder folder;
    const QString path = folder.file(QStringLiteral("export.xls"));
    folder.write(QStringLiteral("export.xls"), "before");
    QVERIFY(QFile::resize(path, size)); // sparse: its size without its bytes
    // Counts this process's open descriptors through /proc/self/fd, a Linux listing.
    const auto descriptors = [] {
        return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size();
    };
    // Taken after the test file is written, so only descriptors of the save itself can differ.
    const qsizetype before = descriptors();
    saveWholeFile(path, "after");
    QCOMPARE(folder.read(QStringLiteral("export.xls")), QByteArray("after"));
    // The close may run on another thread, so the count is polled for up to 5000 ms until it is
    // back.
    QTRY_COMPARE_WITH_TIMEOUT(descriptors(), before, 5000);
}

void TestPlatform::files_temporaryNameDoesNotGrowWithTheTarget_data()
{
    // The rows give a name length, whether a file is replaced, and whether named temporaries are
    // used, as fetched below.
    test::addLongNameRows({1, 248, 255}, "bytes");
}

void TestPlatform::files_temporaryNameDoesNotGrowWithTheTarget()
{
    // A name of up to the file system's 255 bytes is written: the temporary
    // has no name, or a short one of its own whatever the target's.
    QFETCH(int, length);
    QFETCH(bool, replacing);
    QFETCH(bool, named);
    test::TestFolder folder;
    // Held for the whole scope: with named true, writes use a named temporary.
    const test::NamedTemporaries mode(named);
    // 'f' is one byte in UTF-8, so each length is also the name's size in bytes, up to 255.
    const QString name(length, u'f');
    if (replacing)
        folder.write(name, "before");
    {
        FileReplacer file(folder.file(name));
        file.write("after");
        // Whatever is new beside the target while the replacer is open is its temporary.
        const QStringList temporaries = newEntriesOf(folder.path(), {name});
        if (named) {
            QCOMPARE(temporaries.size(), 1);
            // A dot, a fixed prefix, 16 lower-case hex digits and .tmp make a fixed length
            // whatever the target's, so a 255-byte target cannot push it over the limit.
            QVERIFY2(QRegularExpression(QStringLiteral("^\\.calvetra-[0-9a-f]{16}\\.tmp$")).match(temporaries.first()).hasMatch(),
                     qPrintable(temporaries.first()));
        } else {
            QCOMPARE(temporaries, QStringList()); // no name until it is complete
        }
        // Commit puts the new bytes under the target's name.
        file.commit();
    }
    QCOMPARE(folder.read(name), QByteArray("after"));
    // Afterwards the target is the only entry: no temporary remains.
    QCOMPARE(entriesOf(folder.path()), QStringList{name});
}

void TestPlatform::files_killedWriteLeavesNoTemporary_data()
{
    QTest::addColumn<bool>("named");
    QTest::newRow("unnamed temporary") << false;
    QTest::newRow("named temporary") << true;
}

void TestPlatform::files_killedWriteLeavesNoTemporary()
{
    // A write killed at its middle: an unnamed temporary is gone with the
    // process; a named one stays while its writer runs, even across another
    // copy's write, and the next write into the folder removes it.
    QFETCH(bool, named);
    test::TestFolder folder;
    folder.write(QStringLiteral("Archivio_Monete_Cent_01.xls"), "export before");
    // Names like a temporary's that are no temporary of a writer: they stay.
    folder.write(QStringLiteral(".calvetra-0123.tmp"), "user's");
    // A link to the export and a folder whose names match a temporary's pattern exactly, with 16
    // digits; the shorter name above does not match it.
    QVERIFY(QFile::link(folder.file(QStringLiteral("Archivio_Monete_Cent_01.xls")),
                        folder.file(QStringLiteral(".calvetra-00000000000000ff.tmp"))));
    QVERIFY(QDir().mkdir(folder.file(QStringLiteral(".calvetra-00000000000000fe.tmp"))));
    const QStringList before = entriesOf(folder.path());

    QProcess writer;
    writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The half-writer, whose path the build gives as a macro, replaces the export in named or
    // unnamed mode.
    writer.start(QStringLiteral(CALVETRA_HALF_WRITER),
                 {folder.file(QStringLiteral("Archivio_Monete_Cent_01.xls")),
                  named ? QStringLiteral("named") : QStringLiteral("unnamed")});
    // "half" means half the content is flushed into the temporary and the writer is waiting.
    QVERIFY(writer.waitForReadyRead(10000));
    QCOMPARE(writer.readLine(), QByteArray("half\n"));
    const QStringList temporaries = newEntriesOf(folder.path(), before);
    // A named temporary is exactly one new entry; an unnamed one has no name to list.
    QCOMPARE(temporaries.size(), named ? 1 : 0);

    // Another copy writing into the folder meanwhile leaves the running one's temporary.
    QProcess other;
    other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A second process writes unins000.dll whole while the first is still alive.
    other.start(QStringLiteral(CALVETRA_HALF_WRITER), {folder.file(QStringLiteral("unins000.dll")), QStringLiteral("whole")});
    QVERIFY(other.waitForFinished(10000));
    QCOMPARE(other.exitCode(), 0);
    // Its write removes nothing of the running writer's: the new entries are that temporary, which
    // sorts first with its leading dot, then unins000.dll.
    QCOMPARE(newEntriesOf(folder.path(), before), temporaries + QStringList{QStringLiteral("unins000.dll")});

    // QProcess::kill sends SIGKILL, so the writer gets no chance to remove its temporary.
    writer.kill();
    QVERIFY(writer.waitForFinished(10000));
    // The export keeps its old bytes, and any named temporary outlives its writer.
    QCOMPARE(folder.read(QStringLiteral("Archivio_Monete_Cent_01.xls")), QByteArray("export before"));
    QCOMPARE(newEntriesOf(folder.path(), before), temporaries + QStringList{QStringLiteral("unins000.dll")});

    // The next write into the folder (the first of this run there).
    saveWholeFile(folder.file(QStringLiteral("Archivio_Monete_Cent_02.xls")), "export");
    // The expected entries are those from before, decoys included, plus the two files written
    // whole, with the dead writer's temporary gone; they are sorted to match the listing's order.
    QStringList after = before + QStringList{QStringLiteral("Archivio_Monete_Cent_02.xls"), QStringLiteral("unins000.dll")};
    after.sort();
    QCOMPARE(entriesOf(folder.path()), after);
}

void TestPlatform::files_openRegularFile_data()
{
    QTest::addColumn<QString>("inPlace"); // what has the name: "file", "nothing", "link", "dangling link", "fifo", "folder"
    QTest::addColumn<bool>("followLink");
    QTest::addColumn<bool>("create");
    QTest::addColumn<bool>("opens");
    // A link is refused unless followLink is set, even with create; a followed link opens its
    // target, altro.
    QTest::newRow("regular file") << "file" << false << false << true;
    QTest::newRow("nothing") << "nothing" << false << false << false;
    QTest::newRow("nothing, created") << "nothing" << false << true << true;
    QTest::newRow("link") << "link" << false << true << false;
    QTest::newRow("link, followed") << "link" << true << false << true;
    // When the dangling link is not followed, nothing is created at nuovo either.
    QTest::newRow("dangling link, nothing created") << "dangling link" << false << true << false;
    // Opening a fifo for writing with no reader would block; the row wants a refusal straight
    // away.
    QTest::newRow("fifo, at once") << "fifo" << true << true << false;
    // A folder is refused even with create and followLink.
    QTest::newRow("folder") << "folder" << true << true << false;
}

void TestPlatform::files_openRegularFile()
{
    QFETCH(QString, inPlace);
    QFETCH(bool, followLink);
    QFETCH(bool, create);
    QFETCH(bool, opens);
    test::TestFolder folder;
    folder.write(QStringLiteral("altro"), "content");
    const QString path = folder.file(QStringLiteral("f"));
    const QByteArray name = QFile::encodeName(path);
    if (inPlace == QLatin1String("file"))
        folder.write(QStringLiteral("f"), "content");
    else if (inPlace == QLatin1String("link"))
        QVERIFY(QFile::link(folder.file(QStringLiteral("altro")), path));
    else if (inPlace == QLatin1String("dangling link"))
        QVERIFY(QFile::link(folder.file(QStringLiteral("nuovo")), path));
    else if (inPlace == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(name.constData(), 0666), 0);
    else if (inPlace == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(path));
    const QStringList before = entriesOf(folder.path());
    // Write access, with creation and link following set per row.
    const RegularFileAccess access{.write = true, .createWhenAbsent = create, .followLink = followLink};
    if (!opens) {
        QVERIFY_THROWS_EXCEPTION(FileError, openRegularFile(path, access));
        // A refusal leaves the folder exactly as it was listed before.
        QCOMPARE(entriesOf(folder.path()), before);
        return;
    }
    const int fd = openRegularFile(path, access);
    // The guard closes the descriptor on every way out, failed checks included.
    const auto closing = qScopeGuard([fd] { ::close(fd); });
    QVERIFY(fd >= 0);
    // The descriptor must be in blocking mode.
    QVERIFY(!(::fcntl(fd, F_GETFL) & O_NONBLOCK));
    QCOMPARE(::write(fd, "C", 1), 1);
    // Through a followed link the byte lands in altro; otherwise it lands in f.
    QCOMPARE(folder.read(inPlace == QLatin1String("link") ? QStringLiteral("altro") : QStringLiteral("f")).left(1),
             QByteArray("C"));
}

void TestPlatform::formats_shortDateUsesRegionalSeparator_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("expected");
    // 5 March 2026 as day, month and four-digit year, with each locale's own separator.
    QTest::newRow("italian slash") << QLocale(QLocale::Italian, QLocale::Italy) << QStringLiteral("05/03/2026");
    QTest::newRow("german dot") << QLocale(QLocale::German, QLocale::Germany) << QStringLiteral("05.03.2026");
    QTest::newRow("dutch hyphen") << QLocale(QLocale::Dutch, QLocale::Netherlands) << QStringLiteral("05-03-2026");
    // "d\u200f/M\u200f/yyyy": a right-to-left mark before each slash.
    QTest::newRow("arabic, marks around the slash") << QLocale(QLocale::Arabic, QLocale::Egypt) << QStringLiteral("05/03/2026");
}

void TestPlatform::formats_shortDateUsesRegionalSeparator()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, expected);
    // The settings are global: they are saved first and put back at the end for the tests that
    // follow.
    const FormatSettings saved = formatSettings();
    // The locale's settings are taken, then ImpostaFormati is called, and only then is the date
    // formatted.
    takeRegionalSettings(locale);
    ImpostaFormati();
    QCOMPARE(formatShortDate(QDate(2026, 3, 5)), expected);
    // Every row wants ',' as the decimal separator, whatever the locale.
    QCOMPARE(formatSettings().decimalSeparator, QChar(u','));
    formatSettings() = saved;
}

void TestPlatform::formats_longTimeWithoutTheZone_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("pattern");
    // The row names give each locale's long time format, where t is the zone; the expected pattern
    // drops t together with its brackets, comma or blank.
    QTest::newRow("german: HH:mm:ss t") << QLocale(QLocale::German, QLocale::Germany) << "HH:mm:ss";
    QTest::newRow("catalan: H:mm:ss (t)") << QLocale(QLocale::Catalan, QLocale::Spain) << "H:mm:ss";
    QTest::newRow("taiwanese: Bh:mm:ss [t]") << QLocale(QLocale::Chinese, QLocale::Taiwan) << "Bh:mm:ss";
    QTest::newRow("belarusian: HH:mm:ss, t") << QLocale(QLocale::Belarusian, QLocale::Belarus) << "HH:mm:ss";
    QTest::newRow("burmese: t HH:mm:ss") << QLocale(QLocale::Burmese, QLocale::Myanmar) << "HH:mm:ss";
    // Text in single quotes is literal and survives, Klock and kl included.
    QTest::newRow("low german: quoted text kept")
        << QLocale(QLocale::LowGerman, QLocale::Germany) << "'Klock' H.mm:ss";
    QTest::newRow("norwegian nynorsk: quoted text kept")
        << QLocale(QLocale::NorwegianNynorsk, QLocale::Norway) << "'kl'. HH:mm:ss";
}

void TestPlatform::formats_longTimeWithoutTheZone()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, pattern);
    QCOMPARE(longTimeFormatOf(locale), pattern);
}

void TestPlatform::formats_noLocaleLeavesTracesOfTheZone()
{
    // Traces of a removed zone: empty parentheses or brackets, two blanks in a row, or a blank or
    // comma at either end.
    static const QRegularExpression traces(QStringLiteral("\\(\\s*\\)|\\[\\s*\\]|\\s\\s|^[\\s,]|[\\s,]$"));
    for (const QLocale &locale :
         QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        const QString pattern = longTimeFormatOf(locale);
        QString unquoted = pattern;
        // Quoted literals are dropped before looking for a t, which quoted text may contain.
        unquoted.remove(QRegularExpression(QStringLiteral("'[^']*'")));
        QVERIFY2(!unquoted.contains(u't') && !pattern.contains(traces),
                 qPrintable(locale.name() + QStringLiteral(": ") + locale.timeFormat(QLocale::LongFormat)
                            + QStringLiteral(" -> ") + pattern));
        // The date separator must also be one visible character for each locale.
        const QChar separator = dateSeparatorOf(locale);
        QVERIFY2(separator.isPrint() && !separator.isSpace(), qPrintable(locale.name()));
    }
}

void TestPlatform::picture_bombsAreUnreadableWithinTheLimit_data()
{
    test::addPictureBombRows();
}

void TestPlatform::picture_bombsAreUnreadableWithinTheLimit()
{
    QFETCH(QByteArray, file);
    // Each bomb is a small file of under 1000 bytes.
    QVERIFY(!file.isEmpty() && file.size() < 1000);
    const qint64 before = test::peakMemoryMB();
    // Both the framed 308x308 decode and the whole decode must fail, and the peak may grow by less
    // than 64 MB across them.
    QVERIFY(decodePicture(file, QSize(308, 308)).isNull());
    QVERIFY(decodePicture(file).isNull());
    const qint64 grown = test::peakMemoryMB() - before;
    QVERIFY2(grown < 64, qPrintable(QStringLiteral("memory grew by %1 MB").arg(grown)));
}

void TestPlatform::picture_fewBitsAPixelHeldWithinTheLimit_data()
{
    test::addFewBitsAPixelRows();
}

void TestPlatform::picture_fewBitsAPixelHeldWithinTheLimit()
{
    QFETCH(QByteArray, file);
    QFETCH(QSize, size);
    const qint64 before = test::peakMemoryMB();
    // The picture is decoded fitted within 308x308 and whole, with peak growth across both kept
    // under kPictureMemoryLimitMB.
    const QImage framed = decodePicture(file, QSize(308, 308));
    const QImage whole = decodePicture(file);
    const qint64 grown = test::peakMemoryMB() - before;
    QVERIFY2(grown < kPictureMemoryLimitMB, qPrintable(QStringLiteral("memory grew by %1 MB").arg(grown)));
    // An invalid size marks a row that must be refused both ways.
    if (!size.isValid()) {
        QVERIFY(framed.isNull() && whole.isNull());
        return;
    }
    QCOMPARE(whole.size(), size);
    // The framed image is the whole size fitted within 308x308, and its centre pixel has the same
    // colour as the whole image's.
    QCOMPARE(framed.size(), fittedWithin(size, QSize(308, 308)));
    QCOMPARE(framed.pixelColor(framed.rect().center()).rgb(), whole.pixelColor(whole.rect().center()).rgb());
}

void TestPlatform::picture_onlyWholeJpegPngOrBmp_data()
{
    test::addWholeOrRefusedPictureRows();
}

void TestPlatform::picture_onlyWholeJpegPngOrBmp()
{
    QFETCH(QByteArray, file);
    QFETCH(QSize, size);
    test::TestFolder folder;
    test::preparePictureFile(folder, file);
    const QImage whole = decodePicture(file);
    // A refused file is compared as an invalid size.
    QCOMPARE(whole.isNull() ? QSize() : whole.size(), size);
}

void TestPlatform::picture_damageSeenWhateverTheLoggingRules()
{
    // Rules that silence the decoder's warnings must not silence the damage they tell of.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio.jpeg.warning=false\nqt.*=false"));
    const QByteArray jpeg = test::jpegBytes(QSize(400, 300));
    // A JPEG whose scan is cut short must still be refused, and the intact one read.
    const bool refused = decodePicture(test::withScanCutShort(jpeg)).isNull();
    const bool whole = !decodePicture(jpeg).isNull();
    // The rules are reset before the checks, so a failing QVERIFY cannot leave logging silenced
    // for later tests.
    QLoggingCategory::setFilterRules(QString());
    QVERIFY(refused);
    QVERIFY(whole);
}

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
