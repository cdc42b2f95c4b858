#include "cards/archiviofoto.h"

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/picture.h"
#include "platform/programfolder.h"
#include "platform/text.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>

namespace calvetra {

QString photoFolder()
{
    return CartellaProgramma() + QStringLiteral("Foto_Monete");
}

QString PercorsoFoto(const TDescrittoreCategoria &category, const QString &cardNumberLabel)
{
    return photoFolder() + u'/' + category.PrefissoFoto + trimControls(cardNumberLabel) + QStringLiteral(".jpg");
}

QImage readPicture(const QString &path, QSize within)
{
    try {
        return decodePicture(readWholeFile(path, kPhotoFileMaxBytes), within);
    } catch (const std::exception &) {
        return QImage();
    }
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

void writePhoto(CardPhoto &photo, const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        saveWholeFile(path, photo.jpegFile());
    else
        writePicture(photo.picture(QSize()), path);
}

}
