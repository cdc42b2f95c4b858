// Renders a drawing into a PNG file at a given size, at build time: the
// program then shows the finished picture without laying out the drawing's
// text when its window is first painted.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: calvetra-prerender DRAWING.svg OUT.png WIDTH HEIGHT\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    QSvgRenderer drawing(QString::fromLocal8Bit(argv[1]));
    const QSize size(QByteArray(argv[3]).toInt(), QByteArray(argv[4]).toInt());
    if (!drawing.isValid() || size.isEmpty()) {
        std::fprintf(stderr, "calvetra-prerender: cannot render %s\n", argv[1]);
        return 1;
    }
    // Painted as the program's own drawing cache paints a drawing.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        drawing.setAspectRatioMode(Qt::KeepAspectRatio);
        drawing.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "calvetra-prerender: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
