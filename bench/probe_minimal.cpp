// The reference for the start-up: the least a Qt Widgets program does to
// show one window, set up as the program is (software rendering, the
// application object) and with a window of the login window's size. With
// "--text" the window holds one line of text, which is what brings up the
// font system: the share of the start-up that any window with words pays.
#include "bench/probewatch.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

using calvetra::bench::watchForFirstWindow;
Q_COREAPP_STARTUP_FUNCTION(watchForFirstWindow)

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_UseSoftwareOpenGL);
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(388, 405);
    if (QCoreApplication::arguments().contains(QStringLiteral("--text"))) {
        auto *line = new QLabel(QStringLiteral("Immetti la password e premi OK."), &window);
        line->move(36, 200);
        line->adjustSize();
    }
    window.show();
    return app.exec();
}
