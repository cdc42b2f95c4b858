// Picture bytes as a photo file, a picked file or the camera may give them:
// decoded as the photo frame, the zoom window and the print decode them.
// Run with libFuzzer's memory limits set to the program's own (see
// scripts/fuzz.sh), so a picture that gets past the limit is a finding.
#include "cards/cardphoto.h"
#include "fuzzsupport.h"
#include "platform/picture.h"

using namespace calvetra;

namespace {

bool fitsWithin(QSize size, QSize bounds)
{
    return size.width() <= bounds.width() && size.height() <= bounds.height();
}

QString sizeText(QSize s)
{
    return QStringLiteral("%1 x %2").arg(s.width()).arg(s.height());
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::ensureApplication();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    // The photo frame and a printed box: never larger than asked.
    for (const QSize bounds : {QSize(308, 308), QSize(1240, 945)}) {
        const QImage shown = decodePicture(bytes, bounds);
        FUZZ_CHECK(shown.isNull() || fitsWithin(shown.size(), bounds), sizeText(shown.size()));
    }

    // As the card editor holds it: what it shows fits the frame and is no
    // larger than the photo itself; asked again it decodes within bounds.
    CardPhoto photo = CardPhoto::fromBytes(bytes, QSize(308, 308));
    if (photo.isNull())
        return 0;
    FUZZ_CHECK(!photo.size().isEmpty(), sizeText(photo.size()));
    if (photo.isJpegFile()) {
        FUZZ_CHECK(fitsWithin(photo.shown().size(), QSize(308, 308)), sizeText(photo.shown().size()));
        FUZZ_CHECK(fitsWithin(photo.shown().size(), photo.size()), sizeText(photo.shown().size()));
        FUZZ_CHECK(photo.jpegFile() == bytes, QString());
    }
    const QImage zoomed = photo.picture(QSize(960, 540));
    FUZZ_CHECK(zoomed.isNull() || fitsWithin(zoomed.size(), QSize(960, 540)), sizeText(zoomed.size()));
    return 0;
}
