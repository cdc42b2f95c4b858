// Writes the seed files of the fuzz targets with the program's own writers:
//   calvetra-fuzz-seeds <fuzz/corpus folder>
#include "cards/archiviocategoria.h"
#include "cards/categorie.h"
#include "cards/schedamoneta.h"
#include "passwords/crypt.h"
#include "passwords/passwordstore.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/inifile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <cstdio>

using namespace calvetra;

namespace {

QString g_corpus;

void seed(const char *target, const char *name, const QByteArray &bytes)
{
    const QString folder = g_corpus + u'/' + QLatin1String(target);
    QDir().mkpath(folder);
    saveWholeFile(folder + u'/' + QLatin1String(name), bytes);
}

TSchedaMoneta italianCard()
{
    TSchedaMoneta c;
    c.Descrizione = QStringLiteral("2 euro commemorativo «Trattati di Roma»");
    c.Codice = QStringLiteral("IT-2007-02");
    c.Nazione = QStringLiteral("Italia");
    c.Anno = QStringLiteral("2007");
    c.Zecca = QStringLiteral("IPZS Roma (R)");
    c.Periodo = QStringLiteral("dal 2007");
    c.Tiratura = QStringLiteral("5.000.000");
    c.Tipologia = QStringLiteral("Commemorativa");
    c.Materiale = QStringLiteral("Bimetallica");
    c.Quotazione = QStringLiteral("4,50 €");
    c.Raffigurazione = QStringLiteral("Il libro dei Trattati sul selciato del Campidoglio");
    c.Disegnatore = QStringLiteral("Luciana De Simoni");
    c.Catalogo = QStringLiteral("KM 301");
    c.Luogo = QStringLiteral("Album 3, pagina 12");
    c.Colori = QStringLiteral("Oro e argento");
    c.Contorno = QStringLiteral("Zigrinatura fine con 2 ripetuto");
    c.Possessore = QStringLiteral("Niccolò Bianchi");
    c.Dritto = QStringLiteral("Trattati di Roma – 25.03.1957");
    c.Verso = QStringLiteral("Carta d’Europa, 12 stelle");
    c.Rarita = QStringLiteral("Comune");
    c.Condizioni = QStringLiteral("FDC");
    c.Peso = QStringLiteral("8,5 g");
    c.Diametro = QStringLiteral("25,75 mm");
    c.Spessore = QStringLiteral("2,2 mm");
    c.Note = QStringLiteral("Acquistata al convegno di Verona; confezione originale.");
    c.Mancolista = wantListNo();
    return c;
}

TSchedaMoneta wantedCard()
{
    TSchedaMoneta c;
    c.Descrizione = QStringLiteral("50 cent Città del Vaticano");
    c.Codice = QStringLiteral("VA-2005-050");
    c.Nazione = QStringLiteral("Vaticano");
    c.Anno = QStringLiteral("2005");
    c.Mancolista = wantListYes();
    c.File01 = QStringLiteral("certificato.pdf");
    c.Desc01 = QStringLiteral("Certificato d'autenticità");
    c.File02 = QStringLiteral("Köln € 2002.jpg");
    c.Desc02 = QStringLiteral("Fronte");
    return c;
}

QByteArray picture(const char *format, QSize size, bool progressive = false, bool turned = false)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 255 / size.width(), y * 255 / size.height(), ((x ^ y) * 7) & 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    if (turned)
        writer.setTransformation(QImageIOHandler::TransformationRotate90);
    writer.write(image);
    return bytes;
}

