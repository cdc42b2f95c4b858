#pragma once
#include <QWidget>
#include <QtTest>

namespace calvetra::test {

// Types the text into the widget as keystrokes, one character at a time;
// accented letters go through as text, where QTest::keyClicks would abort.
inline void typeText(QWidget *widget, const QString &text)
{
    widget->setFocus();
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::KeyAction::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

}
