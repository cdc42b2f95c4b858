// The stored password: the scrambler's hexadecimal text as a password file
// may hold it after damage or editing, and the password file itself.
#include "fuzzsupport.h"
#include "passwords/crypt.h"
#include "passwords/passwordstore.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/inifile.h"

using namespace calvetra;

namespace {

bool isHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

// Unscrambled and scrambled again, a readable text comes back as its
// complete pairs in capitals; an unreadable one has a pair that is not
// hexadecimal, and nothing else is refused.
void checkRoundTrip(const QString &hex, const ScramblerKey &key)
{
    const qsizetype paired = hex.size() / 2 * 2;
    bool readable = true;
    for (qsizetype i = 0; i < paired; ++i)
        readable = readable && isHexDigit(hex.at(i));
    try {
        const QString plain = DecryptHex(hex, key);
        FUZZ_CHECK(readable, hex);
        FUZZ_CHECK(plain.size() == paired / 2, hex);
        for (QChar c : plain)
            FUZZ_CHECK(c.unicode() <= 0xFF, hex);
        FUZZ_CHECK(EncryptHex(plain, key) == hex.left(paired).toUpper(), hex);
    } catch (const ConversionError &) {
        FUZZ_CHECK(!readable, hex);
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::Input input(data, size);
    const QByteArray bytes = input.rest();

    // As Latin-1 and as UTF-16 units: anything may stand where the digits do.
    checkRoundTrip(QString::fromLatin1(bytes), installedScramblerKey());
    checkRoundTrip(fuzz::utf16Units(bytes), installedScramblerKey());
    if (bytes.size() >= 6) {
        const auto word = [&](int at) { return std::uint16_t(std::uint8_t(bytes[at]) | std::uint8_t(bytes[at + 1]) << 8); };
        checkRoundTrip(QString::fromLatin1(bytes.mid(6)), ScramblerKey{word(0), word(2), word(4)});
    }

    // The whole input as the password file: read, it is the stored password
    // or a conversion error; a password stored into it reads back as stored.
    const QString path = fuzz::scratchFolder() + QStringLiteral("unins000.dll");
    saveWholeFile(path, bytes);
    try {
        const QString stored = readPassword(path);
        FUZZ_CHECK(stored.isEmpty() || (stored.front().unicode() > 32 && stored.back().unicode() > 32), stored);
    } catch (const ConversionError &) {
    }
    const QString password = QString::fromLatin1(bytes.left(24));
    writePassword(password, path);
    FUZZ_CHECK(readPassword(path) == normalisePassword(password), password);
    return 0;
}
