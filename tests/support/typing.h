#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

// Types into a box key by key, as the user does (Chinese characters included, which QTest::keyClicks
// cannot send).
inline void Type(QWidget *box, const QString &text)
{
    box->setFocus(Qt::MouseFocusReason);
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(box, &release);
    }
}
