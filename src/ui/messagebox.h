#pragma once

#include <QFlags>
#include <QMessageBox>
#include <QString>

#include <functional>

// Which button closed a message box (the values of the Windows answers).
enum class MessageResult { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

// The flags of a message box, named; the values are the old platform's, so that they add up as there
// (Mb::Ok | Mb::Exclamation is 48).
// A plain int is no flags value: MbFlags::fromInt takes one where a number of the old platform is given.
enum class Mb {
    Ok = 0,
    OkCancel = 1,
    YesNo = 4,
    Stop = 0x10,
    Question = 0x20,
    Exclamation = 0x30,
    Information = 0x40,
    DefaultSecond = 0x100, // the second button is the default
};
Q_DECLARE_FLAGS(MbFlags, Mb)
Q_DECLARE_OPERATORS_FOR_FLAGS(MbFlags)

// Shown as the title of a message given without one.
inline const QString DefaultMessageTitle = QStringLiteral("青穗堂社区门诊管理系统");

// What a flags value (Windows message-box style) shows. Low bits: 0 OK, 1 OK and Cancel, 4 Yes and No;
// icons: 0x10 stop, 0x20 question, 0x30 exclamation, 0x40 information; 0x100 makes the second button the
// default. Any other button code shows OK alone.
struct MessageStyle
{
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon;
    QMessageBox::StandardButton defaultButton;
};
MessageStyle MessageStyleFor(MbFlags flags);

// True when the answer is one of the buttons the flags show.
bool AnswerFits(MbFlags flags, MessageResult answer);
// The answer that goes on with nothing: OK where it is the only button, otherwise Cancel or No.
MessageResult SafeAnswer(MbFlags flags);

// Shows the message modally and returns the button pressed. Esc or the close button answers OK on an
// OK box and Cancel on an OK/Cancel question; a Yes/No question must be answered with one of its buttons.
MessageResult MessageBox(const QString &text, MbFlags flags, const QString &title = QString());

// Tells the user that `what` could not be read from the database, with the reason: a failed read is never
// shown as an empty result ("患者资料读取失败：" + reason).
void ReportReadFailure(const QString &what, const QString &reason);

// Builds the box MessageBox shows (for the application and for tests of its keys).
QMessageBox *CreateMessageBox(const QString &text, MbFlags flags, const QString &title, QWidget *parent = nullptr);
MessageResult ResultOf(const QMessageBox &box, MbFlags flags);

// Receives every message in place of the dialog (tests install an answerer). The title is the one shown.
// Returns the hook it replaces; an empty hook brings back the dialog.
using MessageHook = std::function<MessageResult(const QString &text, MbFlags flags, const QString &title)>;
MessageHook SetMessageHook(MessageHook hook);
