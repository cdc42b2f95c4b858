// The reference of the PDF prints, as a process of its own: a bare
// QPdfWriter drawing the content the benchmark worked out from the prepared
// report. Started fresh for every run, so it pays none of the heap that the
// benchmark's own work leaves behind.
//   calvetra-probe-barepdf CONTENT OUT.pdf [PHOTO.jpg WIDTH HEIGHT]
// It reads the content, warms up on the first page (fonts found and loaded),
// and then times the whole PDF written to OUT.pdf; with a photo, decoding it
// with Qt's reader at that size first, into the content's picture. It prints
// "ms <milliseconds> peak-rise-kib <KiB>": the time and how far its resident
// memory rose over the timed part.
#include "bench/barewriter.h"
#include "bench/probewatch.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <stdexcept>

using namespace calvetra::bench;

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3 && args.size() != 6) {
        std::fprintf(stderr, "usage: calvetra-probe-barepdf CONTENT OUT.pdf [PHOTO.jpg WIDTH HEIGHT]\n");
        return 2;
    }
    try {
        BareContent content = loadBareContent(args[1]);
        {
            QBuffer warm;
            warm.open(QIODevice::WriteOnly);
            drawBarePdf(content, warm, true);
        }
        BareItem *photo = nullptr;
        if (args.size() == 6 && !(photo = content.item(QStringLiteral("imgLogo"), BareItem::Image)))
            throw std::runtime_error("the content draws no photo");

        const long long startKiB = startMemoryWatch();
        const auto start = std::chrono::steady_clock::now();
        if (photo) {
            QImageReader reader(args[3]);
            reader.setScaledSize(QSize(args[4].toInt(), args[5].toInt()));
            photo->image = reader.read();
            if (photo->image.isNull())
                throw std::runtime_error("Qt's reader cannot decode the photo");
        }
        writeBarePdf(content, args[2]);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::printf("ms %.3f peak-rise-kib %lld\n", ms, std::max(0LL, processStatusKiB("VmHWM:") - startKiB));
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "calvetra-probe-barepdf: %s\n", e.what());
        return 1;
    }
}
