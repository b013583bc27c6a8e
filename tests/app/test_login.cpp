/*
 * Checks how the login window turns a chosen name and a typed password into the session's
 * loggedIn, currentUserName and currentRole, and how logging out clears them. The tests open the
 * window through the main window's menu, so the step for it must be queued on the ModalRunner
 * before Choose, and the session is compared once Choose has returned. Accounts come from the
 * fixture's admin table, to which some tests add rows with plain or hashed passwords. The logout
 * label on the main window is the visible sign of a login and is checked along with the session.
 */
#include "app/loginwindow.h"
#include "app/mainwindow.h"
#include "app/password.h"
#include "appfixture.h"
#include "session/session.h"
#include "support/answerer.h"
#include "support/modalrunner.h"
#include "support/testmain.h"
#include "text/text.h"

#include <QFile>
#include <QTest>

namespace {

// One text for a wrong password; failures to read the accounts have messages of their own, so the
// tests can tell the two cases apart.
const QString LoginFailed = QStringLiteral("您输入的密码有误，登录失败！");

// Asks isVisibleTo rather than isVisible: the main window need not be on screen here, and
// isVisible is false for a child of a window that is not shown.
bool LogoutShown(MainWindow &window)
{
    return FindControl<QLabel>(&window, QStringLiteral("透明标签4"))->isVisibleTo(&window);
}

// Adds a row to admin. The password text goes in exactly as given, so the caller decides whether
// it is plain or the result of HashPassword.
void AddAccount(DatabaseFixture &db, int number, const QString &name, const QString &stored, const QString &role)
{
    // The three texts go into one arg call, which fills its places in a single pass. Chained calls
    // would replace a percent sign and digit inside a name or password as if it were a place of
    // the statement. SqlQuote supplies the quotes, which is why the statement has none.
    db.Exec(QStringLiteral("insert into admin (编号, 用户名, 密码, 权限) values (%1, %2, %3, %4)")
                .arg(number)
                .arg(SqlQuote(name), SqlQuote(stored), SqlQuote(role)));
}

} // namespace

class TestLogin : public QObject
{
    Q_OBJECT

private slots:
    void opensWithTheAccountsAndAnEmptyPassword()
    {
        MessageAnswerer answers;
        StartedMainWindow started;
        ModalRunner runner;
        // The checks sit inside the step because the login window is open while Choose runs, and
        // focus can be asked for only then.
        runner.ThenAs<LoginWindow>([](LoginWindow *login) {
            QCOMPARE(login->windowTitle(), QStringLiteral("青穗堂门诊管理系统"));
            QCOMPARE(login->size(), QSize(300, 200));
            QVERIFY(login->windowFlags().testFlag(Qt::FramelessWindowHint));
            auto *names = FindControl<ComboBox>(login, "组合框1");
            QStringList items;
            for (int i = 0; i < names->count(); ++i)
                items << names->itemText(i);
            QCOMPARE(items, (QStringList{"管理员", "医生", "领导"}));
            QCOMPARE(names->SelectedIndex(), 0);
            auto *password = FindControl<EditBox>(login, "编辑框密码");
            QVERIFY(password->Text().isEmpty());
            QCOMPARE(password->echoMode(), QLineEdit::Password);
            // Focus starts in the password box, so with the first name already selected the user
            // can type at once.
            QCOMPARE(QApplication::focusWidget(), password);
        });
        started.Choose("更改用户");
    }

