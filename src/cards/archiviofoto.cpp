#include "cards/archiviofoto.h"

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/programfolder.h"
#include "platform/text.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

namespace calvetra {
namespace {

// The JPEG decoder says a file ended early only through a warning, and then
// hands back a picture whose missing part is grey; catch that warning.
bool g_truncated = false;
QtMessageHandler g_previousHandler = nullptr;

void watchDecoder(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("premature end"), Qt::CaseInsensitive))
        g_truncated = true;
    else if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// A JPEG whose last scan never reaches its end-of-image marker was cut short.
// Inside a scan a 0xFF byte is always escaped, so 0xFF 0xD9 after the last
// start-of-scan marker can only be the real end.
bool jpegCutShort(const QByteArray &bytes)
{
    if (!bytes.startsWith("\xFF\xD8"))
        return false;
    const qsizetype scan = bytes.lastIndexOf("\xFF\xDA");
    return scan < 0 || bytes.indexOf("\xFF\xD9", scan) < 0;
}

}

QString photoFolder()
{
    return CartellaProgramma() + QStringLiteral("Foto_Monete");
}

QString PercorsoFoto(const TDescrittoreCategoria &categoria, const QString &cardNumberLabel)
{
    return photoFolder() + u'/' + categoria.PrefissoFoto + trimControls(cardNumberLabel) + QStringLiteral(".jpg");
}

QImage readPicture(const QString &path)
{
    QByteArray bytes;
    try {
        bytes = readWholeFile(path);
    } catch (const std::exception &) {
        return QImage();
    }
    if (jpegCutShort(bytes))
        return QImage();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);

    g_truncated = false;
    g_previousHandler = qInstallMessageHandler(watchDecoder);
    QImage image = reader.read();
    qInstallMessageHandler(g_previousHandler);
    g_previousHandler = nullptr;

    if (g_truncated)
        return QImage();
    return image;
}

void writePicture(const QImage &image, const QString &path)
{
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    if (image.isNull() || format.isEmpty() || !QImageWriter::supportedImageFormats().contains(format))
        throw FileError("no encoder for this picture or file name");
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        throw FileError(writer.errorString().toStdString());
    saveWholeFile(path, bytes);
}

}
