#pragma once

#include "ui/window.h"

#include <QList>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <deque>
#include <functional>

// Works the windows that Window::Load opens while it lives. Each window, once its creation handler has
// run, is shown (offscreen, modal, active) and handed to the next queued step; the step works it (sets
// texts, clicks with QTest, may open further windows, which take the following steps); the window is
// closed after the step if it is still open, and Load returns to the opener as after a real modal run.
//
// A window that opens with no step left fails the test and is closed at once. Steps still queued when
// the runner goes fail the test too. Windows closed by their own creation handler never reach it.
class ModalRunner
{
public:
    using Step = std::function<void(Window *window)>;

    ModalRunner();
    ~ModalRunner();
    ModalRunner(const ModalRunner &) = delete;
    ModalRunner &operator=(const ModalRunner &) = delete;

    // Queues the step for the next window that opens.
    ModalRunner &Then(Step step);
    // The same for a window of class W; a window of another class fails the test.
    template <class W> ModalRunner &ThenAs(std::function<void(W *window)> step)
    {
        return Then([step](Window *window) {
            W *typed = dynamic_cast<W *>(window);
            if (!typed) {
                QTest::qFail(QByteArray("unexpected window ").append(window->metaObject()->className()).constData(),
                             __FILE__, __LINE__);
                return;
            }
            step(typed);
        });
    }
    // Closes the next window without working it.
    ModalRunner &ThenClose();

    // Class names of the windows opened so far, in order.
    QStringList Opened() const { return m_opened; }
    int Pending() const { return int(m_steps.size()); }

private:
    void Run(Window *window);

    Window::ModalHook m_previous;
    std::deque<Step> m_steps;
    QList<Window *> m_open;
    QStringList m_opened;
};

// The child control of `parent` named `name` and of class T; fails the test (and returns null) when there is
// none, naming what was looked for.
template <class T> T *FindControl(QWidget *parent, const QString &name)
{
    T *control = parent ? parent->findChild<T *>(name) : nullptr;
    if (!control) {
        const QByteArray message = "no control \"" + name.toUtf8() + "\" of class " + T::staticMetaObject.className() +
                                   " in " + (parent ? parent->metaObject()->className() : "(no window)");
        QTest::qFail(message.constData(), __FILE__, __LINE__);
    }
    return control;
}