QByteArray fileOf(const QList<TSchedaMoneta> &cards, const QByteArray &stray)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Archivio_Monete_2E.pro"));
    {
        auto archive = ApriArchivio(path);
        for (const TSchedaMoneta &c : cards)
            archive->append(c);
    }
    return readWholeFile(path, qint64(1) << 20) + stray; // a few seed cards
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: calvetra-fuzz-seeds <fuzz/corpus folder>\n");
        return 2;
    }
    g_corpus = QString::fromLocal8Bit(argv[1]);

    // Card records: a full card, a wanted card with attachments, one whose
    // length bytes run past their fields, and an empty one.
    const QByteArray full = italianCard().encode();
    seed("card_record", "full_card", full);
    seed("card_record", "wanted_with_attachments", wantedCard().encode());
    QByteArray overlong = full;
    for (const CardField &f : cardFields())
        overlong[f.offset] = char(0xFF);
    seed("card_record", "length_bytes_past_fields", overlong);
    seed("card_record", "empty", QByteArray(TSchedaMoneta::RecordSize, '\0'));

    // Card files: two cards and the stray bytes of a cut record (the search
    // criterion and find text of the target), one wanted card.
    seed("card_file", "two_cards", fileOf({italianCard(), wantedCard()}, QByteArray("\x20roma\0cod. it", 13)));
    seed("card_file", "wanted_cut_short", fileOf({wantedCard()}, wantedCard().encode().left(100)));

    // The password store: the scrambled text alone and the file the program writes.
    QTemporaryDir dir;
    const QString passwordFile = dir.filePath(QStringLiteral("unins000.dll"));
    writePassword(QStringLiteral("euromonete"), passwordFile);
    seed("password_hex", "password_file", readWholeFile(passwordFile, kPasswordFileMaxBytes));
    seed("password_hex", "scrambled", EncryptHex(normalisePassword(QStringLiteral("Città2024"))).toLatin1());

    // INI files: section, key and value to set, each ended by a zero byte, then the file.
    const QByteArray commented = "; Impostazioni\r\n[Accesso]\r\nValore=5A3F\r\n\r\n[Altro]\r\nchiave = \"valore\"\r\nultima";
    const auto iniSeed = [](const QString &section, const QString &key, const QString &value) {
        return encodeCp1252(section) + '\0' + encodeCp1252(key) + '\0' + encodeCp1252(value) + '\0';
    };
    seed("ini", "password_file", iniSeed(QStringLiteral("Accesso"), QStringLiteral("Valore"), QStringLiteral("0A1B2C"))
                                     + readWholeFile(passwordFile, kPasswordFileMaxBytes));
    seed("ini", "comments_crlf",
         iniSeed(QStringLiteral("altro"), QStringLiteral("CHIAVE"), QStringLiteral("nuovo valore")) + commented);
    seed("ini", "new_section_bom_lf", iniSeed(QStringLiteral("Città"), QStringLiteral("Nome"), QStringLiteral("Niccolò"))
                                          + "\xEF\xBB\xBF[Accesso]\nValore=00\n");

    // Windows-1252 text: a card's Italian text and every byte value.
    seed("cp1252", "italian_text", encodeCp1252(italianCard().Raffigurazione + u' ' + italianCard().Verso
                                                + u' ' + italianCard().Quotazione));
    QByteArray everyByte;
    for (int b = 0; b < 256; ++b)
        everyByte += char(b);
    seed("cp1252", "every_byte", everyByte);

    // Export values: rows, repeats and catalogue, then values ended by 0x1E,
    // each led by how it is coded (0 the code page, 1 UTF-8, 2 UTF-16).
    QByteArray values("\x02\x01\x03", 3);
    const TSchedaMoneta card = italianCard();
    for (const CardField &f : exportedFields())
        values += '\0' + encodeCp1252(card.*f.member) + '\x1e';
    values += QByteArray("\x01") + QStringLiteral("<b>&\"Ωmega\" 🪙</b>").toUtf8() + '\x1e';
    const QString typed = QStringLiteral("  =SOMMA(A1) ∑ \u00a0");
    values += '\x02' + QByteArray(reinterpret_cast<const char *>(typed.utf16()), typed.size() * 2);
    seed("export_document", "card_and_markup", values);

    // Attachment names, led by how they are coded as above.
    seed("attachment_name", "plain", QByteArray("\0certificato.pdf", 16));
    seed("attachment_name", "code_page", QByteArray("\0", 1) + encodeCp1252(QStringLiteral("Köln € 2002..bis.jpg")));
    seed("attachment_name", "folder_part", QByteArray("\x01..\\..\\Archivio_Monete_2E.pro"));
    const QString dots = QStringLiteral("../unins000.dll");
    seed("attachment_name", "typed_folder", QByteArray("\x02") + QByteArray(reinterpret_cast<const char *>(dots.utf16()), dots.size() * 2));

    // Pictures as the program meets them: camera JPEGs, a turned one, PNG and BMP.
    seed("picture", "baseline.jpg", picture("jpeg", QSize(64, 48)));
    seed("picture", "progressive.jpg", picture("jpeg", QSize(64, 48), true));
    seed("picture", "turned.jpg", picture("jpeg", QSize(48, 32), false, true));
    seed("picture", "small.png", picture("png", QSize(24, 24)));
    seed("picture", "small.bmp", picture("bmp", QSize(16, 12)));
    return 0;
}
