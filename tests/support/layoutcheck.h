#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

// What a window shows wrongly at its size: visible controls reaching outside their parent, visible
// siblings lying on each other, and captions cut off by their control. `overlapAllowed` names
// controls that are meant to lie on another (a button in a grid's corner).
inline QStringList LayoutFaults(QWidget *window, const QStringList &overlapAllowed = {})
{
    QStringList faults;
    auto name = [](const QWidget *w) {
        const QString n = w->objectName();
        if (!n.isEmpty())
            return n;
        if (auto *label = qobject_cast<const QLabel *>(w))
            return label->text();
        if (auto *button = qobject_cast<const QAbstractButton *>(w))
            return button->text();
        return QString::fromUtf8(w->metaObject()->className());
    };
    const QList<QWidget *> all = window->findChildren<QWidget *>();
    for (QWidget *w : all) {
        if (!w->isVisibleTo(window) || w->isWindow() || !w->parentWidget())
            continue;
        const QWidget *parent = w->parentWidget();
        // Only the controls the window lays out itself; a control's own parts look after themselves.
        if (parent != window && !qobject_cast<const QWidget *>(parent)->inherits("QGroupBox"))
            continue;
        if (!parent->rect().contains(w->geometry()))
            faults << name(w) + QStringLiteral(" outside its parent");
        if (auto *label = qobject_cast<QLabel *>(w);
            label && !label->wordWrap() && !label->text().isEmpty() &&
            label->fontMetrics().horizontalAdvance(label->text()) > label->contentsRect().width())
            faults << name(w) + QStringLiteral(" cut off");
        if (auto *check = qobject_cast<QCheckBox *>(w); check && check->sizeHint().width() > check->width())
            faults << name(w) + QStringLiteral(" cut off");
        if (auto *button = qobject_cast<QPushButton *>(w);
            button && button->fontMetrics().horizontalAdvance(button->text()) + 8 > button->width())
            faults << name(w) + QStringLiteral(" cut off");
        for (QWidget *other : all) {
            if (other == w || other->parentWidget() != parent || !other->isVisibleTo(window) || other->isWindow())
                continue;
            if (name(w) < name(other) && w->geometry().intersects(other->geometry()) &&
                !overlapAllowed.contains(name(w)) && !overlapAllowed.contains(name(other)))
                faults << name(w) + QStringLiteral(" on ") + name(other);
        }
    }
    return faults;
}
