/*
 * Drives the account list and its add, edit and delete windows through a started main window, then
 * checks the messages shown, the rows left in table admin and the session. A test first queues its
 * message answers and one step per expected window, and only then chooses the menu item. The steps
 * run while the windows are open, and a click in the list step returns after the window it opened
 * has run its own step. The tests count on three accounts to begin with, numbered 1 to 3: 管理员, 医生
 * and 领导, each still with the initial password stored plain.
 */
#include "app/adduserwindow.h"
#include "app/deleteuserwindow.h"
#include "app/edituserwindow.h"
#include "app/loginwindow.h"
#include "app/password.h"
#include "app/userlistwindow.h"
#include "appfixture.h"
#include "session/session.h"
#include "support/answerer.h"
#include "support/listrows.h"
#include "support/modalrunner.h"
#include "support/testmain.h"
#include "support/typing.h"
#include "text/text.h"
#include "ui/grid.h"

#include <QPushButton>
#include <QTest>

namespace {

const QString AccountsItem = QStringLiteral("用户名及密码管理");

// Uses a runner of its own, so the login step does not mix with the steps the caller queues for
// the account windows. A failed QCOMPARE leaves only this helper: the failure is recorded, but the
// calling test goes on.
void LogIn(StartedMainWindow &started, const QString &name, const QString &password = InitialPassword())
{
    ModalRunner runner;
    runner.Then(LoginStep(name, password));
    started.Choose(QStringLiteral("更改用户"));
    QCOMPARE(Session().currentUserName, name);
}

// The click is handled before mouseClick returns. When the button opens a modal window, the
// statements after Click therefore see the state left once that window has closed. A missing
// button is recorded as a failure instead of passing as a click without effect.
void Click(QWidget *window, const QString &name)
{
    if (auto *button = window->findChild<QAbstractButton *>(name))
        QTest::mouseClick(button, Qt::LeftButton);
    else
        QTest::qFail(qPrintable("no button " + name), __FILE__, __LINE__);
}

EditBox *Box(QWidget *window, const QString &name)
{
    return FindControl<EditBox>(window, name);
}

// Replaces the whole text of the box, whereas QTest::keyClicks adds to what is there. A second
// attempt in the same box therefore needs SetText, not more keys.
void Fill(QWidget *window, const QString &name, const QString &text)
{
    Box(window, name)->SetText(text);
}

Grid *ListGrid(QWidget *list)
{
    return FindControl<Grid>(list, QStringLiteral("高级表格1"));
}

// Puts the row straight into the table, past the checks of the add window, so a test can go beyond
// the limit of four accounts. The text in stored lands in the password column as given, plain or
// hashed. The three strings go into one arg call, so a name holding something like %3 is not taken
// for a placeholder.
void AddAccount(DatabaseFixture &db, int number, const QString &name, const QString &stored, const QString &role)
{
    db.Exec(QStringLiteral("insert into admin (编号, 用户名, 密码, 权限) values (%1, %2, %3, %4)")
                .arg(number)
                .arg(SqlQuote(name), SqlQuote(stored), SqlQuote(role)));
}

} // namespace

// Each test makes its own MessageAnswerer and StartedMainWindow, in that order, so the answerer is
// there before the main window starts and is destroyed after it. The number of queued answers has
// to match the messages a test expects.
class TestUserAccounts : public QObject
{
    Q_OBJECT

private slots:
    void theListShowsEveryAccountWithHiddenNumbers()
    {
        MessageAnswerer answers;
        StartedMainWindow started;
        AddAccount(started.db, 7, "王医生", "x", RoleDoctor);
        ModalRunner runner;
        runner.ThenAs<UserListWindow>([](UserListWindow *list) {
            Grid *grid = ListGrid(list);
            // Three delivered accounts, the added one and the heading row 0 make five rows. An
            // account's row in the grid is thus its place in the list counted from 1.
            QCOMPARE(grid->RowCount(), 5);
            QCOMPARE(grid->CellText(0, 0), QStringLiteral("编号"));
            QCOMPARE(grid->CellText(0, 2), QStringLiteral("级别"));
            // Column 3 has no width but still carries the account number, from which the selection
            // is identified. The visible column 0 is only a running count: the last row shows 4
            // there while its hidden cell holds 7.
            QCOMPARE(grid->ColumnWidth(3), 0);
            QCOMPARE(ColumnTexts(grid, 1), (QStringList{"管理员", "医生", "领导", "王医生"}));
            QCOMPARE(grid->CellText(4, 0), QStringLiteral("4"));
            QCOMPARE(grid->CellText(4, 3), QStringLiteral("7"));
            // Opening the list selects nothing; the number stays empty until the cursor is set on
            // an account row.
            QVERIFY(list->selectedUserNumber().isEmpty());
            grid->SetCursor(4);
            QCOMPARE(list->selectedUserNumber(), QStringLiteral("7"));
            grid->SetCursor(0); // the heading row selects nothing
            QCOMPARE(list->selectedUserNumber(), QStringLiteral("7"));
        });
        started.Choose(AccountsItem); // no gate
        QCOMPARE(answers.Count(), 0);
    }