    void eachDeliveredAccountLogsIn_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("role");
        QTest::newRow("administrator") << "管理员" << RoleAdministrator;
        QTest::newRow("doctor") << "医生" << RoleDoctor;
        QTest::newRow("leader") << "领导" << RoleLeader;
    }
    void eachDeliveredAccountLogsIn()
    {
        QFETCH(QString, name);
        QFETCH(QString, role);
        MessageAnswerer answers;
        StartedMainWindow started;
        QVERIFY(!LogoutShown(started.window));
        ModalRunner runner;
        bool closed = false;
        runner.Then([&](Window *login) {
            // The step is called directly so that the window's state can be read right after it,
            // while the login object still exists.
            LoginStep(name, InitialPassword())(login);
            closed = !login->isVisible();
        });
        started.Choose("更改用户");
        QVERIFY(closed);
        QCOMPARE(Session().loggedIn, 1);
        QCOMPARE(Session().currentUserName, name);
        QCOMPARE(Session().currentRole, role);
        // The label was hidden before the login, so this proves the login made it appear.
        QVERIFY(LogoutShown(started.window));
        QCOMPARE(answers.Count(), 0);
    }

    // Works the controls by hand instead of using LoginStep, to show that the Return key alone
    // completes a login.
    void enterInThePasswordBoxLogsIn()
    {
        MessageAnswerer answers;
        StartedMainWindow started;
        ModalRunner runner;
        runner.Then([](Window *login) {
            auto *names = FindControl<ComboBox>(login, "组合框1");
            // The list is 管理员, 医生, 领导, so index 2 is the leader. The name is chosen before typing
            // because choosing a name empties the password box.
            names->SetSelectedIndex(2);
            auto *password = FindControl<EditBox>(login, "编辑框密码");
            QTest::keyClicks(password, InitialPassword());
            QTest::keyClick(password, Qt::Key_Return);
            QVERIFY(!login->isVisible());
        });
        started.Choose("更改用户");
        QCOMPARE(Session().currentRole, RoleLeader);
    }

    void choosingANameEmptiesThePassword()
    {
        MessageAnswerer answers;
        StartedMainWindow started;
        ModalRunner runner;
        runner.Then([](Window *login) {
            auto *names = FindControl<ComboBox>(login, "组合框1");
            auto *password = FindControl<EditBox>(login, "编辑框密码");
            QTest::keyClicks(password, "abc");
            // Moves from index 0, selected on opening, to 1, so the selection really changes and
            // the typed abc has to go.
            names->SetSelectedIndex(1);
            QVERIFY(password->Text().isEmpty());
            QCOMPARE(QApplication::focusWidget(), password);
            QTest::mouseClick(FindControl<PictureButton>(login, "超级按钮取消"), Qt::LeftButton);
            QVERIFY(!login->isVisible());
        });
        started.Choose("更改用户");
        QCOMPARE(Session().loggedIn, 0);
        // Before the first login the role already reads as administrator while loggedIn is 0. Code
        // that checks the role alone would therefore take a fresh start for an administrator;
        // loggedIn has to be checked first.
        QCOMPARE(Session().currentRole, RoleAdministrator);
    }

    // With nobody logged in, a wrong password also empties the role that the session starts with.
    // Compare the cancelled login, which leaves that role in place, and the failed change of user,
    // which leaves a running login as it was.
    void wrongPasswordKeepsTheWindowAndEmptiesTheRole()
    {
        MessageAnswerer answers;
        StartedMainWindow started;
        ModalRunner runner;
        answers.Answer(MessageResult::Ok);
        runner.Then([&](Window *login) {
            LoginStep("医生", InitialPassword() + "x")(login);
            QVERIFY(login->isVisible());
            QCOMPARE(answers.Last().text, LoginFailed);
            QCOMPARE(answers.Last().flags, 48);
            QCOMPARE(answers.Last().title, QStringLiteral("错误提示"));
            // Name and typed password stay as they were.
            QCOMPARE(FindControl<ComboBox>(login, "组合框1")->Text(), QStringLiteral("医生"));
            QCOMPARE(FindControl<EditBox>(login, "编辑框密码")->Text(), InitialPassword() + "x");
            // A refused login leaves the window open, so the step has to close it with the cancel
            // button.
            QTest::mouseClick(FindControl<PictureButton>(login, "超级按钮取消"), Qt::LeftButton);
        });
        started.Choose("更改用户");
        QCOMPARE(Session().loggedIn, 0);
        QVERIFY(Session().currentUserName.isEmpty());
        QVERIFY(Session().currentRole.isEmpty());
        QVERIFY(!LogoutShown(started.window));
    }

    void unreadableAccountsAreToldNotTakenForAWrongPassword()
    {
        MessageAnswerer answers;
        StartedMainWindow started;
        ModalRunner runner;

        // The list of names cannot be read: the window says so and does not open empty.
        const QString away = started.db.Path() + QStringLiteral(".away");
        // Moving the file away makes the read of the names fail. It is moved back right after
        // Choose, before any check can end the test and because the second half needs the names.
        QVERIFY(QFile::rename(started.db.Path(), away));
        answers.Answer(MessageResult::Ok);
        started.Choose("更改用户");
        QVERIFY(QFile::rename(away, started.db.Path()));
        QVERIFY(runner.Opened().isEmpty());
        QCOMPARE(answers.Count(), 1);
        QVERIFY2(answers.Last().text.startsWith(QStringLiteral("用户列表读取失败：")), qPrintable(answers.Last().text));

        // The accounts vanish once the names are shown: the login is refused for that reason, not the password.
        answers.Answer(MessageResult::Ok);
        runner.Then([&](Window *login) {
            // The table is renamed inside the step, after the names were read into the list, so
            // the failure falls on the lookup at login. Doing it before Choose would only repeat
            // the first case.
            started.db.Exec(QStringLiteral("alter table admin rename to admin_gone"));
            LoginStep("医生", InitialPassword())(login);
            QVERIFY(login->isVisible());
            QTest::mouseClick(FindControl<PictureButton>(login, "超级按钮取消"), Qt::LeftButton);
        });
        started.Choose("更改用户");
        // The answers add up over the whole test: one message from the first half, one from this.
        QCOMPARE(answers.Count(), 2);
        QVERIFY2(answers.Last().text.startsWith(QStringLiteral("用户资料读取失败：")), qPrintable(answers.Last().text));
        QCOMPARE(Session().loggedIn, 0);
        QVERIFY(!LogoutShown(started.window));
    }

    // Uses one runner for three logins in a row, queueing a step before each Choose. The state
    // left by one login is the starting point of the next.
    void changingUserFailsOrSucceedsWithoutLosingTheLogin()
    {
        MessageAnswerer answers;
        StartedMainWindow started;
        ModalRunner runner;
        runner.Then(LoginStep("医生", InitialPassword()));
        started.Choose("更改用户");
        QCOMPARE(Session().currentRole, RoleDoctor);

        // A failed attempt leaves the doctor logged in as before.
        answers.Answer(MessageResult::Ok);
        runner.Then([](Window *login) {
            LoginStep("领导", "wrong")(login);
            QTest::mouseClick(FindControl<PictureButton>(login, "超级按钮取消"), Qt::LeftButton);
        });
        started.Choose("更改用户");
        QCOMPARE(answers.Last().text, LoginFailed);
        // All three session fields and the label still describe the doctor, so the refused attempt
        // changed none of them.
        QCOMPARE(Session().loggedIn, 1);
        QCOMPARE(Session().currentUserName, QStringLiteral("医生"));
        QCOMPARE(Session().currentRole, RoleDoctor);
        QVERIFY(LogoutShown(started.window));

        // A successful one replaces name and role.
        runner.Then(LoginStep("领导", InitialPassword()));
        started.Choose("更改用户");
        QCOMPARE(Session().currentUserName, QStringLiteral("领导"));
        QCOMPARE(Session().currentRole, RoleLeader);
    }

    void namesakesAreToldApartByPassword_data()
    {
        QTest::addColumn<QString>("firstStored");
        QTest::addColumn<QString>("secondStored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("role");
        // Hashed once here so that a row can hold the stored text while the typed column keeps the
        // plain password.
        const QString hashedB = HashPassword("b");
        const QString hashedC = HashPassword("c");
        QTest::newRow("plain first matches") << "a" << hashedB << "a" << RoleDoctor;
        // Typed b does not match the plain a of account 4 but matches the hash in account 5, so
        // the role is the leader's. The search must not stop at the first row with the right name.
        QTest::newRow("hashed second matches") << "a" << hashedB << "b" << RoleLeader;
        QTest::newRow("same password: first in table order") << "c" << hashedC << "c" << RoleDoctor;
        QTest::newRow("same hashed password: first in table order") << hashedC << "c"
                                                                    << "c" << RoleDoctor;
    }
    // Both accounts are called 张三, so the name in the session cannot show which one was taken. The
    // roles differ, account 4 doctor and account 5 leader, and the role is what decides. Where
    // both passwords match, the lower number wins.
    void namesakesAreToldApartByPassword()
    {
        QFETCH(QString, firstStored);
        QFETCH(QString, secondStored);
        QFETCH(QString, typed);
        QFETCH(QString, role);
        MessageAnswerer answers;
        StartedMainWindow started;
        AddAccount(started.db, 4, "张三", firstStored, RoleDoctor);
        AddAccount(started.db, 5, "张三", secondStored, RoleLeader);
        ModalRunner runner;
        runner.Then(LoginStep("张三", typed, 3));
        started.Choose("更改用户");
        QCOMPARE(Session().loggedIn, 1);
        QCOMPARE(Session().currentUserName, QStringLiteral("张三"));
        QCOMPARE(Session().currentRole, role);
    }

    void hashedAccountLogsInByItsPasswordOnly()
    {
        MessageAnswerer answers;
        StartedMainWindow started;
        const QString stored = HashPassword("新密码9");
        AddAccount(started.db, 4, "王医生", stored, RoleDoctor);
        ModalRunner runner;
        // The stored text itself is refused; the password it keeps is taken.
        answers.Answer(MessageResult::Ok);
        runner.Then([&](Window *login) {
            // Typing the hash must fail: a hashed entry is compared by hashing what was typed,
            // never as plain text, although plain entries are still accepted.
            LoginStep("王医生", stored)(login);
            QCOMPARE(answers.Last().text, LoginFailed);
            // The refused text is still in the box and insert adds at the cursor, so without
            // emptying it first the password would be joined to the old text.
            FindControl<EditBox>(login, "编辑框密码")->SetText(QString());
            FindControl<EditBox>(login, "编辑框密码")->insert("新密码9");
            QTest::mouseClick(FindControl<PictureButton>(login, "超级按钮登录"), Qt::LeftButton);
        });
        started.Choose("更改用户");
        QCOMPARE(Session().currentUserName, QStringLiteral("王医生"));
        QCOMPARE(Session().loggedIn, 1);
    }

    void nameWithApostropheIsLookedUpSafely()
    {
        MessageAnswerer answers;
        StartedMainWindow started;
        // The apostrophe has to survive twice, in the insert, where SqlQuote takes care of it, and
        // in the lookup made by the login.
        AddAccount(started.db, 4, "o'neil", "p", RoleDoctor);
        ModalRunner runner;
        runner.Then(LoginStep("o'neil", "p"));
        started.Choose("更改用户");
        QCOMPARE(Session().currentUserName, QStringLiteral("o'neil"));
    }

    void logoutEndsTheLoginAndTheGateAsksAgain()
    {
        MessageAnswerer answers;
        StartedMainWindow started;
        ModalRunner runner;
        runner.Then(LoginStep("管理员", InitialPassword()));
        started.Choose("更改用户");
        QVERIFY(LogoutShown(started.window));

        // The label itself is the logout control. One click ends the login without a question, as
        // the message count of 0 shows.
        QTest::mouseClick(FindControl<QLabel>(&started.window, "透明标签4"), Qt::LeftButton);
        QCOMPARE(Session().loggedIn, 0);
        QVERIFY(Session().currentUserName.isEmpty());
        // Logging out leaves the role empty, unlike a fresh start, where it reads as
        // administrator.
        QVERIFY(Session().currentRole.isEmpty());
        QVERIFY(!LogoutShown(started.window));
        QCOMPARE(answers.Count(), 0);

        // No answers the question, so the login window stays closed and the test needs no further
        // step for the runner.
        answers.Answer(MessageResult::No);
        started.Choose("超级按钮接诊");
        QCOMPARE(answers.Last().text, QStringLiteral("您尚未登录不能进行此项操作，现在就登录吗？"));
    }
};

QST_TEST_MAIN(TestLogin)
#include "test_login.moc"
