/*
 * Turns Windows-style message flags into a modal Qt box and the button pressed back into a result.
 * MessageStyleFor decodes the flags into buttons, default and icon, and both the box and the
 * choice of a fallback answer rest on it. MessageBox gives the message to the hook when one is
 * set; otherwise it builds a box, runs it and reads the answer through ResultOf.
 */
#include "ui/messagebox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

#include <memory>

namespace {

// The function-local static is built on first use, so a hook can be set even during static
// initialisation.
MessageHook &Hook()
{
    static MessageHook hook;
    return hook;
}

bool IsYesNo(MbFlags flags)
{
    // The low four bits are the button code: 0x124 & 0xF is 4, whatever the icon and default bits.
    return (flags.toInt() & 0xF) == 4;
}

// A Yes/No question has no way out but its two buttons: Esc and the close button do nothing.
class QuestionBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;
    bool mustAnswer = false;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Without this, QMessageBox would take Esc as the No button.
        if (mustAnswer && event->key() == Qt::Key_Escape)
            return;
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent *event) override
    {
        // Only a close before any button was clicked is refused; one that follows an answer goes
        // through.
        if (mustAnswer && !clickedButton()) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }
};

} // namespace

MessageStyle MessageStyleFor(MbFlags flags)
{
    MessageStyle style;
    switch (flags.toInt() & 0xF) {
    case 1:
        style.buttons = QMessageBox::Ok | QMessageBox::Cancel;
        style.defaultButton = (flags.toInt() & 0x100) ? QMessageBox::Cancel : QMessageBox::Ok;
        break;
    case 4:
        style.buttons = QMessageBox::Yes | QMessageBox::No;
        style.defaultButton = (flags.toInt() & 0x100) ? QMessageBox::No : QMessageBox::Yes;
        break;
    default:
        style.buttons = QMessageBox::Ok;
        style.defaultButton = QMessageBox::Ok;
        break;
    }
    // Icon codes are whole values, not single bits: 0x30 equals 0x10 | 0x20, so the masked value
    // is compared as one.
    switch (flags.toInt() & 0xF0) {
    case 0x10:
        style.icon = QMessageBox::Critical;
        break;
    case 0x20:
        style.icon = QMessageBox::Question;
        break;
    case 0x30:
        style.icon = QMessageBox::Warning;
        break;
    case 0x40:
        style.icon = QMessageBox::Information;
        break;
    default:
        style.icon = QMessageBox::NoIcon;
        break;
    }
    return style;
}

bool AnswerFits(MbFlags flags, MessageResult answer)
{
    const QMessageBox::StandardButtons buttons = MessageStyleFor(flags).buttons;
    switch (answer) {
    case MessageResult::Ok:
        return buttons.testFlag(QMessageBox::Ok);
    case MessageResult::Cancel:
        return buttons.testFlag(QMessageBox::Cancel);
    case MessageResult::Yes:
        return buttons.testFlag(QMessageBox::Yes);
    case MessageResult::No:
        return buttons.testFlag(QMessageBox::No);
    }
    // Reached only by a value outside the enumerators, such as one cast from a number.
    return false;
}

MessageResult SafeAnswer(MbFlags flags)
{
    const QMessageBox::StandardButtons buttons = MessageStyleFor(flags).buttons;
    if (buttons.testFlag(QMessageBox::Cancel))
        return MessageResult::Cancel;
    if (buttons.testFlag(QMessageBox::No))
        return MessageResult::No;
    return MessageResult::Ok;
}

QMessageBox *CreateMessageBox(const QString &text, MbFlags flags, const QString &title, QWidget *parent)
{
    const MessageStyle style = MessageStyleFor(flags);
    auto *box = new QuestionBox(style.icon, title.isEmpty() ? DefaultMessageTitle : title, text, style.buttons, parent);
    // The button must already be in the box, so this follows the constructor that adds them.
    box->setDefaultButton(style.defaultButton);
    if (IsYesNo(flags)) {
        box->mustAnswer = true;
        box->setWindowFlag(Qt::CustomizeWindowHint, true);
        box->setWindowFlag(Qt::WindowCloseButtonHint, false);
    }
    return box;
}

MessageResult ResultOf(const QMessageBox &box, MbFlags flags)
{
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok:
        return MessageResult::Ok;
    case QMessageBox::Cancel:
        return MessageResult::Cancel;
    case QMessageBox::Yes:
        return MessageResult::Yes;
    case QMessageBox::No:
        return MessageResult::No;
    // With no button clicked, standardButton gives NoButton and lands here; flags 1 then yield
    // Cancel.
    default:
        return SafeAnswer(flags);
    }
}

MessageResult MessageBox(const QString &text, MbFlags flags, const QString &title)
{
    const QString shownTitle = title.isEmpty() ? DefaultMessageTitle : title;
    if (Hook())
        return Hook()(text, flags, shownTitle);
    // An open modal dialog comes first as parent, so the box appears over it and not over a window
    // it blocks.
    QWidget *parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();
    std::unique_ptr<QMessageBox> box(CreateMessageBox(text, flags, shownTitle, parent));
    box->exec();
    return ResultOf(*box, flags);
}

MessageHook SetMessageHook(MessageHook hook)
{
    // After the swap the parameter holds the former hook, ready to be returned.
    std::swap(Hook(), hook);
    return hook;
}

void ReportReadFailure(const QString &what, const QString &reason)
{
    MessageBox(what + QStringLiteral("读取失败：") + reason, Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
}