    // Two refusals with the same click: with nobody logged in the user is offered a login, and
    // with a doctor logged in the missing right is told. The add window must open in neither case.
    void addingNeedsALoggedInAdministrator()
    {
        MessageAnswerer answers;
        StartedMainWindow started;
        ModalRunner runner;
        // Declining the offer ends the attempt, so no step for a login window is queued.
        answers.Answer(MessageResult::No);
        runner.ThenAs<UserListWindow>([](UserListWindow *list) { Click(list, "超级按钮1"); });
        started.Choose(AccountsItem);
        QCOMPARE(answers.Last().text, QStringLiteral("您尚未登录不能进行此项操作，现在就登录吗？"));

        LogIn(started, RoleDoctor);
        answers.Answer(MessageResult::Ok);
        runner.ThenAs<UserListWindow>([](UserListWindow *list) { Click(list, "超级按钮1"); });
        started.Choose(AccountsItem);
        QCOMPARE(answers.Last().text, QStringLiteral("您无此操作权限，请以管理员身份登录"));
        // The same runner served both rounds, so this count covers the refusal without a login as
        // well as the one for the doctor.
        QCOMPARE(runner.Opened().count("AddUserWindow"), 0);
    }

    // The order is completeness, then equal passwords, then the limit. The column accounts is the
    // number of rows in the table before the add, and a row that breaks two rules at once shows
    // which check comes first.
    void theAddsChecksComeInOrder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<int>("accounts");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("flags");
        const QString incomplete = QStringLiteral("新用户资料不完整，添加失败。");
        const QString mismatch = QStringLiteral("两次密码输入不一致，添加失败。");
        const QString limit = QStringLiteral("为了防止他人随意注册进入您的系统软件，本系统最多支持4个用户。");
        QTest::newRow("no name") << ""
                                 << "ab"
                                 << "ab" << 3 << incomplete << 48;
        QTest::newRow("no password") << "新"
                                     << ""
                                     << "ab" << 3 << incomplete << 48;
        // An empty repetition also differs from the password, yet the message must be the one for
        // incomplete data.
        QTest::newRow("no repetition") << "新"
                                       << "ab"
                                       << "" << 3 << incomplete << 48;
        QTest::newRow("incomplete before the limit") << "新"
                                                     << "ab"
                                                     << "" << 4 << incomplete << 48;
        // The two entries differ only in the case of one letter, so the comparison must be
        // case-sensitive.
        QTest::newRow("mismatch") << "新"
                                  << "ab"
                                  << "aB" << 3 << mismatch << 48;
        QTest::newRow("mismatch before the limit") << "新"
                                                   << "ab"
                                                   << "ac" << 4 << mismatch << 48;
        // With four accounts present a fifth is refused even though the entries are in order. The
        // next row starts from five, so a check for exactly four would not do.
        QTest::newRow("limit at four") << "新"
                                       << "ab"
                                       << "ab" << 4 << limit << 0;
        QTest::newRow("limit beyond four") << "新"
                                           << "ab"
                                           << "ab" << 5 << limit << 0;
    }
    void theAddsChecksComeInOrder()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, repeat);
        QFETCH(int, accounts);
        QFETCH(QString, message);
        QFETCH(int, flags);
        MessageAnswerer answers;
        StartedMainWindow started;
        // Fills the table up from the delivered three: for 3 the loop does not run, for 4 it adds
        // number 4, for 5 it adds numbers 4 and 5.
        for (int n = 4; n <= accounts; ++n)
            AddAccount(started.db, n, QStringLiteral("医生%1").arg(n), "x", RoleDoctor);
        LogIn(started, RoleAdministrator);
        ModalRunner runner;
        answers.Answer(MessageResult::Ok);
        runner.ThenAs<UserListWindow>([](UserListWindow *list) { Click(list, "超级按钮1"); })
            .ThenAs<AddUserWindow>([&](AddUserWindow *add) {
                Fill(add, "编辑框用户名", name);
                Fill(add, "编辑框密码", password);
                Fill(add, "编辑框再输一遍", repeat);
                Click(add, "按钮确定");
                // A refused add leaves the window open with the entries as typed, so the user can
                // correct them instead of starting again.
                QVERIFY(add->isVisible());
                QCOMPARE(Box(add, "编辑框用户名")->Text(), name);
                QCOMPARE(Box(add, "编辑框再输一遍")->Text(), repeat);
            });
        started.Choose(AccountsItem);
        QCOMPARE(answers.Count(), 1);
        QCOMPARE(answers.Last().text, message);
        QCOMPARE(answers.Last().flags, flags);
        QCOMPARE(answers.Last().title, QStringLiteral("提示"));
        QCOMPARE(started.db.Count("admin"), accounts);
    }

    void anAddedAccountIsADoctorWithAHashedPasswordAndLogsIn()
    {
        MessageAnswerer answers;
        StartedMainWindow started;
        LogIn(started, RoleAdministrator);
        ModalRunner runner;
        answers.Answer(MessageResult::Ok);
        runner
            .ThenAs<UserListWindow>([&](UserListWindow *list) {
                // By the time this returns the step for the add window below has run and the
                // window has closed, so the fourth name can be checked right here.
                Click(list, "超级按钮1");
                // The list is rebuilt in the open window.
                QCOMPARE(ColumnTexts(ListGrid(list), 1), (QStringList{"管理员", "医生", "领导", "医生"}));
            })
            .ThenAs<AddUserWindow>([&](AddUserWindow *add) {
                // A namesake of a delivered account with another password is another account.
                Fill(add, "编辑框用户名", RoleDoctor);
                QTest::keyClicks(Box(add, "编辑框密码"), "new pass");
                QTest::keyClicks(Box(add, "编辑框再输一遍"), "new pass");
                QCOMPARE(Box(add, "编辑框密码")->echoMode(), QLineEdit::Password);
                Click(add, "按钮确定");
                QVERIFY(!add->isVisible());
            });
        started.Choose(AccountsItem);
        QCOMPARE(answers.Last().text, QStringLiteral("新用户添加成功，谢谢您的使用"));
        QCOMPARE(answers.Last().flags, 48);
        QCOMPARE(answers.Last().title, QStringLiteral("温馨提示"));

        QCOMPARE(started.db.Count("admin"), 4);
        // The new row is looked up by its place in the table, not by its number, because the
        // number is one of the things being checked.
        QCOMPARE(started.db.Value("select 编号 from admin where _rowid_ = 4"), QStringLiteral("4"));
        // The add window was given no role; a new account gets the doctor's.
        QCOMPARE(started.db.Value("select 权限 from admin where _rowid_ = 4"), RoleDoctor);
        const QString stored = started.db.Value("select 密码 from admin where _rowid_ = 4");
        // Three separate demands: the value has the form of a hash, does not contain the typed
        // text, and still verifies against it.
        QVERIFY(IsPasswordHash(stored));
        QVERIFY(!stored.contains("new pass"));
        QVERIFY(PasswordMatches("new pass", stored));
        // This is the number of the last row before the add, not that of the new account: 3 was
        // read and 3 + 1 = 4 was stored.
        QCOMPARE(Session().lastUserNumber, QStringLiteral("3"));
        // The session is left as it was.
        QCOMPARE(Session().currentUserName, RoleAdministrator);

        // Both namesakes log in, each by its own password (the delivered one still plain).
        LogIn(started, RoleDoctor, "new pass");
        QCOMPARE(Session().currentRole, RoleDoctor);
        LogIn(started, RoleDoctor, InitialPassword());
        // Logging in with a password that is stored plain leaves it plain; only a change of the
        // account replaces it by a hash.
        QCOMPARE(started.db.Value("select 密码 from admin where 编号 = 2"), InitialPassword());
    }

    void theSameNameAndPasswordIsRefusedOnce()
    {
        MessageAnswerer answers;
        StartedMainWindow started;
        // Two namesakes, both with the typed password (one stored plain, one hashed): still one message.
        AddAccount(started.db, 4, RoleDoctor, HashPassword(InitialPassword()), RoleDoctor);
        // Takes one account away for the one just added, which keeps the table at three rows. With
        // four, the message about the limit could answer the add instead of the one for the
        // duplicate.
        started.db.Exec("delete from admin where 编号 = 3");
        LogIn(started, RoleAdministrator);
        ModalRunner runner;
        answers.Answer(MessageResult::Ok);
        runner.ThenAs<UserListWindow>([](UserListWindow *list) { Click(list, "超级按钮1"); })
            .ThenAs<AddUserWindow>([&](AddUserWindow *add) {
                Fill(add, "编辑框用户名", RoleDoctor);
                Fill(add, "编辑框密码", InitialPassword());
                Fill(add, "编辑框再输一遍", InitialPassword());
                Click(add, "按钮确定");
                QVERIFY(add->isVisible());
            });
        started.Choose(AccountsItem);
        QCOMPARE(answers.Texts(), QStringList{"数据库中已存在相同用户名和密码，添加失败。"});
        QCOMPARE(started.db.Count("admin"), 3);
    }

    // The new number is that of the last row plus one, not the highest plus one. In the first case
    // the numbers are 10, 2, 3 and the result is 4, not 11. An empty table or a last row without a
    // number counts as 0 and gives 1.
    void theNewNumberFollowsTheLastRow_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("number");
        QTest::newRow("last row wins") << "update admin set 编号 = 10 where 编号 = 1"
                                       << "4";
        QTest::newRow("empty table") << "delete from admin"
                                     << "1";
        QTest::newRow("last row without number") << "update admin set 编号 = NULL where 编号 = 3"
                                                 << "1";
    }
    void theNewNumberFollowsTheLastRow()
    {
        QFETCH(QString, setup);
        QFETCH(QString, number);
        MessageAnswerer answers;
        StartedMainWindow started;
        LogIn(started, RoleAdministrator);
        // The table is changed only after the login. One of the setups deletes every account, and
        // the session keeps the administrator's right to add although his row is gone.
        started.db.Exec(setup);
        ModalRunner runner;
        answers.Answer(MessageResult::Ok);
        runner.ThenAs<UserListWindow>([](UserListWindow *list) { Click(list, "超级按钮1"); })
            .ThenAs<AddUserWindow>([&](AddUserWindow *add) {
                Fill(add, "编辑框用户名", "新人");
                Fill(add, "编辑框密码", "pw");
                Fill(add, "编辑框再输一遍", "pw");
                Click(add, "按钮确定");
            });
        started.Choose(AccountsItem);
        QCOMPARE(started.db.Value("select 编号 from admin where 用户名 = '新人'"), number);
    }

    // Nobody is logged in here. Unlike adding, the modify and delete windows open without a login
    // and ask for the password of the account itself.
    void modifyingNeedsASelection()
    {
        MessageAnswerer answers;
        StartedMainWindow started;
        ModalRunner runner;
        answers.Answer(MessageResult::Ok);
        runner.ThenAs<UserListWindow>([](UserListWindow *list) { Click(list, "超级按钮2"); });
        started.Choose(AccountsItem);
        QCOMPARE(answers.Last().text, QStringLiteral("请先选择您要修改的用户再点击修改按钮"));
        QCOMPARE(answers.Last().flags, 48);
        QCOMPARE(answers.Last().title, QStringLiteral("温馨提示"));
        // The list is the only window opened, so the message came instead of the edit form and not
        // on top of it.
        QCOMPARE(runner.Opened(), QStringList{"UserListWindow"});
    }

    // Runs through the list twice. The first round changes name and password of account 2, and the
    // second opens the same account again to see the new name and the hint gone.
    void editingStoresAHashAndHidesTheHintAfterwards()
    {
        MessageAnswerer answers;
        StartedMainWindow started;
        LogIn(started, RoleDoctor);
        ModalRunner runner;
        answers.Answer(MessageResult::Ok);
        runner
            .ThenAs<UserListWindow>([](UserListWindow *list) {
                ListGrid(list)->SetCursor(2);
                Click(list, "超级按钮2");
                // Not rebuilt: the old name shows until the list is opened again.
                QCOMPARE(ListGrid(list)->CellText(2, 1), RoleDoctor);
            })
            .ThenAs<EditUserWindow>([](EditUserWindow *edit) {
                QCOMPARE(edit->windowTitle(), QStringLiteral(" 用户名及密码修改"));
                QCOMPARE(edit->userNumber(), QStringLiteral("2"));
                QCOMPARE(Box(edit, "编辑框用户名")->Text(), RoleDoctor);
                auto *hint = FindControl<QLabel>(edit, "透明标签6");
                QVERIFY(hint->isVisibleTo(edit));
                // The hint shows while the account still has its initial password, but it must not
                // spell that password out.
                QVERIFY(!hint->text().contains(InitialPassword()));
                QVERIFY(Box(edit, "编辑框旧密码")->Text().isEmpty());
                // The typed character joins the name already in the box, so 医生 becomes 医生张, which
                // is the name expected below.
                Type(Box(edit, "编辑框用户名"), "张");
                QTest::keyClicks(Box(edit, "编辑框旧密码"), InitialPassword());
                QTest::keyClicks(Box(edit, "编辑框新密码"), "secret");
                QTest::keyClicks(Box(edit, "编辑框再输一遍"), "secret");
                Click(edit, "按钮确定");
                QVERIFY(!edit->isVisible());
            });
        started.Choose(AccountsItem);
        QCOMPARE(answers.Last().text, QStringLiteral("修改成功，再次登录时请使用新的用户名及密码。"));
        QCOMPARE(answers.Last().flags, 0);
        QCOMPARE(answers.Last().title, QStringLiteral("提示信息"));
        const QString stored = started.db.Value("select 密码 from admin where 编号 = 2");
        QVERIFY(IsPasswordHash(stored));
        QVERIFY(PasswordMatches("secret", stored));
        // Name and role are read as one string: the new name 医生张 followed by the role 医生. The
        // rename must leave the role as it was.
        QCOMPARE(started.db.Value("select 用户名 || 权限 from admin where 编号 = 2"), QStringLiteral("医生张医生"));
        // The logged-in account was renamed: the session keeps its name until the next login.
        QCOMPARE(Session().currentUserName, RoleDoctor);

        runner
            .ThenAs<UserListWindow>([](UserListWindow *list) {
                QCOMPARE(ListGrid(list)->CellText(2, 1), QStringLiteral("医生张"));
                ListGrid(list)->SetCursor(2);
                Click(list, "超级按钮2");
            })
            .ThenAs<EditUserWindow>([](EditUserWindow *edit) {
                QVERIFY(!FindControl<QLabel>(edit, "透明标签6")->isVisibleTo(edit));
                // Opening the form loads the stored value of the chosen account into the session.
                // Its first ten characters are the prefix of an Argon2id hash, so the second round
                // works on the hash and no longer on the plain password.
                QCOMPARE(Session().editedUserStoredPassword.left(10), QStringLiteral("$argon2id$"));
            });
        started.Choose(AccountsItem);
    }

    // The order is completeness, then the old password, then equal new ones. In the second row the
    // new passwords differ too, a against b, and the wrong old password must still be the one
    // reported.
    void theEditsChecksComeInOrder_data()
    {
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QString>("message");
        const QString initial = InitialPassword();
        // The old password is right and the two empty entries agree, so only the check for missing
        // data can stop this change.
        QTest::newRow("empty") << initial << ""
                               << ""
                               << "修改失败，请正确填写各项目。";
        QTest::newRow("wrong old password") << initial + "x"
                                            << "a"
                                            << "b"
                                            << "修改失败，您输入的旧密码有误。";
        QTest::newRow("mismatch") << initial << "a"
                                  << "b"
                                  << "修改失败，两次密码输入不一致。";
    }
    void theEditsChecksComeInOrder()
    {
        QFETCH(QString, oldPassword);
        QFETCH(QString, newPassword);
        QFETCH(QString, repeat);
        QFETCH(QString, message);
        MessageAnswerer answers;
        StartedMainWindow started;
        ModalRunner runner;
        answers.Answer(MessageResult::Ok);
        runner
            .ThenAs<UserListWindow>([](UserListWindow *list) {
                // Row 3 is the account with number 3, the one whose stored password is read again
                // at the end.
                ListGrid(list)->SetCursor(3);
                Click(list, "超级按钮2");
            })
            .ThenAs<EditUserWindow>([&](EditUserWindow *edit) {
                Fill(edit, "编辑框旧密码", oldPassword);
                Fill(edit, "编辑框新密码", newPassword);
                Fill(edit, "编辑框再输一遍", repeat);
                Click(edit, "按钮确定");
                QVERIFY(edit->isVisible());
                QCOMPARE(Box(edit, "编辑框新密码")->Text(), newPassword);
            });
        started.Choose(AccountsItem);
        QCOMPARE(answers.Texts(), QStringList{message});
        QCOMPARE(answers.Last().flags, 48);
        // Still the plain initial value: a refused change must not even turn the stored password
        // into a hash.
        QCOMPARE(started.db.Value("select 密码 from admin where 编号 = 3"), InitialPassword());
    }

    void deletingIsRefusedForTheSpecialRolesAndAnEmptySelection_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("管理员") << 1;
        QTest::newRow("领导") << 3;
        // A negative row means that the cursor is never set. The delete window opens all the same,
        // and the refusal is the one for the special roles.
        QTest::newRow("no selection") << -1;
    }
    void deletingIsRefusedForTheSpecialRolesAndAnEmptySelection()
    {
        QFETCH(int, row);
        MessageAnswerer answers;
        StartedMainWindow started;
        ModalRunner runner;
        answers.Answer(MessageResult::Ok);
        runner
            .ThenAs<UserListWindow>([&](UserListWindow *list) {
                if (row > 0)
                    ListGrid(list)->SetCursor(row);
                Click(list, "超级按钮3");
            })
            .ThenAs<DeleteUserWindow>([&](DeleteUserWindow *remove) {
                if (row > 0)
                    QCOMPARE(Box(remove, "编辑框用户名")->Text(), row == 1 ? RoleAdministrator : RoleLeader);
                QTest::keyClicks(Box(remove, "编辑框密码"), InitialPassword()); // the right password
                Click(remove, "按钮1");
                QVERIFY(remove->isVisible());
            });
        started.Choose(AccountsItem);
        // One text for all three cases, and only one message. As the right password was typed, the
        // refusal does not come from the password check.
        QCOMPARE(answers.Texts(), QStringList{"此用户在本系统中有特殊作用，只能修改不能删除！"});
        QCOMPARE(answers.Last().flags, 48);
        QCOMPARE(started.db.Count("admin"), 3);
    }

    void aDoctorIsDeletedByItsPassword()
    {
        MessageAnswerer answers;
        StartedMainWindow started;
        ModalRunner runner;
        // One answer for the message about the wrong password and one for the success; both come
        // up while the delete window is being worked.
        answers.Answer(MessageResult::Ok).Answer(MessageResult::Ok);
        runner
            .ThenAs<UserListWindow>([&](UserListWindow *list) {
                ListGrid(list)->SetCursor(2);
                Click(list, "超级按钮3");
                // Unlike after an edit, the list is rebuilt in the open window, so the deleted
                // account is gone from it at once.
                QCOMPARE(ColumnTexts(ListGrid(list), 1), (QStringList{"管理员", "领导"}));
                QCOMPARE(list->selectedUserNumber(), QStringLiteral("2")); // kept after the rebuild
            })
            .ThenAs<DeleteUserWindow>([&](DeleteUserWindow *remove) {
                QTest::keyClicks(Box(remove, "编辑框密码"), InitialPassword() + "x");
                Click(remove, "按钮1");
                QVERIFY(remove->isVisible());
                QCOMPARE(answers.Last().text, QStringLiteral("您输入的登录密码有误，删除失败。"));
                // Typing keys would add to the wrong password still in the box, so the text is
                // replaced for the second try.
                Box(remove, "编辑框密码")->SetText(InitialPassword());
                Click(remove, "按钮1");
                QVERIFY(!remove->isVisible());
            });
        started.Choose(AccountsItem);
        QCOMPARE(answers.Last().text, QStringLiteral("操作成功，用户已删除！"));
        QCOMPARE(answers.Last().flags, 48);
        QCOMPARE(answers.Last().title, QStringLiteral("提示"));
        QCOMPARE(started.db.Count("admin"), 2);
    }

    // The account changed or deleted is the one selected in the list, as listed, whatever the list's hidden cell
    // and box, or the edit form's number box, show meanwhile.
    void theAccountActedOnIsTheOneSelected_data()
    {
        QTest::addColumn<bool>("modify");
        QTest::newRow("修 改") << true;
        QTest::newRow("删 除") << false;
    }
    void theAccountActedOnIsTheOneSelected()
    {
        QFETCH(bool, modify);
        MessageAnswerer answers;
        StartedMainWindow started;
        // Account 7 is the decoy. The cell and boxes are pointed at it later, and it must come out
        // unchanged.
        AddAccount(started.db, 7, "王医生", "x", RoleDoctor);
        ModalRunner runner;
        answers.Answer(MessageResult::Ok);
        runner.ThenAs<UserListWindow>([&](UserListWindow *list) {
            // The selection has to come first, as it is what fixes the account at number 2. The
            // cell and the box are set to 7 afterwards and must not move it.
            ListGrid(list)->SetCursor(2);
            ListGrid(list)->SetCell(2, 3, QStringLiteral("7"));
            Box(list, "编辑框1")->SetText(QStringLiteral("7"));
            QCOMPARE(list->selectedUserNumber(), QStringLiteral("2"));
            Click(list, modify ? "超级按钮2" : "超级按钮3");
        });
        // Only the window that the clicked button opens gets a step. It is queued here, before the
        // menu item is chosen, as nothing opens until then.
        if (modify) {
            runner.ThenAs<EditUserWindow>([](EditUserWindow *edit) {
                QCOMPARE(Box(edit, "编辑框用户名")->Text(), RoleDoctor);
                // The number box of the form is overwritten as well, and the form must go on
                // reporting and saving account 2.
                Box(edit, "编辑框编号")->SetText(QStringLiteral("7"));
                QCOMPARE(edit->userNumber(), QStringLiteral("2"));
                Fill(edit, "编辑框旧密码", InitialPassword());
                Fill(edit, "编辑框新密码", "secret");
                Fill(edit, "编辑框再输一遍", "secret");
                Click(edit, "按钮确定");
            });
        } else {
            runner.ThenAs<DeleteUserWindow>([](DeleteUserWindow *remove) {
                QCOMPARE(Box(remove, "编辑框用户名")->Text(), RoleDoctor);
                Fill(remove, "编辑框密码", InitialPassword());
                Click(remove, "按钮1");
            });
        }
        started.Choose(AccountsItem);
        QCOMPARE(answers.Texts(), QStringList{modify ? QStringLiteral("修改成功，再次登录时请使用新的用户名及密码。")
                                                     : QStringLiteral("操作成功，用户已删除！")});
        // Name and password are read together: the x is still the plain text put in at the start,
        // so account 7 was neither changed nor deleted.
        QCOMPARE(started.db.Value("select 用户名 || '/' || 密码 from admin where 编号 = 7"),
                 QStringLiteral("王医生/x"));
        if (modify)
            QVERIFY(PasswordMatches("secret", started.db.Value("select 密码 from admin where 编号 = 2")));
        else
            QCOMPARE(started.db.Count("admin"), 3);
    }

    void aDeleteThatFailsIsReportedAndKeepsTheAccount()
    {
        MessageAnswerer answers;
        StartedMainWindow started;
        // The trigger makes SQLite refuse each delete on the table with this text. The message
        // must carry that text, and the row stays because the statement is aborted.
        started.db.Exec("CREATE TRIGGER keep BEFORE DELETE ON admin BEGIN SELECT RAISE(ABORT,'disk says no'); END;");
        ModalRunner runner;
        answers.Answer(MessageResult::Ok);
        runner
            .ThenAs<UserListWindow>([](UserListWindow *list) {
                ListGrid(list)->SetCursor(2);
                Click(list, "超级按钮3");
            })
            .ThenAs<DeleteUserWindow>([](DeleteUserWindow *remove) {
                QTest::keyClicks(Box(remove, "编辑框密码"), InitialPassword());
                Click(remove, "按钮1");
                QVERIFY(remove->isVisible());
            });
        started.Choose(AccountsItem);
        QVERIFY(answers.Last().text.startsWith("删除失败："));
        QVERIFY(answers.Last().text.contains("disk says no"));
        QCOMPARE(started.db.Count("admin"), 3);
    }

    void anAddThatFailsIsReportedAndKeepsTheForm()
    {
        MessageAnswerer answers;
        StartedMainWindow started;
        // The trigger acts on inserts alone, so the login that follows still works and only saving
        // the new account fails.
        started.db.Exec("CREATE TRIGGER keep BEFORE INSERT ON admin BEGIN SELECT RAISE(ABORT,'disk says no'); END;");
        LogIn(started, RoleAdministrator);
        ModalRunner runner;
        answers.Answer(MessageResult::Ok);
        runner.ThenAs<UserListWindow>([](UserListWindow *list) { Click(list, "超级按钮1"); })
            .ThenAs<AddUserWindow>([](AddUserWindow *add) {
                Fill(add, "编辑框用户名", "新医生");
                Fill(add, "编辑框密码", "pw");
                Fill(add, "编辑框再输一遍", "pw");
                Click(add, "按钮确定");
                QVERIFY(add->isVisible());
                QCOMPARE(Box(add, "编辑框用户名")->Text(), QStringLiteral("新医生"));
            });
        started.Choose(AccountsItem);
        QCOMPARE(answers.Count(), 1);
        QVERIFY(answers.Last().text.startsWith("新用户添加失败："));
        QVERIFY(answers.Last().text.contains("disk says no"));
        QCOMPARE(started.db.Count("admin"), 3);
    }

    // A name of a thousand characters with quotes, and a password with quotes: stored as typed, listed, and
    // the account logs in by them.
    void anAbsurdNameAndPasswordAreStoredAndLogIn()
    {
        MessageAnswerer answers;
        StartedMainWindow started;
        LogIn(started, RoleAdministrator);
        // The quotes in the name would end an SQL string early and the rest would be read as SQL
        // if the name were not quoted. A thousand characters in front also show whether it is cut
        // short anywhere.
        const QString name = QString(1000, QChar(0x5f20)) + QStringLiteral("'\" or 1=1 --");
        const QString password = QStringLiteral("p'\"w");
        ModalRunner runner;
        answers.Answer(MessageResult::Ok);
        runner
            .ThenAs<UserListWindow>([&](UserListWindow *list) {
                Click(list, "超级按钮1");
                // The list holds the names without the heading, so index 3 is the fourth account.
                // With value, a list that is too short gives an empty string and a failed
                // comparison, not a crash.
                QCOMPARE(ColumnTexts(ListGrid(list), 1).value(3), name);
            })
            .ThenAs<AddUserWindow>([&](AddUserWindow *add) {
                Fill(add, "编辑框用户名", name);
                Fill(add, "编辑框密码", password);
                Fill(add, "编辑框再输一遍", password);
                Click(add, "按钮确定");
            });
        started.Choose(AccountsItem);
        QCOMPARE(answers.Texts(), QStringList{"新用户添加成功，谢谢您的使用"});
        QCOMPARE(started.db.Value("select 用户名 from admin where 编号 = 4"), name);
        // The helper compares the session's user name with the full name, so this covers the login
        // query as well as the stored row.
        LogIn(started, name, password);
        QCOMPARE(Session().currentRole, RoleDoctor);
    }

    void anEditThatFailsIsReportedAndKeepsTheForm()
    {
        MessageAnswerer answers;
        StartedMainWindow started;
        // Only updates are refused, so the form opens and the old password is checked as usual;
        // the failure comes at the moment of saving.
        started.db.Exec("CREATE TRIGGER keep BEFORE UPDATE ON admin BEGIN SELECT RAISE(ABORT,'disk says no'); END;");
        ModalRunner runner;
        answers.Answer(MessageResult::Ok);
        runner
            .ThenAs<UserListWindow>([](UserListWindow *list) {
                ListGrid(list)->SetCursor(1);
                Click(list, "超级按钮2");
            })
            .ThenAs<EditUserWindow>([](EditUserWindow *edit) {
                Fill(edit, "编辑框旧密码", InitialPassword());
                Fill(edit, "编辑框新密码", "n");
                Fill(edit, "编辑框再输一遍", "n");
                Click(edit, "按钮确定");
                QVERIFY(edit->isVisible());
                QCOMPARE(Box(edit, "编辑框新密码")->Text(), QStringLiteral("n"));
            });
        started.Choose(AccountsItem);
        QCOMPARE(answers.Count(), 1);
        QVERIFY(answers.Last().text.startsWith("修改失败："));
        QVERIFY(answers.Last().text.contains("disk says no"));
        // The account keeps the plain initial password, so nothing of the failed change reached
        // the table.
        QCOMPARE(started.db.Value("select 密码 from admin where 编号 = 1"), InitialPassword());
    }

    // Without the stored password the old one typed would be compared with nothing: the form does not open.
    void anUnreadableAccountOpensNoEditForm()
    {
        MessageAnswerer answers;
        StartedMainWindow started;
        ModalRunner runner;
        answers.Answer(MessageResult::Ok);
        runner.ThenAs<UserListWindow>([&](UserListWindow *list) {
            ListGrid(list)->SetCursor(1);
            // The table is gone only during the click: the list has been read already, and the
            // rename back comes after the message was answered. From then on the table has its
            // usual name again.
            started.db.Exec("alter table admin rename to admin_gone");
            Click(list, "超级按钮2");
            started.db.Exec("alter table admin_gone rename to admin");
        });
        started.Choose(AccountsItem);
        // The edit form must not appear even for a moment; the runner would have noted it among
        // the opened windows.
        QCOMPARE(runner.Opened(), QStringList{"UserListWindow"});
        QCOMPARE(answers.Count(), 1);
        QVERIFY2(answers.Last().text.startsWith("读取用户资料失败："), qPrintable(answers.Last().text));
    }
};

QST_TEST_MAIN(TestUserAccounts)
#include "test_useraccounts.moc"
