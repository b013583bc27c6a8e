/*
 * Drives the two settings items of the main window, institution name and contact phone, from the
 * menu choice to the message, the label and the database row that follow. A test first sets up the
 * message answers and a started window, then logs in, queues the answer and the step that will
 * work the settings window, and last calls Choose. That order matters because the window and its
 * message come up while Choose is still running. A restart is played by a second MainWindow on
 * which OnCreated is called, which shows what is read from the database rather than kept from the
 * save.
 */
#include "app/contactphonewindow.h"
#include "app/institutionnamewindow.h"
#include "appfixture.h"
#include "session/session.h"
#include "support/answerer.h"
#include "support/modalrunner.h"
#include "support/testmain.h"
#include "support/typing.h"

#include <QPushButton>
#include <QTest>

namespace {

// Logs in through the real login window. The tests pass a role constant as the account name, so
// this relies on accounts whose names equal the role texts.
void LogInAs(StartedMainWindow &started, const QString &name)
{
    // The runner is local and gone when this returns, so the tests call LogInAs before they create
    // a runner of their own.
    ModalRunner runner;
    runner.Then(LoginStep(name, InitialPassword()));
    started.Choose(QStringLiteral("更改用户"));
}

QString LabelText(MainWindow &window, const QString &name)
{
    return FindControl<QLabel>(&window, name)->text();
}

// Types the text into 编辑框1 of the settings window and presses 确 定.
ModalRunner::Step Save(const QString &text, bool *closed = nullptr)
{
    // Captures by value: the text is copied, but closed is copied as a pointer, so the bool it
    // points to must live until the step has run.
    return [=](Window *window) {
        Type(FindControl<EditBox>(window, "编辑框1"), text);
        QTest::mouseClick(FindControl<QPushButton>(window, "按钮确定"), Qt::LeftButton);
        // Read straight after the click, so a save that succeeds has to close the window within
        // the click itself.
        if (closed)
            *closed = !window->isVisible();
    };
}

} // namespace

// Qt Test runs the private slots as tests, and a slot named with the suffix _data supplies the
// rows for the slot of the same name without it. Renaming one of a pair means renaming the other.
class TestInstitutionSettings : public QObject
{
    Q_OBJECT

private slots:
    void aSavedNameShowsOnTheLabelAtOnceAndInTheCaptionAfterARestart()
    {
        MessageAnswerer answers;
        StartedMainWindow started;
        LogInAs(started, RoleAdministrator);
        ModalRunner runner;
        answers.Answer(MessageResult::Ok);
        // Starts at the opposite of the expected result. If the step never runs, or a check inside
        // it returns early, the flag stays false and the check after Choose fails too.
        bool closed = false;
        runner.ThenAs<InstitutionNameWindow>([&](InstitutionNameWindow *window) {
            QCOMPARE(FindControl<QLabel>(window, "透明标签1")->text(), QStringLiteral("设置机构名称"));
            QVERIFY(FindControl<EditBox>(window, "编辑框1")->Text().isEmpty());
            // Save returns a step, which is called here at once on the window already open, so the
            // checks before it see the window untouched.
            Save("红星村卫生室", &closed)(window);
        });
        started.Choose("设置机构名称");
        QVERIFY(closed);
        QCOMPARE(answers.Last().text, QStringLiteral("机构名称修改成功，谢谢您的使用。"));
        QCOMPARE(answers.Last().flags, 48);
        QCOMPARE(answers.Last().title, QStringLiteral("温馨提示"));
        // The save changes the label only. Caption and session keep 青穗堂社区门诊 while the table
        // already holds 红星村卫生室, so the label cannot be used to tell what the session holds.
        QCOMPARE(LabelText(started.window, "透明名称"), QStringLiteral("红星村卫生室业务管理系统"));
        QCOMPARE(started.window.windowTitle(), QStringLiteral("青穗堂社区门诊业务管理系统"));
        QCOMPARE(Session().institutionName, QStringLiteral("青穗堂社区门诊"));
        QCOMPARE(started.db.Value("select 机构名称 from 机构名称"), QStringLiteral("红星村卫生室"));

        // The first window still exists here; the second one takes its caption from the name
        // stored by the save.
        MainWindow restarted;
        restarted.OnCreated();
        QCOMPARE(restarted.windowTitle(), QStringLiteral("红星村卫生室业务管理系统"));
    }

