#pragma once
#include <QApplication>
#include <QTimer>
#include <QtTest>

namespace calvetra::test {

// Runs the check on the window that is modal once the event loop turns
// (that is, once the code under test has opened it and waits on it).
template <class F>
void whenModal(F check)
{
    QTimer::singleShot(0, [check] {
        QWidget *modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        check(modal);
    });
}

// The same, closing the window after the check.
template <class F>
void whenModalThenClose(F check)
{
    whenModal([check](QWidget *modal) {
        check(modal);
        modal->close();
    });
}

}
