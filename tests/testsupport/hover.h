#pragma once
#include <QWidget>
#include <QWindow>
#include <QtTest>

namespace calvetra::test {

// Moves the mouse, no button held, to `at` in the widget (its centre by
// default), as the window system reports a move: the toolkit finds the
// widget under the point. QTest::mouseMove moves the pointer instead, which
// the offscreen platform answers at once and X only some time later.
inline void hover(QWidget *over, QPoint at = QPoint(-1, -1))
{
    QWindow *window = over->window()->windowHandle();
    QVERIFY2(window, "the widget's window is not shown");
    if (at == QPoint(-1, -1))
        at = over->rect().center();
    const QPoint global = over->mapToGlobal(at);
    qt_handleMouseEvent(window, window->mapFromGlobal(global), global, Qt::NoButton, Qt::NoButton, QEvent::MouseMove,
                        Qt::NoModifier, ++QTest::lastMouseTimestamp);
    QCoreApplication::processEvents();
}

}
