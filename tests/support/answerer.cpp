/*
 * While an answerer lives, its hook takes the place of the previous one, which the destructor puts
 * back. Messages arrive at Respond, which records them and takes answers from the front of the
 * queue that Answer fills at the back. QTest::qFail records a failure and returns, so the code
 * under test still gets an answer and runs on.
 */
#include "support/answerer.h"

#include <QTest>

namespace {

const char *AnswerName(MessageResult answer)
{
    switch (answer) {
    case MessageResult::Ok:
        return "OK";
    case MessageResult::Cancel:
        return "Cancel";
    case MessageResult::Yes:
        return "Yes";
    case MessageResult::No:
        return "No";
    }
    return "?";
}

} // namespace

MessageAnswerer::MessageAnswerer()
{
    m_previous = SetMessageHook(
        [this](const QString &text, MbFlags flags, const QString &title) { return Respond(text, flags, title); });
}

MessageAnswerer::~MessageAnswerer()
{
    // Each answerer restores the hook it found, so nested ones must end in the reverse order of
    // their making.
    SetMessageHook(m_previous);
    // A test that has already failed may have stopped before its last message, so leftovers prove
    // nothing then.
    if (!m_answers.empty() && !QTest::currentTestFailed()) {
        const QByteArray message = QByteArray::number(qsizetype(m_answers.size())) +
                                   " scripted answer(s) left unused, first " + AnswerName(m_answers.front()) +
                                   "; messages shown: " + Texts().join(QStringLiteral(" | ")).toUtf8();
        QTest::qFail(message.constData(), __FILE__, __LINE__);
    }
}

MessageAnswerer &MessageAnswerer::Answer(MessageResult answer)
{
    m_answers.push_back(answer);
    return *this;
}

QStringList MessageAnswerer::Texts() const
{
    QStringList texts;
    for (const Shown &m : m_shown)
        texts << m.text;
    return texts;
}

MessageResult MessageAnswerer::Respond(const QString &text, MbFlags flags, const QString &title)
{
    m_shown.append({text, flags.toInt(), title});
    QByteArray failure;
    MessageResult answer = SafeAnswer(flags);
    if (m_answers.empty()) {
        failure = "message with no scripted answer: \"" + text.toUtf8() + "\" (flags " +
                  QByteArray::number(flags.toInt()) + ", title \"" + title.toUtf8() + "\")";
    } else {
        const MessageResult scripted = m_answers.front();
        // Taken off before the check, so an answer that does not fit is used up too: with Yes and
        // OK queued, a message with only an OK button fails on Yes, and the next message gets OK.
        m_answers.pop_front();
        if (AnswerFits(flags, scripted))
            answer = scripted;
        else
            failure = QByteArray("scripted answer ") + AnswerName(scripted) + " is no button of \"" + text.toUtf8() +
                      "\" (flags " + QByteArray::number(flags.toInt()) + ")";
    }
    if (!failure.isEmpty()) {
        ++m_unanswered;
        QTest::qFail(failure.constData(), __FILE__, __LINE__);
    }
    return answer;
}
