/*
 * Checks message boxes from three sides: how a flag number turns into buttons, an icon and a safe
 * answer, how the real dialog looks and closes, and how scripted answers stand in for it. The
 * table-driven tests give numbers that MbFlags::fromInt turns into flags. A real modal box blocks
 * its caller, so WhenShown has to be called before MessageBox to queue the code that reads and
 * clicks it. The last tests let a MessageAnswerer take the messages and expect its own checks to
 * fail where script and messages disagree.
 */
#include "support/answerer.h"
#include "support/testmain.h"
#include "ui/messagebox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <memory>

Q_DECLARE_METATYPE(MessageResult)

namespace {

// Copies of what the box showed, so they can be compared after the modal call has returned. If the
// callback finds no box, the fields keep their defaults and the button comparison fails, as no row
// expects an empty list.
struct SeenBox
{
    QString title;
    QStringList buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Works the next real message box once it is up: remembers what it shows, then clicks `press`.
void WhenShown(SeenBox &seen, QMessageBox::StandardButton press)
{
    // The zero timer fires only once an event loop runs, which here is the one the modal box
    // starts. `seen` is held by reference and must outlive that call; `press` is copied because
    // this function returns first.
    QTimer::singleShot(0, qApp, [&seen, press] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.title = box->windowTitle();
        seen.icon = box->icon();
        // Drops the mnemonic marker, so 是(&Y) is compared as 是(Y).
        for (QAbstractButton *b : box->buttons())
            seen.buttons << b->text().remove(QLatin1Char('&'));
        // The order of buttons depends on the platform's style; sorted, the lists compare alike
        // everywhere, with 取消 before 确定 and 否 before 是 by code point.
        seen.buttons.sort();
        // Clicked last, because it ends the box the lines above read. The box must have the
        // `press` button: button() gives null for one it lacks.
        box->button(press)->click();
    });
}

} // namespace

class TestMessageBox : public QObject
{
    Q_OBJECT

private slots:
    // The numbers are sums of a button part and an icon part: 52 is 48 (warning) plus 4 (Yes/No),
    // 33 is 32 (question) plus 1 (OK/Cancel).
    void flagsGiveButtonsAndIcon_data()
    {
        QTest::addColumn<int>("number"); // as the old platform numbers the flags
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("icon");
        QTest::addColumn<MessageResult>("safe");
        const int ok = QMessageBox::Ok;
        const int okCancel = QMessageBox::Ok | QMessageBox::Cancel;
        const int yesNo = QMessageBox::Yes | QMessageBox::No;
        QTest::newRow("0") << 0 << ok << int(QMessageBox::NoIcon) << MessageResult::Ok;
        QTest::newRow("1") << 1 << okCancel << int(QMessageBox::NoIcon) << MessageResult::Cancel;
        QTest::newRow("33") << 33 << okCancel << int(QMessageBox::Question) << MessageResult::Cancel;
        QTest::newRow("36") << 36 << yesNo << int(QMessageBox::Question) << MessageResult::No;
        QTest::newRow("48") << 48 << ok << int(QMessageBox::Warning) << MessageResult::Ok;
        QTest::newRow("49") << 49 << okCancel << int(QMessageBox::Warning) << MessageResult::Cancel;
        QTest::newRow("52") << 52 << yesNo << int(QMessageBox::Warning) << MessageResult::No;
        QTest::newRow("64") << 64 << ok << int(QMessageBox::Information) << MessageResult::Ok;
        QTest::newRow("16 stop") << 16 << ok << int(QMessageBox::Critical) << MessageResult::Ok;
    }
    void flagsGiveButtonsAndIcon()
    {
        QFETCH(int, number);
        const MbFlags flags = MbFlags::fromInt(number);
        QFETCH(int, buttons);
        QFETCH(int, icon);
        QFETCH(MessageResult, safe);
        const MessageStyle style = MessageStyleFor(flags);
        QCOMPARE(int(style.buttons), buttons);
        QCOMPARE(int(style.icon), icon);
        QCOMPARE(SafeAnswer(flags), safe);
        // The safe answer has to be one the box can give. The next two checks derive the
        // expectation from the button mask: 36 has Yes but no Cancel, 33 the reverse, 48 neither.
        QVERIFY(AnswerFits(flags, safe));
        QCOMPARE(AnswerFits(flags, MessageResult::Yes), (buttons & QMessageBox::Yes) != 0);
        QCOMPARE(AnswerFits(flags, MessageResult::Cancel), (buttons & QMessageBox::Cancel) != 0);
    }

    void boxesShowChineseButtonsAndTitles_data()
    {
        QTest::addColumn<int>("number"); // as the old platform numbers the flags
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("press");
        QTest::addColumn<QString>("shownTitle");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<MessageResult>("result");
        QTest::newRow("OK, no title") << 48 << QString() << int(QMessageBox::Ok) << DefaultMessageTitle
                                      << QStringList({QStringLiteral("确定")}) << MessageResult::Ok;
        QTest::newRow("OK/Cancel") << 33 << QStringLiteral("警告") << int(QMessageBox::Cancel) << QStringLiteral("警告")
                                   << QStringList({QStringLiteral("取消"), QStringLiteral("确定")})
                                   << MessageResult::Cancel;
        QTest::newRow("Yes/No") << 52 << QStringLiteral("提示") << int(QMessageBox::Yes) << QStringLiteral("提示")
                                << QStringList({QStringLiteral("否(N)"), QStringLiteral("是(Y)")})
                                << MessageResult::Yes;
    }
    void boxesShowChineseButtonsAndTitles()
    {
        QFETCH(int, number);
        const MbFlags flags = MbFlags::fromInt(number);
        QFETCH(QString, title);
        QFETCH(int, press);
        QFETCH(QString, shownTitle);
        QFETCH(QStringList, buttons);
        QFETCH(MessageResult, result);
        SeenBox seen;
        WhenShown(seen, QMessageBox::StandardButton(press));
        QCOMPARE(MessageBox(QStringLiteral("您确定要删除 张三 吗？"), flags, title), result);
        QCOMPARE(seen.title, shownTitle);
        QCOMPARE(seen.buttons, buttons);
        QCOMPARE(int(seen.icon), int(MessageStyleFor(flags).icon));
    }

