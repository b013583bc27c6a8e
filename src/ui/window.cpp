/*
 * Runs each window as a modal dialog around its creation handler. Load calls OnCreated, then
 * prepares position, modality and buttons, and then gives the window to the modal hook or to
 * exec(). The flag m_destroyed ties the steps together: Load clears it before the handler, Destroy
 * and done set it, and a handler that closes its own window is thereby never shown. Key handling
 * changes what QDialog does with Esc and Enter.
 */
#include "ui/window.h"

#include "ui/colour.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

namespace {

Window::ModalHook &Hook()
{
    static Window::ModalHook hook;
    return hook;
}

} // namespace

Window::Window(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
}

Window::~Window() = default;

void Window::Load(Window *window)
{
    if (!window)
        return;
    window->m_destroyed = false;
    window->OnCreated();
    if (window->m_destroyed)
        return;
    window->PrepareToShow();
    if (Hook())
        Hook()(window);
    else
        window->exec();
    // exec() comes back with the window hidden, but a hook may return while it is still shown.
    if (window->isVisible())
        window->Destroy();
}

Window::ModalHook Window::SetModalHook(ModalHook hook)
{
    std::swap(Hook(), hook);
    return hook;
}

void Window::Destroy()
{
    // Set before the visibility test: during OnCreated there is nothing to close yet, and this
    // flag alone tells Load to stop.
    m_destroyed = true;
    if (isVisible())
        done(QDialog::Rejected);
}

void Window::done(int result)
{
    // accept() and reject() end here without passing through Destroy, so the flag is set here too.
    m_destroyed = true;
    QDialog::done(result);
}

void Window::SetFocus(QWidget *control)
{
    if (control)
        control->setFocus(Qt::OtherFocusReason);
}

void Window::SetBorderStyle(WindowBorder style)
{
    m_borderStyle = style;
    if (style == WindowBorder::Fixed) {
        setFixedSize(size());
    } else {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

void Window::SetStartPosition(WindowPosition position)
{
    m_startPosition = position;
}

void Window::SetMaximiseButton(bool shown)
{
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowMaximizeButtonHint, shown);
    // Changing the flags hides a shown window.
    if (visible)
        show();
}

void Window::SetBackgroundColour(quint32 bgr)
{
    QPalette pal = palette();
    if (bgr == SystemDefaultColour)
        pal.setColor(QPalette::Window, QGuiApplication::palette().color(QPalette::Window));
    else
        pal.setColor(QPalette::Window, ColourFromBgr(bgr));
    setPalette(pal);
    setAutoFillBackground(true);
}

void Window::ApplySizeRule(bool screenIs1024x768)
{
    SetBorderStyle(screenIs1024x768 ? WindowBorder::Resizable : WindowBorder::Fixed);
    SetStartPosition(screenIs1024x768 ? WindowPosition::Maximised : WindowPosition::Centred);
    SetMaximiseButton(screenIs1024x768);
}

void Window::PrepareToShow()
{
    setWindowModality(Qt::ApplicationModal);
    TurnOffAutoDefaults();
    if (m_startPosition == WindowPosition::Maximised) {
        setWindowState(windowState() | Qt::WindowMaximized);
    } else if (m_startPosition == WindowPosition::Centred) {
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            QRect frame = rect();
            // Example: a 400x300 window on a free area of 1920x1040 at the origin has its centre
            // put at (959, 519) and so moves to (760, 370).
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
}

void Window::TurnOffAutoDefaults()
{
    // Qt would make whichever button follows the focus the default, so that Enter in any box pressed it.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
}

void Window::showEvent(QShowEvent *event)
{
    // Buttons added since PrepareToShow have auto-default on again, so it is turned off at each
    // show.
    TurnOffAutoDefaults();
    QDialog::showEvent(event);
}

void Window::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // QDialog would reject the dialog on a plain Esc, so the key stops here.
    if (key == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        return;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_enterMovesFocus) {
        // A hidden default button does not count, so Enter still moves the focus then.
        bool hasDefault = false;
        for (QPushButton *button : findChildren<QPushButton *>())
            hasDefault = hasDefault || (button->isDefault() && button->isVisible());
        if (!hasDefault) {
            focusNextChild();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}
