#pragma once

#include "ui/messagebox.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>

// Stands in for the user at every message box while it lives: records each message shown (text, flags,
// title as shown) and answers from a queue of scripted answers.
//
// A message with no scripted answer left fails the test and is answered with SafeAnswer (OK where it is
// the only button, otherwise Cancel or No), so the code under test goes on without committing anything.
// A scripted answer that is not a button of the message fails the test the same way. Answers still
// queued when the answerer goes fail the test too: a message the test expected never came.
class MessageAnswerer
{
public:
    struct Shown
    {
        QString text;
        int flags = 0; // as the old platform numbers it (48: OK with the exclamation icon)
        QString title;
    };

    MessageAnswerer();
    ~MessageAnswerer();
    MessageAnswerer(const MessageAnswerer &) = delete;
    MessageAnswerer &operator=(const MessageAnswerer &) = delete;

    // Queues the answer to the next message; returns itself for chaining.
    MessageAnswerer &Answer(MessageResult answer);

    const QList<Shown> &Messages() const { return m_shown; }
    QStringList Texts() const;
    int Count() const { return int(m_shown.size()); }
    // The last message shown; empty when none was.
    Shown Last() const { return m_shown.isEmpty() ? Shown() : m_shown.last(); }
    // Messages that found no fitting scripted answer.
    int Unanswered() const { return m_unanswered; }
    int Pending() const { return int(m_answers.size()); }

private:
    MessageResult Respond(const QString &text, MbFlags flags, const QString &title);

    MessageHook m_previous;
    std::deque<MessageResult> m_answers;
    QList<Shown> m_shown;
    int m_unanswered = 0;
};
