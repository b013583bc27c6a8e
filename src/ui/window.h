#pragma once

#include <QDialog>

#include <functional>
#include <utility>

// A window's frame, with the old platform's values: Form keeps the frame of the window's form.
enum class WindowBorder { Form = 0, Resizable = 1, Fixed = 2 };
// Where a window opens, with the old platform's values: Form keeps the window's own position.
enum class WindowPosition { Form = 0, Centred = 1, Maximised = 3 };

// Base of every window of the program. Every window is modal and opened with Load, which runs the
// creation handler, shows the window and returns once it has closed.
//
// Esc does not close a window. Enter presses the default button when there is one; otherwise, with
// Enter-moves-focus on, it moves the focus to the next control of the tab order. Push buttons are never
// made default just by holding the focus (see MakeDefaultWhileFocused for the buttons that are).
class Window : public QDialog
{
    Q_OBJECT

public:
    explicit Window(QWidget *parent = nullptr);
    ~Window() override;

    // Runs OnCreated, shows the window modally and returns after it has closed. A window destroyed by its
    // own creation handler is never shown. The caller owns the window.
    static void Load(Window *window);
    template <class W, class... Args> static void Load(Args &&...args)
    {
        W window(std::forward<Args>(args)...);
        Load(&window);
    }

    // Runs the modal part of Load in place of exec() (tests install a modal runner): it receives each
    // window after its creation handler, ready to show. Returns the hook it replaces.
    using ModalHook = std::function<void(Window *window)>;
    static ModalHook SetModalHook(ModalHook hook);

    // The creation handler.
    virtual void OnCreated() {}

    // Closes the window; Load then returns to the opener.
    void Destroy();
    bool IsDestroyed() const { return m_destroyed; }

    void SetFocus(QWidget *control);
    int ClientWidth() const { return width(); }
    int ClientHeight() const { return height(); }
    void SetCaption(const QString &caption) { setWindowTitle(caption); }
    // Fixed holds the window at its present size.
    void SetBorderStyle(WindowBorder style);
    WindowBorder BorderStyle() const { return m_borderStyle; }
    void SetStartPosition(WindowPosition position);
    WindowPosition StartPosition() const { return m_startPosition; }
    void SetMaximiseButton(bool shown);
    bool HasMaximiseButton() const { return windowFlags().testFlag(Qt::WindowMaximizeButtonHint); }
    void SetBackgroundColour(quint32 bgr);
    void SetEnterMovesFocus(bool on) { m_enterMovesFocus = on; }
    bool EnterMovesFocus() const { return m_enterMovesFocus; }

    // The frame of the large list windows: on a 1024x768 screen resizable, maximised, with a maximise
    // button; on any other screen fixed at the form size, centred, without one.
    void ApplySizeRule(bool screenIs1024x768);

    // Start position, modality and buttons as Load shows the window (used by Load and its modal hook).
    void PrepareToShow();

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void TurnOffAutoDefaults();

    WindowBorder m_borderStyle = WindowBorder::Form;
    WindowPosition m_startPosition = WindowPosition::Centred;
    bool m_enterMovesFocus = false;
    bool m_destroyed = false;
};
