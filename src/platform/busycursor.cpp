#include "platform/busycursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QThread>
#include <qguiapplication_platform.h>
#include <xcb/xcb.h>

namespace calvetra {

BusyCursor::BusyCursor()
{
    // qGuiApp would take a program without windows for one that has them.
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread())
        return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    m_shown = true;
    // Handed to the display now: what is still queued for it would go out
    // only with the event loop's next turn, which the work holds up.
    if (auto *x11 = app->nativeInterface<QNativeInterface::QX11Application>()) {
        // The offscreen platform answers too, without a connection.
        if (xcb_connection_t *connection = x11->connection())
            xcb_flush(connection);
    }
}

BusyCursor::~BusyCursor()
{
    if (m_shown)
        QGuiApplication::restoreOverrideCursor();
}

}
