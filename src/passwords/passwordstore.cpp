/*
 * Stores and reads the program's one password in an INI file beside the program: writing
 * normalises it, refuses any character still above code 255, scrambles it to hexadecimal and
 * writes it; reading unscrambles the value and trims it. Normalisation is shared so a typed and a
 * stored password compare alike.
 */
#include "passwords/passwordstore.h"

#include "passwords/crypt.h"
#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "platform/programfolder.h"
#include "platform/text.h"

#include <algorithm>

namespace calvetra {
namespace {
const QString kSection = QStringLiteral("Accesso");
const QString kKey = QStringLiteral("Valore");
}

QString passwordFilePath()
{
    return CartellaProgramma() + QStringLiteral("unins000.dll");
}

QString normalisePassword(const QString &password)
{
    QString normalised = upperAsciiLetters(trimControls(password));
    for (QChar &c : normalised) {
        const QStringView character(&c, 1);
        // Characters up to 0xFF are kept as they are. One above that which Windows-1252 has takes
        // its byte, e.g. the euro sign U+20AC becomes 0x80.
        if (c.unicode() > 0xFF && fitsCp1252(character))
            c = QChar(char16_t(static_cast<unsigned char>(encodeCp1252(character).at(0))));
    }
    return normalised;
}

bool canStorePassword(const QString &password)
{
    const QString normalised = normalisePassword(password);
    return std::all_of(normalised.cbegin(), normalised.cend(), [](QChar c) { return c.unicode() <= 0xFF; });
}

QString readPassword(const QString &path)
{
    return trimControls(DecryptHex(readIniString(path, kSection, kKey, QString(), kPasswordFileMaxBytes)));
}

void writePassword(const QString &password, const QString &path)
{
    // The scrambler would keep only the low byte of such a character, and so store another password.
    if (!canStorePassword(password))
        throw ConversionError("a character the password store cannot hold");
    // The password is normalised again here, since canStorePassword keeps its normalised copy to
    // itself.
    writeIniString(path, kSection, kKey, EncryptHex(normalisePassword(password)), kPasswordFileMaxBytes);
}

}
