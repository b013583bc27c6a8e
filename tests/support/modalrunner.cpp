/*
 * Takes over the window modal hook so that queued steps work each window in place of a user. Run
 * shows a window, gives it to the front step and closes it if it is still visible. A step may open
 * another window, which re-enters Run and takes the next step.
 */
#include "support/modalrunner.h"

#include <QApplication>

namespace {

// Offscreen windows get activated at once; the wait only guards against a slow event.
constexpr int ActivationTimeoutMs = 1000;

void Activate(QWidget *window)
{
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window, ActivationTimeoutMs))
        qWarning("window %s did not become active", window->metaObject()->className());
}

} // namespace

ModalRunner::ModalRunner()
{
    m_previous = Window::SetModalHook([this](Window *window) { Run(window); });
}

ModalRunner::~ModalRunner()
{
    // The hook captures `this`, so it must be put back before the runner goes. Nested runners must
    // end in reverse order.
    Window::SetModalHook(m_previous);
    // Leftover steps are not reported when the test has already failed, since they are then likely
    // just a consequence.
    if (!m_steps.empty() && !QTest::currentTestFailed()) {
        const QByteArray message =
            QByteArray::number(qsizetype(m_steps.size())) +
            " window step(s) left unused; windows opened: " + m_opened.join(QStringLiteral(", ")).toUtf8();
        QTest::qFail(message.constData(), __FILE__, __LINE__);
    }
}

ModalRunner &ModalRunner::Then(Step step)
{
    m_steps.push_back(std::move(step));
    return *this;
}

ModalRunner &ModalRunner::ThenClose()
{
    return Then([](Window *) {});
}

void ModalRunner::Run(Window *window)
{
    m_opened << QString::fromLatin1(window->metaObject()->className());
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        QTest::qFail("window was not shown", __FILE__, __LINE__);
    Activate(window);

    if (m_steps.empty()) {
        const QByteArray message =
            QByteArray("window opened with no step for it: ") + window->metaObject()->className();
        QTest::qFail(message.constData(), __FILE__, __LINE__);
    } else {
        // Taken off the queue before it runs, so that a window opened inside it finds the
        // following step in front.
        const Step step = std::move(m_steps.front());
        m_steps.pop_front();
        m_open.append(window);
        step(window);
        m_open.removeLast();
    }
    if (window->isVisible())
        window->Destroy();
    // The opener takes the input again, as after a real modal run.
    if (!m_open.isEmpty() && m_open.last()->isVisible())
        Activate(m_open.last());
}
