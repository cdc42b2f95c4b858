/*
 * Builds card photo paths in the program folder's photo store and reads and writes pictures there;
 * reading turns any failure into a null image, and writing a photo keeps its own JPEG bytes for a
 * JPEG name.
 */
#include "cards/archiviofoto.h"

#include "platform/files.h"
#include "platform/picture.h"
#include "platform/programfolder.h"
#include "platform/text.h"

#include <QFileInfo>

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
        // Any std::exception from reading or decoding ends here as a null image.
        return decodePicture(readWholeFile(path, kPhotoFileMaxBytes), within);
    } catch (const std::exception &) {
        return QImage();
    }
}

void writePicture(const QImage &image, const QString &path)
{
    saveWholeFile(path, encodePicture(image, QFileInfo(path).suffix().toLower().toLatin1()));
}

void writePhoto(CardPhoto &photo, const QString &path)
{
    // Lowercased, so ".JPG" and ".Jpeg" also keep the photo's JPEG bytes without encoding it
    // again.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        saveWholeFile(path, photo.jpegFile());
    else
        writePicture(photo.picture(QSize()), path);
}

}