    // QMessageBox by itself takes a lone No button as its escape button, so the Yes/No rows pin
    // down that these boxes stay open on Esc and on closing.
    void escapeAndCloseButton_data()
    {
        QTest::addColumn<int>("number"); // as the old platform numbers the flags
        QTest::addColumn<bool>("closes");
        QTest::addColumn<MessageResult>("result");
        QTest::newRow("OK box") << 48 << true << MessageResult::Ok;
        QTest::newRow("OK/Cancel question") << 33 << true << MessageResult::Cancel;
        QTest::newRow("OK/Cancel warning") << 49 << true << MessageResult::Cancel;
        QTest::newRow("Yes/No question") << 36 << false << MessageResult::No;
        QTest::newRow("Yes/No warning") << 52 << false << MessageResult::No;
    }
    void escapeAndCloseButton()
    {
        QFETCH(int, number);
        const MbFlags flags = MbFlags::fromInt(number);
        QFETCH(bool, closes);
        QFETCH(MessageResult, result);
        for (const bool byEscape : {true, false}) {
            // The caller owns the box. It is shown with show() rather than run modally, so the
            // test keeps control and can send it the key or the close.
            std::unique_ptr<QMessageBox> box(CreateMessageBox(QStringLiteral("确定吗？"), flags, QString()));
            box->show();
            QVERIFY(QTest::qWaitForWindowExposed(box.get()));
            if (byEscape)
                QTest::keyClick(box.get(), Qt::Key_Escape);
            else
                box->close();
            QCOMPARE(box->isVisible(), !closes);
            if (closes) {
                QCOMPARE(ResultOf(*box, flags), result);
            } else {
                // A Yes/No question waits for one of its buttons.
                box->button(QMessageBox::No)->click();
                QVERIFY(!box->isVisible());
                QCOMPARE(ResultOf(*box, flags), MessageResult::No);
            }
        }
    }

    void answererRecordsAndAnswersInOrder()
    {
        MessageAnswerer answerer;
        // Answers are used up in the order given: Ok goes to the first message, No to the second.
        answerer.Answer(MessageResult::Ok).Answer(MessageResult::No);
        QCOMPARE(MessageBox(QStringLiteral("保存成功!"), Mb::Ok | Mb::Information, QStringLiteral("提示")),
                 MessageResult::Ok);
        QCOMPARE(MessageBox(QStringLiteral("您确定要删除 李四 吗？"), Mb::YesNo | Mb::Exclamation), MessageResult::No);
        QCOMPARE(answerer.Count(), 2);
        QCOMPARE(answerer.Texts(),
                 QStringList({QStringLiteral("保存成功!"), QStringLiteral("您确定要删除 李四 吗？")}));
        QCOMPARE(answerer.Messages().first().title, QStringLiteral("提示"));
        QCOMPARE(answerer.Last().flags, 52);
        QCOMPARE(answerer.Last().title, DefaultMessageTitle);
        QCOMPARE(answerer.Pending(), 0);
        QCOMPARE(answerer.Unanswered(), 0);
    }

    void answererFailsOnAnUnscriptedMessage()
    {
        MessageAnswerer answerer;
        // The expectation is used up by the next check that runs. MessageBox is evaluated as an
        // argument of QCOMPARE, so the answerer's failing check comes first and the comparison
        // itself must pass.
        QEXPECT_FAIL("", "a message without a scripted answer fails the test", Continue);
        // The code under test goes on with the answer that commits to nothing.
        QCOMPARE(MessageBox(QStringLiteral("此患者有欠款，确定保存吗？"), Mb::OkCancel | Mb::Exclamation,
                            QStringLiteral("提示")),
                 MessageResult::Cancel);
        QCOMPARE(answerer.Unanswered(), 1);
        QCOMPARE(answerer.Count(), 1);
    }

    void answererFailsOnAnAnswerThatIsNoButton()
    {
        MessageAnswerer answerer;
        answerer.Answer(MessageResult::Yes);
        QEXPECT_FAIL("", "Yes is no button of an OK/Cancel question", Continue);
        QCOMPARE(MessageBox(QStringLiteral("确定要删除吗？"), Mb::OkCancel | Mb::Question), MessageResult::Cancel);
        QCOMPARE(answerer.Unanswered(), 1);
    }

    void answererFailsWhenAnExpectedMessageNeverCame()
    {
        // Held by pointer so that the test chooses when it is destroyed: the check for unused
        // answers runs in the destructor, right after the expectation is set.
        auto answerer = std::make_unique<MessageAnswerer>();
        answerer->Answer(MessageResult::Ok);
        QEXPECT_FAIL("", "an answer left unused fails the test", Continue);
        answerer.reset();
        // The hook is gone with it: the next message would reach the real dialog again.
        QVERIFY(!SetMessageHook({}));
    }
};

QST_TEST_MAIN(TestMessageBox)
#include "test_messagebox.moc"
