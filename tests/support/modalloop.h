#pragma once

#include "ui/window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>
#include <memory>

// Works windows under a REAL modal run (QDialog::exec, no modal runner installed): a timer waits for the
// next window of class W to become the active modal window, then hands it to the step while its exec is
// running. A window that ends its own modal run (e.g. a flag change while shown) is caught because the
// opener's exec returns before the test closes it.
//
// Queue the step before the action that opens the window. `Worked()` tells whether the step ran.
class ModalLoopStep
{
public:
    template <class W> static std::shared_ptr<ModalLoopStep> When(std::function<void(W *window)> step)
    {
        auto state = std::make_shared<ModalLoopStep>();
        const QWidget *before = QApplication::activeModalWidget();
        auto *timer = new QTimer;
        timer->setInterval(5);
        auto started = std::make_shared<QElapsedTimer>();
        started->start();
        QObject::connect(timer, &QTimer::timeout, [timer, state, step, before, started] {
            W *window = qobject_cast<W *>(QApplication::activeModalWidget());
            if (window && window != before && window->isVisible()) {
                timer->stop();
                timer->deleteLater();
                state->m_worked = true;
                step(window);
                return;
            }
            if (started->elapsed() > 10000) { // the window never came
                timer->stop();
                timer->deleteLater();
            }
        });
        timer->start();
        return state;
    }

    bool Worked() const { return m_worked; }

private:
    bool m_worked = false;
};
