// The reference of the photo loads, as a process of its own: Qt's reader
// decoding a JPEG, nothing else, started fresh for every run.
//   calvetra-probe-decode PHOTO.jpg [WIDTH HEIGHT]
// It warms up on the file's header (the reader's plug-in loaded), then times
// the decode, at that size when given. It prints "ms <milliseconds>
// peak-rise-kib <KiB>", as the bare PDF writer does.
#include "bench/probewatch.h"

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <chrono>
#include <cstdio>

using namespace calvetra::bench;

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2 && args.size() != 4) {
        std::fprintf(stderr, "usage: calvetra-probe-decode PHOTO.jpg [WIDTH HEIGHT]\n");
        return 2;
    }
    if (QImageReader(args[1]).size().isEmpty()) {
        std::fprintf(stderr, "calvetra-probe-decode: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    const long long startKiB = startMemoryWatch();
    const auto start = std::chrono::steady_clock::now();
    QImageReader reader(args[1]);
    if (args.size() == 4)
        reader.setScaledSize(QSize(args[2].toInt(), args[3].toInt()));
    const QImage image = reader.read();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (image.isNull()) {
        std::fprintf(stderr, "calvetra-probe-decode: cannot decode %s\n", qPrintable(args[1]));
        return 1;
    }
    std::printf("ms %.3f peak-rise-kib %lld\n", ms, std::max(0LL, processStatusKiB("VmHWM:") - startKiB));
    return 0;
}