    void aSavedPhoneShowsWithTheFullWidthColonUntilTheNextStart_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::newRow("digits") << "0731-5551234";
        QTest::newRow("letters") << "call me";
        // The apostrophe would end a quoted SQL text early and the rest would be read as
        // statements. The row passes when the whole text comes back as data.
        QTest::newRow("quotes") << "'); drop table 联系电话; --\"";
    }
    void aSavedPhoneShowsWithTheFullWidthColonUntilTheNextStart()
    {
        QFETCH(QString, phone);
        MessageAnswerer answers;
        StartedMainWindow started;
        LogInAs(started, RoleAdministrator);
        ModalRunner runner;
        answers.Answer(MessageResult::Ok);
        runner.ThenAs<ContactPhoneWindow>([&](ContactPhoneWindow *window) {
            QCOMPARE(FindControl<QLabel>(window, "透明标签2")->text(),
                     QStringLiteral("输入您的联系电话，此项目将在软件的主界面显示。"));
            Save(phone)(window);
        });
        started.Choose("设置联系电话");
        QCOMPARE(answers.Last().text, QStringLiteral("联系电话修改成功，谢谢您的使用！"));
        // After a save the label uses the full-width colon, after a start a plain colon and a
        // blank: 联系电话：0731-5551234 first, 联系电话: 0731-5551234 later. Making the two alike breaks
        // one of the comparisons.
        QCOMPARE(LabelText(started.window, "透明电话"), QStringLiteral("联系电话：") + phone);
        QCOMPARE(started.db.Value("select 联系电话 from 联系电话"), phone);

        MainWindow restarted;
        restarted.OnCreated();
        QCOMPARE(LabelText(restarted, "透明电话"), QStringLiteral("联系电话: ") + phone);
    }

    void anEmptyBoxIsRefusedAndStoresNothing_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("message");
        QTest::newRow("name") << "设置机构名称"
                              << "请输入您的机构名称再点确定。";
        QTest::newRow("phone") << "设置联系电话"
                               << "请正确输入您的手机号码或固定电话号码";
    }
    void anEmptyBoxIsRefusedAndStoresNothing()
    {
        QFETCH(QString, item);
        QFETCH(QString, message);
        MessageAnswerer answers;
        StartedMainWindow started;
        LogInAs(started, RoleAdministrator);
        ModalRunner runner;
        answers.Answer(MessageResult::Ok);
        // True at first, since the window is expected to stay open: the step must run and find it
        // visible to turn this false.
        bool closed = true;
        runner.Then(Save(QString(), &closed));
        started.Choose(item);
        QVERIFY(!closed);
        // Compares the full list of messages, so a success message after the refusal would fail as
        // well.
        QCOMPARE(answers.Texts(), QStringList{message});
        QCOMPARE(answers.Last().title, QStringLiteral("温馨提示"));
        // Both tables are checked in both rows, so a refusal of one item that touched the other's
        // value would show.
        QCOMPARE(started.db.Value("select 机构名称 from 机构名称"), QStringLiteral("青穗堂社区门诊"));
        QCOMPARE(started.db.Value("select 联系电话 from 联系电话"), QStringLiteral("0000-0000000"));
    }

    void onlyAnAdministratorOpensThem_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("name") << "设置机构名称";
        QTest::newRow("phone") << "设置联系电话";
    }
    // Shows the order of the two checks: login first, role second. Nobody logged in gets the login
    // question, and No ends it; a logged-in leader gets the administrator message instead. The
    // list of two texts also proves that the login in between raised no message.
    void onlyAnAdministratorOpensThem()
    {
        QFETCH(QString, item);
        MessageAnswerer answers;
        StartedMainWindow started;
        answers.Answer(MessageResult::No);
        started.Choose(item);
        LogInAs(started, RoleLeader);
        answers.Answer(MessageResult::Ok);
        started.Choose(item);
        QCOMPARE(answers.Texts(),
                 (QStringList{"您尚未登录不能进行此项操作，现在就登录吗？", "您无此操作权限，请以管理员身份登录"}));
    }

    // Ten thousand characters with quotes: stored whole, shown at once and in the caption after a restart.
    void aVeryLongNameIsStoredWhole()
    {
        MessageAnswerer answers;
        StartedMainWindow started;
        LogInAs(started, RoleAdministrator);
        // 10002 characters: 10000 times the same one, then an apostrophe and a double quote. Any
        // cut at a length limit would lose the quotes at the end.
        const QString name = QString(10000, QChar(0x9752)) + QStringLiteral("'\"");
        ModalRunner runner;
        answers.Answer(MessageResult::Ok);
        runner.Then(Save(name));
        started.Choose("设置机构名称");
        QCOMPARE(answers.Texts(), QStringList{"机构名称修改成功，谢谢您的使用。"});
        QCOMPARE(LabelText(started.window, "透明名称"), name + QStringLiteral("业务管理系统"));
        QCOMPARE(started.db.Value("select 机构名称 from 机构名称"), name);
        MainWindow restarted;
        restarted.OnCreated();
        // The session takes the new name with the restart, not with the save, so this comparison
        // must follow OnCreated.
        QCOMPARE(Session().institutionName, name);
    }

    void aPhoneThatCannotBeWrittenIsReportedAndTheLabelStays()
    {
        MessageAnswerer answers;
        StartedMainWindow started;
        LogInAs(started, RoleAdministrator);
        // The trigger fires on UPDATE, so it stops the save without making the table unreadable.
        // Its text comes back as the database error, which the message must carry after its fixed
        // beginning.
        started.db.Exec("CREATE TRIGGER keep BEFORE UPDATE ON 联系电话 BEGIN SELECT RAISE(ABORT,'disk says no'); END;");
        ModalRunner runner;
        answers.Answer(MessageResult::Ok);
        bool closed = true;
        runner.Then(Save("0731-5551234", &closed));
        started.Choose("设置联系电话");
        QVERIFY(!closed);
        QCOMPARE(answers.Count(), 1);
        QVERIFY(answers.Last().text.startsWith("联系电话修改失败："));
        QVERIFY(answers.Last().text.contains("disk says no"));
        QCOMPARE(LabelText(started.window, "透明电话"), QStringLiteral("联系电话: 0000-0000000"));
        QCOMPARE(started.db.Value("select 联系电话 from 联系电话"), QStringLiteral("0000-0000000"));
    }

    void aWriteThatFailsIsReportedAndTheLabelStays()
    {
        MessageAnswerer answers;
        StartedMainWindow started;
        LogInAs(started, RoleAdministrator);
        // With the row gone there is nothing to change, and an UPDATE that matches no row is no
        // error in SQLite. The save must still report failure, and the count of 0 at the end shows
        // that it does not insert a row instead.
        started.db.Exec("delete from 机构名称");
        ModalRunner runner;
        answers.Answer(MessageResult::Ok);
        bool closed = true;
        runner.Then([&](Window *window) {
            Save("新名称", &closed)(window);
            // The typed name stays in the box after the failure, so the user can try again without
            // retyping it.
            QCOMPARE(FindControl<EditBox>(window, "编辑框1")->Text(), QStringLiteral("新名称"));
        });
        started.Choose("设置机构名称");
        QVERIFY(!closed);
        QVERIFY(answers.Last().text.startsWith("机构名称修改失败："));
        QCOMPARE(LabelText(started.window, "透明名称"), QStringLiteral("青穗堂社区门诊业务管理系统"));
        QCOMPARE(started.db.Count("机构名称"), 0);
    }
};

// The moc include that follows is needed because the class with Q_OBJECT is defined in this source
// file and not in a header.
QST_TEST_MAIN(TestInstitutionSettings)
#include "test_institutionsettings.moc"
