/*
 * Keeps the password hex-encrypted in an ini-style file in the program folder, under section
 * Accesso and key Valore. Writing stores the normalised form, and reading decrypts and trims it;
 * the login window compares that value against the normalised typed text.
 */
#include "shell/passwordstore.h"

#include "platform/cp1252.h"
#include "platform/inifile.h"
#include "platform/programfolder.h"
#include "platform/text.h"
#include "shell/crypt.h"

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
        // A character above U+00FF becomes its single CP1252 byte; for example, U+20AC turns into
        // the code 0x80.
        if (c.unicode() > 0xFF)
            c = QChar(char16_t(static_cast<unsigned char>(encodeCp1252(QStringView(&c, 1)).at(0))));
    }
    return normalised;
}

QString readPassword(const QString &path)
{
    return trimControls(DecryptHex(readIniString(path, kSection, kKey, QString(), kPasswordFileMaxBytes)));
}

void writePassword(const QString &password, const QString &path)
{
    writeIniString(path, kSection, kKey, EncryptHex(normalisePassword(password)), kPasswordFileMaxBytes);
}

}
